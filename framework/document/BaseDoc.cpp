/*
 * Carries a document between its file, its flags and its window title. Opening reads the file
 * whole, unwraps a compound file, lets ReadDocument judge the bytes and only then adopts the path.
 * Saving has WriteDocument build all the bytes in memory before the file is touched. Title, status
 * and modified changes go to the listener, questions and errors to the prompter. Both are unowned
 * pointers that may be null: nothing is then reported, and a question that needs an answer counts
 * as refused.
 */
#include "framework/document/BaseDoc.h"

#include "framework/text/AsciiCase.h"
#include "framework/text/ResText.h"
#include "framework/text/SafeFile.h"
#include "framework/text/TextHelpers.h"
#include "platform/compound/CompoundFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace {

constexpr std::size_t kMaxTitleLength = 200;
// Far above any site file with a cached tree; a larger file is not one of ours.
constexpr std::size_t kMaxDocumentBytes = 64u << 20;
constexpr char kCompoundStreamName[] = "Contents";
constexpr int kTextNameInFolder = 25;
constexpr int kTextNotConnected = 26;
constexpr int kTextTemporaryExtension = 8;

// Reads a regular file whole into `bytes`. On failure `error` holds a sentence for the user, and
// `bytes` may hold the part read so far.
bool ReadFileBytes(const std::string& path, std::string& bytes, std::string& error) {
  // Without O_NONBLOCK, opening a pipe would wait for a writer before fstat could refuse it.
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) {
    error = "\"" + path + "\" cannot be opened: " + std::strerror(errno);
    return false;
  }
  struct stat info {};
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    ::close(fd);
    error = "\"" + path + "\" is not a file.";
    return false;
  }
  // Refuses a large file before reading it. The loop below checks again, because the file can grow
  // after fstat. The limit is 67,108,864 bytes, and a file of exactly that size passes.
  if (static_cast<std::uint64_t>(info.st_size) > kMaxDocumentBytes) {
    ::close(fd);
    error = "\"" + path + "\" is too large to be a site file.";
    return false;
  }
  bytes.clear();
  char buffer[65536];
  for (;;) {
    const ssize_t got = ::read(fd, buffer, sizeof buffer);
    // A signal can interrupt the read before any data arrives, which is no failure.
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) {
      // The message is built before close, which may change errno.
      error = "\"" + path + "\" cannot be read: " + std::strerror(errno);
      ::close(fd);
      return false;
    }
    if (got == 0) break;
    if (bytes.size() + static_cast<std::size_t>(got) > kMaxDocumentBytes) {
      error = "\"" + path + "\" is too large to be a site file.";
      ::close(fd);
      return false;
    }
    bytes.append(buffer, static_cast<std::size_t>(got));
  }
  ::close(fd);
  return true;
}

}  // namespace

// Cuts the text at newlines, one field at a time. Missing fields stay empty, so "A\nB" fills only
// the first two, and whatever follows a seventh newline is dropped.
DocTemplateStrings DocTemplateStrings::Parse(std::string_view text) {
  DocTemplateStrings strings;
  for (std::string& field : strings.fields) {
    const std::size_t cut = text.find('\n');
    field = std::string(text.substr(0, cut));
    if (cut == std::string_view::npos) break;
    text.remove_prefix(cut + 1);
  }
  return strings;
}

std::string BuildDocumentTitle(bool isOpen, std::string_view displayName, std::string_view filePath,
                               std::string_view typeDisplayName) {
  std::string title;
  if (isOpen) {
    // The name of the folder that holds the file.
    std::string_view folder;
    // "/home/sites/a.ftp" is cut to "/home/sites" and then to "sites". A file directly under the
    // root, or an empty path, leaves the folder empty, and the title is then the name alone.
    const std::size_t lastSlash = filePath.rfind('/');
    if (lastSlash != std::string_view::npos) {
      folder = filePath.substr(0, lastSlash);
      const std::size_t parentSlash = folder.rfind('/');
      if (parentSlash != std::string_view::npos) folder.remove_prefix(parentSlash + 1);
    }
    title = folder.empty() ? std::string(displayName) : FormatResText(kTextNameInFolder, {displayName, folder});
  } else {
    title = FormatResText(kTextNotConnected, {typeDisplayName});
  }
  return CutUtf8(title, kMaxTitleLength);
}

COleBaseDoc::COleBaseDoc(DocTemplateStrings strings, std::string idleText, std::int32_t version)
    : strings_(std::move(strings)), idleText_(std::move(idleText)), version_(version) {}

COleBaseDoc::~COleBaseDoc() = default;

void COleBaseDoc::SetStatus(int animation, int overlay, std::string_view text, int position, int range) {
  MergeStatus(status_, animation, overlay, text, position, range);
  NotifyStatus();
}

void COleBaseDoc::SetStatusText(std::string_view text) {
  // MergeStatus has no keep value for the overlay, so the current one is passed back in; -1 would
  // be stored as it is.
  SetStatus(kKeepStatusValue, status_.overlay, text, kKeepStatusValue, kKeepStatusValue);
}

void COleBaseDoc::SetStatusProgress(int position, int range) {
  SetStatus(kKeepStatusValue, status_.overlay, kKeepStatusText, position, range);
}

void COleBaseDoc::NotifyStatus() {
  if (listener_) listener_->StatusChanged(ShownStatus());
}

void COleBaseDoc::UpdateTitle() {
  title_ = BuildDocumentTitle(IsOpen(), GetDisplayName(), path_, strings_[DocTemplateStrings::kFileTypeName]);
  if (listener_) listener_->TitleChanged(title_);
}

