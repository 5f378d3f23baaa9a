/*
 * Turns the viewer setting into a program with arguments and starts it on a file. StartTextViewer
 * asks NoViewerSet first; only a setting that names a viewer is split into words, resolved to an
 * executable and given to the launcher.
 */
#include "ftp/app/itemcommands/TextViewer.h"

#include <QFileInfo>
#include <QStandardPaths>

namespace {

std::vector<std::string> SplitWords(const std::string& text) {
  std::vector<std::string> words;
  std::string word;
  // Tracked apart from the word's length so that an empty quoted argument survives: edit "" gives
  // two words, the second one empty.
  bool inWord = false;
  char quote = 0;
  for (char c : text) {
    if (quote != 0) {
      if (c == quote) {
        quote = 0;
      } else {
        word += c;
      }
    } else if (c == '"' || c == '\'') {
      quote = c;
      inWord = true;
    } else if (c == ' ' || c == '\t') {
      if (inWord) words.push_back(word);
      word.clear();
      inWord = false;
    } else {
      word += c;
      inWord = true;
    }
  }
  // An unclosed quote is no error: the rest of the text, blanks included, becomes the last word.
  if (inWord) words.push_back(word);
  return words;
}

}  // namespace

std::optional<ViewerCommand> ParseViewerSetting(const std::string& setting) {
  std::vector<std::string> words = SplitWords(setting);
  if (words.empty()) return std::nullopt;
  const QString named = QString::fromStdString(words.front());
  QString program;
  if (named.startsWith('/')) {
    const QFileInfo file(named);
    if (file.isFile() && file.isExecutable()) program = named;
  } else if (!named.contains('/')) {
    program = QStandardPaths::findExecutable(named);
  }
  // A relative path with a slash, such as bin/edit, matches neither branch above and is refused
  // here.
  if (program.isEmpty()) return std::nullopt;
  ViewerCommand command;
  command.program = program.toStdString();
  command.arguments.assign(words.begin() + 1, words.end());
  return command;
}

bool NoViewerSet(const std::string& setting) {
  const QString named = QString::fromStdString(setting).trimmed();
  return named.isEmpty() || named.compare(QLatin1String("Notepad.exe"), Qt::CaseInsensitive) == 0;
}

bool StartTextViewer(const std::string& setting, const std::string& path,
                     platform::ProcessLauncher& launcher, CDesktopTextOpener& desktop) {
  // This has to precede parsing, which gives none for an empty setting and would end in false
  // instead of the text window.
  if (NoViewerSet(setting)) return desktop.OpenAsText(path);
  const std::optional<ViewerCommand> viewer = ParseViewerSetting(setting);
  if (!viewer) return false;
  std::vector<std::string> arguments = viewer->arguments;
  arguments.push_back(path);
  return launcher.StartDetached(viewer->program, arguments);
}
