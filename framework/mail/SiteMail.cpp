/*
 * Sends a site by mail as a small attachment and clears away the folders this needs. MailSite
 * makes a new folder, writes the attachment into it and passes its path to the mail program. The
 * folder's name carries the process id, which both clean-up functions read back: one removes
 * folders whose process has ended, the other those of this process.
 */
#include "framework/mail/SiteMail.h"

#include "framework/archive/ArchiveCodec.h"
#include "framework/document/BaseDoc.h"
#include "framework/document/SiteFileHeader.h"
#include "framework/text/PathHelpers.h"
#include "platform/compound/CompoundFile.h"
#include "platform/mail/MailClient.h"
#include "platform/xdg/XdgDirs.h"

#include <dirent.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <vector>

namespace {

constexpr const char* kFolderPrefix = "VelmoraMail-";

// Where mail folders live: the runtime folder, else the program's cache folder.
std::string MailFolderParent() {
  const std::string runtime = platform::RuntimeFolder();
  if (!runtime.empty()) return runtime;
  const std::string cache = platform::CacheHome() + "/velmora";
  CreatePath(cache);
  return cache;
}

// "VelmoraMail-<pid>-XXXXXX": the process id tells a later run whether its owner still runs.
std::vector<std::pair<std::string, pid_t>> MailFolders() {
  std::vector<std::pair<std::string, pid_t>> folders;
  const std::string parent = MailFolderParent();
  DIR* dir = opendir(parent.c_str());
  if (dir == nullptr) return folders;
  const std::string prefix = kFolderPrefix;
  while (const dirent* entry = readdir(dir)) {
    const std::string name = entry->d_name;
    if (name.compare(0, prefix.size(), prefix) != 0) continue;
    // strtol stops at the next hyphen, so "VelmoraMail-4711-aB3dEf" gives 4711. A name without a
    // number gives 0 and is skipped, which matters because kill() treats 0 and negative ids as
    // process groups.
    const pid_t pid = static_cast<pid_t>(std::strtol(name.c_str() + prefix.size(), nullptr, 10));
    if (pid > 0) folders.emplace_back(JoinPath(parent, name), pid);
  }
  closedir(dir);
  return folders;
}

// Signal 0 delivers nothing and only checks that the process exists. EPERM means that it does but
// belongs to another user, so it counts as running.
bool ProcessRuns(pid_t pid) { return kill(pid, 0) == 0 || errno == EPERM; }

}  // namespace

bool WriteSiteAttachment(const COleBaseDoc& document, const SiteMailIdentity& identity,
                         const std::string& path, std::string* error) {
  std::string contents;
  CArchiveWriter out(contents);
  WriteShortcutHeader(out, document.GetAddress(), document.GetHostName(), document.GetDisplayName());
  return platform::WriteCompoundFile(path, "Contents", contents, error, identity.classId);
}

void MailSite(const COleBaseDoc& document, const SiteMailIdentity& identity,
              std::function<void(const std::string& error)> onDone) {
  // mkdtemp replaces the X's in this string, so afterwards it holds the real folder name. The
  // folder is open to the current user alone.
  std::string folder = JoinPath(MailFolderParent(), kFolderPrefix + std::to_string(getpid()) + "-XXXXXX");
  if (mkdtemp(folder.data()) == nullptr) {
    onDone("The attachment could not be made.");
    return;
  }
  const std::string path = JoinPath(folder, identity.attachmentName);
  std::string error;
  // A folder left by a failed write still carries this process id, so RemoveMailFolders finds it.
  if (!WriteSiteAttachment(document, identity, path, &error)) {
    onDone("The attachment could not be made: " + error + ".");
    return;
  }
  platform::MailRequest request;
  request.subject = document.GetDisplayName();
  request.body = document.GetAddress() + "\n\n";
  request.attachment = path;
  platform::ComposeMail(request, std::move(onDone));
}

void SweepStaleMailFolders() {
  for (const auto& [folder, pid] : MailFolders()) {
    if (!ProcessRuns(pid)) EmptyFolder(folder, true, "*");
  }
}

void RemoveMailFolders() {
  for (const auto& [folder, pid] : MailFolders()) {
    if (pid == getpid()) EmptyFolder(folder, true, "*");
  }
}
