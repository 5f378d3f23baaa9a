/*
 * Tells the book program about site files by adding a line to a shared list and broadcasting a
 * message. Announcing and recording both end in AppendToBookList, after turning away fields that
 * would break the line format. The folder and the list's location are read from the settings at
 * each call, so a changed setting counts from the next call on.
 */
#include "framework/sitebook/SiteBook.h"

#include "framework/document/BaseDoc.h"
#include "framework/settings/SettingsKey.h"
#include "framework/text/AsciiCase.h"
#include "framework/text/PathHelpers.h"
#include "platform/ipc/MessageEndpoint.h"

#include <fcntl.h>
#include <unistd.h>

#include <initializer_list>
#include <vector>

namespace {

// Splits a path into lower-case parts and drops empty ones and ".", so "/Home//me/./Sites/" gives
// home, me, sites. The slash added in the loop makes the last part end like the others.
std::vector<std::string> Components(const std::string& path) {
  std::vector<std::string> parts;
  std::string part;
  for (char c : path + "/") {
    if (c != '/') {
      part += AsciiLower(c);
      continue;
    }
    if (!part.empty() && part != ".") parts.push_back(part);
    part.clear();
  }
  return parts;
}

bool HoldsLineBreakers(std::initializer_list<const std::string*> fields) {
  for (const std::string* field : fields) {
    if (field->find_first_of("\t\r\n") != std::string::npos) return true;
  }
  return false;
}

}  // namespace

std::string SiteBookFolder() {
  return CSettingsKey(CSettingsKey::Root::CurrentUser, CSettingsKey::kGeneral).GetString("AlmanorPath");
}

std::string SiteBookListFile() {
  const std::string extensions =
      CSettingsKey(CSettingsKey::Root::CurrentUser, CSettingsKey::kGeneral).GetString("ExtensionPath");
  return JoinPath(JoinPath(extensions, "Almanor"), "SavetoAlmanor");
}

bool IsInsideFolder(const std::string& path, const std::string& folder) {
  const std::vector<std::string> inner = Components(path);
  const std::vector<std::string> outer = Components(folder);
  // The path needs more parts than the folder, so the folder is not inside itself. Comparing whole
  // parts keeps "/a/bc/x" out of "/a/b", which a plain prefix test would let in.
  if (outer.empty() || inner.size() <= outer.size()) return false;
  for (size_t i = 0; i < outer.size(); ++i) {
    if (inner[i] != outer[i]) return false;
  }
  return true;
}

bool AnnounceSavedSite(const std::string& path, const COleBaseDoc& document,
                       const std::string& classId, std::string* skipped) {
  return AnnounceSite(path, document.GetAddress(), document.GetHostName(), document.GetDisplayName(), classId,
                      skipped);
}

bool AnnounceSite(const std::string& path, const std::string& address, const std::string& host,
                  const std::string& name, const std::string& classId, std::string* skipped) {
  // This false leaves `skipped` untouched, so a caller that passed an empty string can tell a path
  // outside the book from a refused site.
  if (!IsInsideFolder(path, SiteBookFolder())) return false;
  if (HoldsLineBreakers({&path, &address, &host, &name})) {
    if (skipped) *skipped = "The site was not added to the site book: its name or address holds a tab or a line break.";
    return false;
  }
  AppendToBookList(path + "\t" + address + "\t" + host + "\t" + name + "\t" + classId + "\n");
  return true;
}

bool RecordInBook(const std::string& path) {
  if (path.find_first_of("\t\r\n") != std::string::npos) return false;
  AppendToBookList(path + "\n");
  return true;
}

bool RecordPickedSite(const std::string& path) {
  return IsInsideFolder(path, SiteBookFolder()) && RecordInBook(path);
}

void AppendToBookList(const std::string& line) {
  std::string text;
  for (char c : line) {
    // The caller ends its line with a bare LF; a line already ending in CR LF would come out as CR
    // CR LF.
    if (c == '\n') text += '\r';
    text += c;
  }
  // The book program creates its folder; without it nothing is written. O_NOFOLLOW: the
  // list is never written through a link planted under its name.
  const int fd = open(SiteBookListFile().c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd >= 0) {
    // The whole text goes out in one call. With O_APPEND a write lands at the file's current end,
    // so on a local file system programs writing at the same time do not overwrite each other's
    // lines.
    const ssize_t written = write(fd, text.data(), text.size());
    (void)written;  // a failed write is not the save's failure
    close(fd);
  }
  // Sent after the write and close, so that the line is already in the file when a reader reacts.
  platform::BroadcastIpcMessage({kIncomingUpdateMessage, 0, 0, {}, 0});
}
