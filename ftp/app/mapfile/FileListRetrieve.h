#pragma once
// What a request for a list of files becomes: an anonymous site on the requester's host,
// and for each file its remote name and the local path it gets in the download folder.

#include "ftp/app/mapfile/MapFileRequest.h"
#include "ftp/engine/session/NameList.h"
#include "ftp/engine/site/SiteSettings.h"

#include <optional>
#include <string>

namespace mapfile {

struct FileListRetrieve {
  SiteSettings site;
  CNameList remoteNames;
  // Each carries the size the requester listed, when it gave one.
  CNameList localNames;
  bool quiet = false;
  bool askForFileNames = false;
  uint32_t requesterWindow = 0;
};

// `fresh` is a site record with the user's defaults and options. None with the reason in
// `error` when a file's name gives no safe local name.
std::optional<FileListRetrieve> PlanFileListRetrieve(const Request& request, SiteSettings fresh,
                                                     std::string& error);

}  // namespace mapfile
