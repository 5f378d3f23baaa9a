/*
 * Writes and reads the fields in one fixed order, which the writers and the reader must share,
 * since nothing in the data names a field.
 */
#include "framework/document/SiteFileHeader.h"

void WriteSiteFileHeader(CArchiveWriter& out, const SiteFileHeader& header) {
  out.I32(kSiteFileMarker);
  out.I32(header.version);
  out.I32(0);
  out.Text(header.address);
  out.Text(header.hostName);
  out.Text(header.displayName);
}

void WriteShortcutHeader(CArchiveWriter& out, const std::string& address,
                         const std::string& hostName, const std::string& displayName) {
  out.I32(kSiteFileMarker);
  out.I32(-1);
  out.I32(1);
  out.Text(address);
  out.Text(hostName);
  out.Text(displayName);
}

bool ReadSiteFileHeader(CArchiveReader& in, SiteFileHeader& header) {
  SiteFileHeader read;
  std::int32_t first = 0;
  if (!in.I32(first)) return false;
  if (first == kSiteFileMarker) {
    if (!in.I32(read.version) || !in.I32(read.addressOnly)) return false;
  } else {
    // Without the marker, the number just read is the flag itself: a leading 0 means a site, 1 a
    // shortcut.
    read.addressOnly = first;
    read.version = 0;
  }
  if (!in.Text(read.address) || !in.Text(read.hostName) || !in.Text(read.displayName)) return false;
  // Handed over only when complete, so a failed read leaves the caller's header untouched.
  header = std::move(read);
  return true;
}