// Level 2 does not touch the critical flag, so a critical change stays critical until level 0 or a
// settled SaveIfChanged. Other levels are ignored. The listener hears only of a change in the
// modified flag, not of the critical one.
void COleBaseDoc::SetModified(int level) {
  const bool wasModified = modified_;
  switch (level) {
    case 0:
      modified_ = critical_ = false;
      break;
    case 1:
      modified_ = critical_ = true;
      break;
    case 2:
      modified_ = true;
      break;
    default:
      return;
  }
  if (listener_ && wasModified != modified_) listener_->ModifiedChanged(modified_);
}

void COleBaseDoc::StartSessionOnce(bool mainWindowVisible) {
  if (!mainWindowVisible || sessionStarted_) return;
  // The title is worked out on both sides of StartSession, because it depends on IsOpen and
  // GetDisplayName, whose answers the hook may change.
  UpdateTitle();
  StartSession();
  sessionStarted_ = true;
  UpdateTitle();
}

void COleBaseDoc::StopSessionIfStarted() {
  if (!sessionStarted_) return;
  StopSession();
  sessionStarted_ = false;
}

bool COleBaseDoc::BelongsInRecentFiles(std::string_view path) {
  std::string lower(path);
  // Only the path is lowered, so the text it is compared with has to be lower case already.
  for (char& c : lower) c = AsciiLower(c);
  return !lower.ends_with(LoadResText(kTextTemporaryExtension));
}

void COleBaseDoc::SetPathName(const std::string& path) {
  path_ = path;
  if (!path_.empty() && listener_ && BelongsInRecentFiles(path_)) listener_->AddToRecentFiles(path_);
  UpdateTitle();
}

// Starts from the title as last worked out by UpdateTitle, and falls back to the new-file name
// when no usable character is left. A cleaned title "Site" with the extension ".FTP" gives
// "Site.ftp".
std::string COleBaseDoc::ProposedFileName() const {
  std::string name = SanitizeFileName(title_);
  if (name.empty()) name = strings_[DocTemplateStrings::kFileNewName];
  // Names are case-sensitive here and the file type is registered as lower-case *.ftp.
  std::string extension = strings_[DocTemplateStrings::kFilterExt];
  for (char& c : extension) c = AsciiLower(c);
  if (!extension.empty()) name += extension;
  return name;
}

bool COleBaseDoc::Save() {
  if (path_.empty()) return SaveAs();
  return SaveTo(path_);
}

bool COleBaseDoc::SaveAs() {
  if (!docPrompter_) return false;
  const std::optional<std::string> path = docPrompter_->AskSavePath(ProposedFileName(), true);
  if (!path || path->empty()) return false;
  // The document takes the new path only after the write succeeded, so a failed Save As leaves it
  // with its old file. DocumentSaved is sent from within SaveTo, when PathName still gives the old
  // path; listeners should use the path they are handed.
  if (!SaveTo(*path)) return false;
  SetPathName(*path);
  return true;
}

// Both failure paths return before SetModified, so unsaved changes stay marked. The document's own
// path is not changed here; that is left to SaveAs.
bool COleBaseDoc::SaveTo(const std::string& path) {
  std::string bytes;
  if (!WriteDocument(bytes)) {
    if (docPrompter_) docPrompter_->ShowError("The site could not be saved.");
    return false;
  }
  int error = 0;
  if (!WriteFileAtomically(path, bytes, &error)) {
    if (docPrompter_) {
      docPrompter_->ShowError("\"" + path + "\" could not be written: " + std::strerror(error));
    }
    return false;
  }
  SetModified(0);
  if (listener_) listener_->DocumentSaved(path);
  return true;
}

bool COleBaseDoc::SaveIfChanged() {
  if (!modified_) return true;
  if (!docPrompter_) return false;
  // Without a slash rfind gives npos, and adding 1 wraps to 0, so the whole path serves as the
  // name.
  const std::string name = path_.empty() ? title_ : path_.substr(path_.rfind('/') + 1);
  bool ok = false;
  switch (docPrompter_->AskSaveChanges(name)) {
    case CDocumentPrompter::SaveAnswer::Yes:
      ok = Save();
      break;
    case CDocumentPrompter::SaveAnswer::No:
      ok = true;
      break;
    case CDocumentPrompter::SaveAnswer::Cancel:
      ok = false;
      break;
  }
  // Yes with a successful save, or No, settles the critical change. No leaves the modified flag
  // set, while Cancel or a failed save leaves both flags as they were.
  if (ok) critical_ = false;
  return ok;
}

DocumentLoad COleBaseDoc::OpenFile(const std::string& path) {
  std::string bytes, error;
  if (!ReadFileBytes(path, bytes, error)) return {false, error};
  if (platform::LooksLikeCompoundFile(bytes)) {
    // The size limit is passed on as well, so it also bounds the stream taken out of the
    // container.
    platform::CompoundStream stream = platform::ReadCompoundStream(bytes, kCompoundStreamName, kMaxDocumentBytes);
    if (!stream.ok) return {false, "\"" + path + "\" cannot be opened: " + stream.error + "."};
    bytes = std::move(stream.bytes);
  }
  DocumentLoad load = ReadDocument(bytes);
  // A refused file returns before SetPathName, so the document keeps its earlier path and title,
  // and the recent-file list gains nothing.
  if (!load.ok) return load;
  SetPathName(path);
  return load;
}

// Collects the header from the hooks at the time of the call, not from header_, which holds what
// was read last.
SiteFileHeader COleBaseDoc::CurrentHeader() const {
  SiteFileHeader header;
  header.version = version_;
  header.address = GetAddress();
  header.hostName = GetHostName();
  header.displayName = GetDisplayName();
  return header;
}

void COleBaseDoc::WriteHeader(CArchiveWriter& out) const { WriteSiteFileHeader(out, CurrentHeader()); }
