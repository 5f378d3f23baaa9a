#pragma once
// The engine's transfer requests: each queues one group of commands (of the keep kind) and
// starts the next command. Each returns nonzero when work was queued.

#include "ftp/engine/session/NameList.h"

#include <cstdint>
#include <optional>
#include <string>

class CFtpEngine;
class CImageFeedHook;
class CTransferPrompter;

namespace transfer {

// Makes LIST the command the engine's listing and refreshing requests end with.
void InstallListCommand(CFtpEngine& engine);

// The site's default transfer type.
inline constexpr int kSiteDefaultType = -1;

struct RetrieveRequest {
  CNameList remoteNames;
  // One local path per remote name; without them every file goes into the site's download
  // folder under the remote name made safe.
  std::optional<CNameList> localNames;
  int32_t cookie = -1;
  int type = kSiteDefaultType;  // 0 ASCII, 1 binary, kSiteDefaultType
  bool noPrompts = false;
  CTransferPrompter* prompter = nullptr;  // borrowed; none asks nothing
  CImageFeedHook* imageFeed = nullptr;    // borrowed; none shows nothing
};

int Retrieve(CFtpEngine& engine, RetrieveRequest request);

// Sends local files into `folder` (or the current folder) under their own names; with
// `refresh` the folder is listed again afterwards.
int Store(CFtpEngine& engine, const CNameList& localPaths, const std::optional<std::string>& folder,
          bool refresh, int32_t cookie, int type);

// Makes a remote folder for each local folder and sends the plain files directly inside it
// (not those of its subfolders, nor links), in binary.
int StoreFolders(CFtpEngine& engine, const CNameList& localFolders,
                 const std::optional<std::string>& folder, bool refresh, char separator,
                 int32_t cookie);

// The local path a retrieved file gets when the caller names none: the remote name made
// safe, in `downloadFolder` (the working folder when empty). Nothing when no safe name
// can be made.
std::optional<std::string> DownloadPathFor(const std::string& remoteName,
                                           const std::string& downloadFolder);

}  // namespace transfer
