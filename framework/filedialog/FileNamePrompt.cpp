/*
 * Turns a file name and a document type into a plan, then shows that plan in a Qt file dialog.
 * PlanFilePrompt builds the filter text and splits it into pairs, QtNameFilter turns each pair
 * into a Qt filter line, and PromptFileName runs the dialog and returns the choice through the
 * same string that brought the proposal.
 */
#include "framework/filedialog/FileNamePrompt.h"

#include "framework/prompt/ModalDialog.h"
#include "framework/text/PathHelpers.h"
#include "framework/text/ResText.h"

#include <QDir>
#include <QFileDialog>
#include <QUrl>

#include <cctype>

// Each turn consumes a name, a bar, patterns and a second bar. "A|*.x|B" therefore yields one
// pair, and the closing bar is required even for the last one.
std::vector<FileFilter> ParseFilterText(std::string_view text) {
  std::vector<FileFilter> filters;
  while (!text.empty()) {
    size_t bar = text.find('|');
    if (bar == std::string_view::npos) break;
    size_t next = text.find('|', bar + 1);
    if (next == std::string_view::npos) break;
    filters.push_back({std::string(text.substr(0, bar)), std::string(text.substr(bar + 1, next - bar - 1))});
    text.remove_prefix(next + 1);
  }
  return filters;
}

FilePromptPlan PlanFilePrompt(const std::string& fileName, FilePromptKind kind, bool open,
                              const DocumentFileType& type) {
  FilePromptPlan plan;
  plan.open = open;
  plan.title = LoadResText(static_cast<int>(kind));
  std::string filterText = type.filterName + "|*" + type.extension + "|";
  // Only the save prompts get the suite's additional filter text, which has to follow the same
  // bar-separated form.
  if (!open) filterText += LoadResText(52);
  plan.filters = ParseFilterText(filterText);
  SplitPathResult parts = SplitPath(fileName);
  if (!parts.extension.empty()) plan.defaultExtension = parts.extension;
  plan.proposedName = parts.name + (parts.extension.empty() ? "" : "." + parts.extension);
  // A bare name sets no folder, so the dialog keeps its own starting place.
  if (fileName.find('/') != std::string::npos) plan.startFolder = parts.folder;
  return plan;
}

// Takes patterns separated by semicolons and writes them separated by spaces: "*.FTP;*.txt"
// becomes "*.ftp *.FTP *.txt *.TXT". A pattern without letters, such as "*.*", is listed once, and
// empty ones are skipped.
std::string QtNameFilter(const FileFilter& filter) {
  std::string patterns;
  size_t start = 0;
  while (start <= filter.patterns.size()) {
    size_t end = filter.patterns.find(';', start);
    std::string pattern = filter.patterns.substr(start, end == std::string::npos ? end : end - start);
    if (!pattern.empty()) {
      std::string lower = pattern, upper = pattern;
      for (char& c : lower) c = char(std::tolower(static_cast<unsigned char>(c)));
      for (char& c : upper) c = char(std::toupper(static_cast<unsigned char>(c)));
      if (!patterns.empty()) patterns += ' ';
      patterns += lower;
      if (upper != lower) patterns += ' ' + upper;
    }
    if (end == std::string::npos) break;
    start = end + 1;
  }
  // A name that shows its pattern already ("Sites (*.ftp)") gets the full list in its place,
  // not a second pair of brackets.
  std::string name = filter.name;
  const size_t open = name.rfind(" (");
  if (open != std::string::npos && !name.empty() && name.back() == ')') name.erase(open);
  return name + " (" + patterns + ")";
}

bool CQtFileNamePrompter::PromptFileName(std::string& fileName, FilePromptKind kind, bool open,
                                         const DocumentFileType& type) {
  FilePromptPlan plan = PlanFilePrompt(fileName, kind, open, type);
  auto* dialog = new QFileDialog(parent_, QString::fromStdString(plan.title));
  // Qt's own dialog is needed for the side bar entries set below, and Qt wants options set before
  // other properties.
  dialog->setOption(QFileDialog::DontUseNativeDialog);
  dialog->setAcceptMode(open ? QFileDialog::AcceptOpen : QFileDialog::AcceptSave);
  dialog->setFileMode(open ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
  QStringList filters;
  for (const FileFilter& filter : plan.filters) filters << QString::fromStdString(QtNameFilter(filter));
  dialog->setNameFilters(filters);
  if (!plan.defaultExtension.empty()) {
    // Qt adds this suffix to a typed name that has none.
    dialog->setDefaultSuffix(QString::fromStdString(plan.defaultExtension).toLower());
  }
  if (!plan.startFolder.empty()) dialog->setDirectory(QString::fromStdString(plan.startFolder));
  if (!plan.proposedName.empty()) dialog->selectFile(QString::fromStdString(plan.proposedName));
  if (!bookFolder_.empty() && QDir(QString::fromStdString(bookFolder_)).exists()) {
    // The setter replaces the whole list, so the existing places are fetched first and the book's
    // folder is added to them.
    QList<QUrl> places = dialog->sidebarUrls();
    places << QUrl::fromLocalFile(QString::fromStdString(bookFolder_));
    dialog->setSidebarUrls(places);
  }
  std::string chosen;
  // The lambda writes to a local variable by reference, so the dialog must finish before this
  // function returns; RunModalDialog has to block until then.
  QObject::connect(dialog, &QFileDialog::fileSelected, dialog,
                   [&chosen](const QString& file) { chosen = file.toStdString(); });
  bool ok = RunModalDialog(dialog) == QDialog::Accepted && !chosen.empty();
  // A cancelled prompt also clears the name the caller passed in, so a caller that still needs it
  // must keep a copy.
  fileName = ok ? chosen : std::string();
  if (ok && open && opened_) opened_(fileName);
  return ok;
}
