#pragma once
// The open and save prompts for site files. The plan (title, filters, proposed name) is
// worked out without a window; CQtFileNamePrompter shows it in a file dialog that also
// offers the site book's folder in its side bar.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

class QWidget;

// Title kinds: the suite's texts of those numbers.
enum class FilePromptKind : int { kSaveAs = 16, kOpen = 17, kSaveCopy = 18 };

// What a document type tells the prompt: "Sites (*.ftp)" and ".FTP".
struct DocumentFileType {
  std::string filterName;
  std::string extension;
};

struct FileFilter {
  std::string name;      // "Sites (*.ftp)"
  std::string patterns;  // "*.FTP"
};

struct FilePromptPlan {
  std::string title;
  std::vector<FileFilter> filters;
  std::string defaultExtension;  // "ftp", without the dot; empty for none
  std::string proposedName;      // the name without its folder
  std::string startFolder;       // the folder of the given name, empty for none
  bool open = false;
};

// The filter text "name|patterns|name|patterns|" read into pairs; an incomplete pair at
// the end is dropped.
std::vector<FileFilter> ParseFilterText(std::string_view text);
FilePromptPlan PlanFilePrompt(const std::string& fileName, FilePromptKind kind, bool open,
                              const DocumentFileType& type);
// A Qt name filter line for a filter: "Sites (*.ftp *.FTP)" matches in either case,
// as names on this system are case-sensitive and site files come from elsewhere too.
std::string QtNameFilter(const FileFilter& filter);

// The prompt as callers use it; tests script it.
class CFileNamePrompter {
 public:
  virtual ~CFileNamePrompter() = default;
  // True with the chosen full path in `fileName`; false (and `fileName` empty) when the
  // user cancelled.
  virtual bool PromptFileName(std::string& fileName, FilePromptKind kind, bool open,
                              const DocumentFileType& type) = 0;
};

class CQtFileNamePrompter : public CFileNamePrompter {
 public:
  // `bookFolder`: the site book's folder, offered in the side bar when it exists.
  // `opened`: told the file chosen in an open dialog (the site book records those it holds).
  explicit CQtFileNamePrompter(QWidget* parent, std::string bookFolder = {},
                               std::function<void(const std::string&)> opened = {})
      : parent_(parent), bookFolder_(std::move(bookFolder)), opened_(std::move(opened)) {}
  bool PromptFileName(std::string& fileName, FilePromptKind kind, bool open,
                      const DocumentFileType& type) override;

 private:
  QWidget* parent_;
  std::string bookFolder_;
  std::function<void(const std::string&)> opened_;
};
