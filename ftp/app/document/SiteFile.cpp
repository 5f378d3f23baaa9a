/*
 * Converts between a site file's bytes and a site record in one fixed order: header, site section,
 * then the folder tree if the site saves directory information. Reading stops at the first part
 * that fails, leaving ok false and the reason in error. Writing follows the same order, so a
 * layout change must be made on both sides.
 */
#include "ftp/app/document/SiteFile.h"

#include "ftp/app/model/TreeArchive.h"
#include "ftp/app/options/SiteSection.h"
#include "ftp/engine/listing/ListParserFactory.h"

SiteFileRead ReadSiteFile(std::string_view bytes, const SiteSettings& base, platform::CPasswordProtector& protector,
                          std::vector<std::string>& notices) {
  SiteFileRead read;
  CArchiveReader in(bytes);
  if (!ReadSiteFileHeader(in, read.header)) {
    read.error = "it is not a site file, or its header is cut short";
    return read;
  }
  if (read.header.addressOnly != 0) {
    read.shortcut = true;
    read.ok = true;
    return read;
  }
  read.site = base;
  // Held apart until every part has been read, so a refused file adds nothing to the caller's
  // notices.
  std::vector<std::string> siteNotices;
  if (!ReadSiteSection(in, read.site, protector, siteNotices)) {
    read.error = "the site's fields are cut short at byte " + std::to_string(in.Position());
    return read;
  }
  // Older versions kept a tree of another layout; the site is kept, the tree dropped.
  if (read.site.saveDirectoryInformation && read.header.version == kFtpSiteFileVersion && !in.AtEnd()) {
    std::size_t offset = in.Position();
    // A trial load that exposes a damaged tree; the result carries only the tree's offset.
    CFolderTree scratch(MakeListParser(read.site.hostType)->PathSeparator());
    const TreeLoadResult tree = LoadFolderTree(bytes, offset, scratch);
    if (!tree.ok) {
      read.error = tree.error;
      return read;
    }
    read.hasTree = true;
    // Still the tree's first byte: the load worked on offset, not on the reader.
    read.treeOffset = in.Position();
  }
  notices.insert(notices.end(), siteNotices.begin(), siteNotices.end());
  read.ok = true;
  return read;
}

std::string WriteSiteFile(const SiteFileHeader& header, const SiteSettings& site, const CFolderTree* tree,
                          platform::CPasswordProtector& protector, std::vector<std::string>& notices) {
  std::string bytes;
  CArchiveWriter out(bytes);
  WriteSiteFileHeader(out, header);
  WriteSiteSection(out, site, protector, notices);
  // Written whenever the flag is on, so that the reader always finds what it expects.
  if (site.saveDirectoryInformation) {
    const CFolderTree empty;
    // Goes straight into bytes, so it must follow the header and section.
    SaveFolderTree(tree ? *tree : empty, bytes);
  }
  return bytes;
}
