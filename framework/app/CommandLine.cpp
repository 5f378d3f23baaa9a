/*
 * Reads the elements from left to right: a switch sets its flag or goes to the callback, and the
 * first other element becomes the argument and ends the loop. The path test then runs on that
 * argument, so a local file is recognised even when the switch for it is absent.
 */
#include "framework/app/CommandLine.h"

#include "framework/text/ResText.h"

#include <QString>
#include <sys/stat.h>

namespace {

bool SameWord(const std::string& a, const std::string& b) {
  return QString::fromStdString(a).compare(QString::fromStdString(b), Qt::CaseInsensitive) == 0;
}

}  // namespace

bool LooksLikeLocalPath(const std::string& argument) {
  if (argument.empty()) return false;
  if (argument[0] == '/') return true;
  struct stat st {};
  return stat(argument.c_str(), &st) == 0;
}

CommandLine ParseCommandLine(const std::vector<std::string>& arguments,
                             const std::function<void(const std::string& word)>& onUnknownSwitch) {
  CommandLine line;
  bool switchesEnded = false;
  for (const std::string& element : arguments) {
    // Only the first "--" is swallowed: for "--", "-notes" the argument becomes "-notes", and a
    // second "--" would itself be the argument.
    if (!switchesEnded && element == "--") {
      switchesEnded = true;
      continue;
    }
    if (!switchesEnded && !element.empty() && element[0] == '-') {
      const std::string word = element.substr(1);
      if (SameWord(word, LoadResText(4))) {
        line.openAsFile = true;
      } else if (SameWord(word, LoadResText(5))) {
        // accepted for the sake of launchers that pass it; it changes nothing here
      } else if (SameWord(word, LoadResText(6))) {
        line.registerServer = true;
      } else if (SameWord(word, LoadResText(7))) {
        line.unregisterServer = true;
      } else if (onUnknownSwitch) {
        onUnknownSwitch(word);
      }
      continue;
    }
    line.argument = element;
    break;
  }
  if (LooksLikeLocalPath(line.argument)) line.openAsFile = true;
  return line;
}
