/*
 * Turns a finger site into the bytes of a site file and back. Decoding reads the header first,
 * then either parses the header's address or reads host, port and user in the order
 * WriteSiteFields puts them; on both ways the site must pass Usable before it is returned.
 */
#include "finger/site/FingerSiteFile.h"

#include "framework/archive/ArchiveCodec.h"
#include "framework/document/SiteFileHeader.h"

namespace finger {
namespace {

bool Usable(const FingerSite& site) {
  const auto clean = [](const std::string& text) {
    // The explicit length 3 keeps the NUL in the search set; a plain literal would end before it.
    return text.find_first_of(std::string_view("\r\n\0", 3)) == std::string::npos;
  };
  return !site.host.empty() && clean(site.host) && clean(site.user) && site.port >= 1 &&
         site.port <= 65535 && site.host.size() <= kMaxHostLength && site.user.size() <= kMaxUserLength;
}

}  // namespace

void WriteSiteFields(CArchiveWriter& out, const FingerSite& site) {
  out.Text(site.host);
  out.U32(static_cast<std::uint32_t>(site.port));
  out.Text(site.user);
}

std::string EncodeSiteFile(const FingerSite& site) {
  std::string bytes;
  CArchiveWriter out(bytes);
  WriteSiteFileHeader(out, {0, 0, FingerAddressOf(site), site.host, DisplayNameOf(site)});
  WriteSiteFields(out, site);
  return bytes;
}

std::optional<SiteFileContents> DecodeSiteFile(std::string_view bytes) {
  CArchiveReader in(bytes);
  SiteFileHeader header;
  if (!ReadSiteFileHeader(in, header)) return std::nullopt;
  if (header.addressOnly != 0) {
    auto site = ParseFingerAddress(header.address);
    if (!site || !Usable(*site)) return std::nullopt;
    return SiteFileContents{*site, true};
  }
  SiteFileContents contents;
  std::uint32_t port = 0;
  if (!in.Text(contents.site.host) || !in.U32(port) || !in.Text(contents.site.user)) return std::nullopt;
  // Checked before the conversion to int; a port of 0 passes here and is refused by Usable.
  if (port > 65535) return std::nullopt;
  contents.site.port = static_cast<int>(port);
  if (!Usable(contents.site)) return std::nullopt;
  return contents;
}

}  // namespace finger
