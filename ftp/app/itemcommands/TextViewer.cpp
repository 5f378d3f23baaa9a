#include "ftp/app/itemcommands/TextViewer.h"

#include <QDesktopServices>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QUrl>

namespace {

std::vector<std::string> SplitWords(const std::string& text) {
  std::vector<std::string> words;
  std::string word;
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
  if (program.isEmpty()) return std::nullopt;
  ViewerCommand command;
  command.program = program.toStdString();
  command.arguments.assign(words.begin() + 1, words.end());
  return command;
}

bool CXdgTextOpener::OpenAsText(const std::string& path) {
  QString shown = QString::fromStdString(path);
  if (!shown.endsWith(QLatin1String(".txt"), Qt::CaseInsensitive)) {
    const QString renamed = shown + QStringLiteral(".txt");
    QFile::remove(renamed);
    if (!QFile::rename(shown, renamed)) return false;
    shown = renamed;
  }
  QFile::setPermissions(shown, QFile::ReadOwner | QFile::WriteOwner);
  return QDesktopServices::openUrl(QUrl::fromLocalFile(shown));
}

bool StartTextViewer(const std::string& setting, const std::string& path,
                     platform::ProcessLauncher& launcher, CDesktopTextOpener& desktop) {
  if (const std::optional<ViewerCommand> viewer = ParseViewerSetting(setting)) {
    std::vector<std::string> arguments = viewer->arguments;
    arguments.push_back(path);
    return launcher.StartDetached(viewer->program, arguments);
  }
  return desktop.OpenAsText(path);
}
