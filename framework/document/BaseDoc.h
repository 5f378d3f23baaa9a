#pragma once
// COleBaseDoc: what every site document of the suite has in common, without widgets — the
// site-file header, the status line, the window title, the modified and critical-change
// levels, saving under a proposed name, the save-if-changed question and the recent-file
// rule. The frame shows what the document reports through its listener; the questions go
// through a prompter so that tests can answer them.

#include "framework/document/SiteFileHeader.h"
#include "framework/document/StatusLine.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>

// The seven newline-separated fields of a document string: window title, document name,
// new-file type name, file-dialog filter, default extension, file type id, file type name.
struct DocTemplateStrings {
  enum Field { kWindowTitle = 0, kDocName, kFileNewName, kFilterName, kFilterExt, kFileTypeId, kFileTypeName };
  static DocTemplateStrings Parse(std::string_view text);
  const std::string& operator[](Field field) const { return fields[field]; }
  std::array<std::string, 7> fields;
};

// What the frame and the program follow of a document.
class CDocumentListener {
 public:
  virtual ~CDocumentListener() = default;
  virtual void StatusChanged(const StatusLine& /*shown*/) {}
  virtual void TitleChanged(const std::string& /*title*/) {}
  virtual void ModifiedChanged(bool /*modified*/) {}
  // The document's file should join the recent-file list.
  virtual void AddToRecentFiles(const std::string& /*path*/) {}
  // The document was saved under `path` (for the site book).
  virtual void DocumentSaved(const std::string& /*path*/) {}
};

class CDocumentPrompter {
 public:
  enum class SaveAnswer { Yes, No, Cancel };
  virtual ~CDocumentPrompter() = default;
  // "Save changes to %1?" with Yes, No and Cancel.
  virtual SaveAnswer AskSaveChanges(const std::string& documentName) = 0;
  // The save dialog with `proposal` as the file name; none when cancelled. `asNewName`:
  // the document takes the new name (Save As), else a copy is saved.
  virtual std::optional<std::string> AskSavePath(const std::string& proposal, bool asNewName) = 0;
  virtual void ShowError(const std::string& text) = 0;
};

// What reading a document's own bytes gave.
struct DocumentLoad {
  bool ok = false;
  std::string error;  // for the user, when !ok
};

class COleBaseDoc {
 public:
  // `idleText`: the program's text shown while the status line holds no text.
  COleBaseDoc(DocTemplateStrings strings, std::string idleText, std::int32_t version);
  virtual ~COleBaseDoc();
  COleBaseDoc(const COleBaseDoc&) = delete;
  COleBaseDoc& operator=(const COleBaseDoc&) = delete;

  // Hooks, in slot order; the base versions do nothing.
  virtual void StartSession() {}
  virtual void StopSession() {}
  // Asked when the document is shown without an open site; true when one was set up.
  virtual bool AskForSite() { return false; }
  virtual bool IsOpen() const { return false; }
  virtual std::string GetDisplayName() const { return {}; }
  virtual std::string GetAddress() const { return {}; }
  virtual std::string GetHostName() const { return {}; }
  // Which of the slash-separated status alternatives applies.
  virtual int GetStateIndex() const { return 0; }

  void SetListener(CDocumentListener* listener) { listener_ = listener; }
  void SetDocumentPrompter(CDocumentPrompter* prompter) { docPrompter_ = prompter; }
  const DocTemplateStrings& Strings() const { return strings_; }

  // Status line. Any number may be kKeepStatusValue and the text kKeepStatusText.
  void SetStatus(int animation, int overlay, std::string_view text, int position, int range);
  void SetStatusText(std::string_view text);
  void SetStatusProgress(int position, int range);
  const StatusLine& Status() const { return status_; }
  // The status line as the frame shows it.
  StatusLine ShownStatus() const { return DisplayedStatus(status_, idleText_); }

  void UpdateTitle();
  const std::string& Title() const { return title_; }

  // 0 clears the modified and critical-change flags, 1 sets both, 2 only the modified flag.
  void SetModified(int level);
  bool IsModified() const { return modified_; }
  bool IsCriticalChange() const { return critical_; }

  // First visible activation: runs StartSession once until StopSessionIfStarted.
  void StartSessionOnce(bool mainWindowVisible);
  void StopSessionIfStarted();
  bool SessionStarted() const { return sessionStarted_; }

  const std::string& PathName() const { return path_; }
  // Sets the file the document belongs to (empty: untitled) and applies the recent-file rule.
  void SetPathName(const std::string& path);
  // Whether a file belongs in the recent-file list: temporary files do not.
  static bool BelongsInRecentFiles(std::string_view path);

  // Save (to the document's file, or as Save As when untitled) and Save As (asks for a
  // path, proposing the title as a file name). False when cancelled or failed.
  bool Save();
  bool SaveAs();
  // Writes the document to `path` atomically; does not ask anything.
  bool SaveTo(const std::string& path);
  // Before the document is closed or replaced: asks whether to save the changes. False
  // stops the close.
  bool SaveIfChanged();
  // The file name Save As proposes.
  std::string ProposedFileName() const;

  // Reads `path` (a compound file holding the site in its "Contents" stream too) and
  // hands the bytes to ReadDocument. On success the document belongs to the file.
  DocumentLoad OpenFile(const std::string& path);

  // The header as this document writes it now.
  SiteFileHeader CurrentHeader() const;
  // The header read last.
  const SiteFileHeader& Header() const { return header_; }

 protected:
  // The whole site file: the header (WriteHeader) and the document's own fields.
  virtual bool WriteDocument(std::string& out) = 0;
  virtual DocumentLoad ReadDocument(std::string_view bytes) = 0;
  void WriteHeader(CArchiveWriter& out) const;
  // Keeps the header of a file that was read whole.
  void SetHeader(SiteFileHeader header) { header_ = std::move(header); }

  CDocumentPrompter* DocumentPrompter() const { return docPrompter_; }
  CDocumentListener* Listener() const { return listener_; }

 private:
  void NotifyStatus();

  DocTemplateStrings strings_;
  std::string idleText_;
  std::int32_t version_;
  SiteFileHeader header_;
  StatusLine status_;
  std::string title_;
  std::string path_;
  bool modified_ = false;
  bool critical_ = false;
  bool sessionStarted_ = false;
  CDocumentListener* listener_ = nullptr;
  CDocumentPrompter* docPrompter_ = nullptr;
};

// The window title rule: "name in folder" for an open site with a file, the name alone
// without one, "type (not connected)" when no site is open; at most 200 bytes.
std::string BuildDocumentTitle(bool isOpen, std::string_view displayName, std::string_view filePath,
                               std::string_view typeDisplayName);
