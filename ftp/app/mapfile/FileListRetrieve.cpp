/*
 * Turns a decoded file-list request into a download plan, refusing the whole request if a single
 * name cannot be made safe.
 */
#include "ftp/app/mapfile/FileListRetrieve.h"

#include "framework/text/SafeLocalName.h"
#include "ftp/engine/transfer/TransferSizes.h"

namespace mapfile {

std::optional<FileListRetrieve> PlanFileListRetrieve(const Request& request, SiteSettings fresh,
                                                     std::string& error) {
  FileListRetrieve plan;
  plan.site = std::move(fresh);
  plan.site.anonymous = true;
  plan.site.hostName = request.hostName;
  plan.site.initialFolder = request.initialFolder;
  plan.site.downloadFolder = request.downloadFolder;
  plan.quiet = request.quiet;
  plan.askForFileNames = request.askForFileNames;
  plan.requesterWindow = request.requesterWindow;
  std::string folder = request.downloadFolder;
  // The folder must not be empty here, which DecodeRequest ensures for file lists. "/tmp/in"
  // becomes "/tmp/in/", while "/" stays as it is.
  if (folder.back() != '/') folder += '/';
  for (const FileEntry& entry : request.entries) {
    const std::optional<std::string> local = SafeLocalName(entry.name);
    if (!local) {
      error = "the request's file \"" + entry.name + "\" gives no safe local name";
      return std::nullopt;
    }
    // Both lists grow by one for each entry, so equal positions belong to the same file.
    plan.remoteNames.Append(entry.name);
    if (entry.size) {
      plan.localNames.Append(folder + *local, transfer::AttachListedSize(*entry.size));
    } else {
      plan.localNames.Append(folder + *local);
    }
  }
  return plan;
}

}  // namespace mapfile
