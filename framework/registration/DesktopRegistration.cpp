/*
 * Registers a program with a freedesktop desktop through three files: a desktop entry, a MIME
 * package and the defaults in mimeapps.list. RegisterDesktop builds each text in memory and writes
 * it only when it differs from the file, so a repeated call normally finds nothing to do. The
 * database tools run after the writing, and only for the file that changed. MimeAppsList edits the
 * user's defaults line by line and leaves the lines of other sections as they are;
 * UnregisterDesktop uses it to take the program out again.
 */
#include "framework/registration/DesktopRegistration.h"

#include "framework/text/PathHelpers.h"
#include "framework/text/SafeFile.h"
#include "platform/xdg/XdgDirs.h"

#include <QProcess>
#include <QStandardPaths>
#include <QStringList>

#include <fstream>
#include <sstream>
#include <vector>

namespace {

constexpr const char* kDefaultsSection = "[Default Applications]";

// A missing or unreadable file gives an empty string, which the callers treat like an empty file.
std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// Writes the file when its contents differ; true when it did.
bool WriteIfChanged(const std::string& folder, const std::string& name, const std::string& text) {
  // A folder that cannot be made and a failed write also give false, so no tool is run after them.
  if (!CreatePath(folder)) return false;
  if (ReadFile(JoinPath(folder, name)) == text) return false;
  CAtomicFileWriter writer(folder, name);
  return writer.Write(text) && writer.Commit();
}

// False also when the file was not there, so a second removal runs no tool.
bool RemoveFile(const std::string& path) { return std::remove(path.c_str()) == 0; }

void RunTool(const char* tool, const std::string& folder, bool wait) {
  const QString program = QStandardPaths::findExecutable(QString::fromLatin1(tool));
  // The tools are optional: when one is not found, the files stay as written and its database is
  // not updated.
  if (program.isEmpty()) return;
  const QStringList arguments{QString::fromStdString(folder)};
  if (!wait) {
    QProcess::startDetached(program, arguments);
    return;
  }
  QProcess process;
  process.start(program, arguments);
  // Waits at most 30 seconds; a tool still running then is killed when the QProcess is destroyed.
  process.waitForFinished(30000);
}

std::string DesktopFile(const ProgramIdentity& identity) { return identity.desktopId + ".desktop"; }
std::string SchemeType(const ProgramIdentity& identity) { return "x-scheme-handler/" + identity.scheme; }

std::string OtherSchemeTypes(const ProgramIdentity& identity) {
  std::string types;
  // Each type ends in a semicolon, so ftp and sftp give
  // "x-scheme-handler/ftp;x-scheme-handler/sftp;" and no schemes give an empty string.
  for (const std::string& scheme : identity.otherSchemes) types += "x-scheme-handler/" + scheme + ";";
  return types;
}

// mimeapps.list as lines, with the default of a type read and set within its section.
class MimeAppsList {
 public:
  explicit MimeAppsList(const std::string& text) {
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines_.push_back(line);
  }

  std::string Text() const {
    std::string text;
    // Each line gets a line feed, so a file whose last line had none gains one.
    for (const std::string& line : lines_) text += line + "\n";
    return text;
  }

  std::string DefaultOf(const std::string& type) const {
    const auto at = Find(type);
    // The extra 1 skips the equals sign. The result may be a list such as "a.desktop;b.desktop".
    return at ? lines_[*at].substr(type.size() + 1) : std::string();
  }

  void SetDefault(const std::string& type, const std::string& desktopFile) {
    const std::string line = type + "=" + desktopFile;
    if (const auto at = Find(type)) {
      // Replaces the whole line, including other programs listed in it.
      lines_[*at] = line;
      return;
    }
    size_t section = SectionStart();
    if (section == lines_.size()) {
      lines_.push_back(kDefaultsSection);
      section = lines_.size();
    }
    lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(section), line);
  }

  // Drops `desktopFile` from every default of the section; a default that named only it
  // goes away.
  void RemoveApplication(const std::string& desktopFile) {
    bool inSection = false;
    // The loop head has no step, because after an erase the next line has already moved to index
    // i.
    for (size_t i = 0; i < lines_.size();) {
      const std::string& line = lines_[i];
      if (!line.empty() && line.front() == '[') inSection = line == kDefaultsSection;
      const size_t equals = line.find('=');
      if (!inSection || equals == std::string::npos) {
        ++i;
        continue;
      }
      std::string kept;
      std::istringstream entries(line.substr(equals + 1));
      for (std::string entry; std::getline(entries, entry, ';');) {
        if (!entry.empty() && entry != desktopFile) kept += entry + ";";
      }
      if (kept.empty()) {
        lines_.erase(lines_.begin() + static_cast<std::ptrdiff_t>(i));
        continue;
      }
      // Each kept entry was added with a semicolon; the last one is dropped when the line had
      // none. Removing a.desktop from "text/x=a.desktop;b.desktop" leaves "text/x=b.desktop".
      if (line.back() != ';') kept.pop_back();
      lines_[i] = line.substr(0, equals + 1) + kept;
      ++i;
    }
  }

 private:
  // The index just after the section's heading; the end when there is no such section.
  size_t SectionStart() const {
    for (size_t i = 0; i < lines_.size(); ++i) {
      if (lines_[i] == kDefaultsSection) return i + 1;
    }
    return lines_.size();
  }

  std::optional<size_t> Find(const std::string& type) const {
    bool inSection = false;
    for (size_t i = 0; i < lines_.size(); ++i) {
      const std::string& line = lines_[i];
      if (!line.empty() && line.front() == '[') inSection = line == kDefaultsSection;
      // The equals sign is part of the comparison, so text/x does not match a line for text/x-log.
      if (inSection && line.compare(0, type.size() + 1, type + "=") == 0) return i;
    }
    return std::nullopt;
  }

  std::vector<std::string> lines_;
};

}  // namespace

DesktopPaths UserDesktopPaths() { return {platform::DataHome(), platform::ConfigHome()}; }

std::string DesktopEntryText(const ProgramIdentity& identity) {
  // By convention -- ends the options, so an argument that starts with a dash is not read as one;
  // %u is replaced by a single URL.
  return "[Desktop Entry]\n"
         "Type=Application\n"
         "Name=" + identity.displayName + "\n"
         "GenericName=" + identity.genericName + "\n"
         "Comment=" + identity.comment + "\n"
         "Exec=" + identity.executable + " -- %u\n"
         "Icon=" + identity.desktopId + "\n"
         "Terminal=false\n"
         "Categories=" + identity.categories + "\n"
         "MimeType=" + identity.mimeType + ";" + SchemeType(identity) + ";" + OtherSchemeTypes(identity) + "\n";
}

std::string MimePackageText(const ProgramIdentity& identity) {
  std::string pattern = "*" + identity.extension;
  // The cast is needed because tolower is undefined for negative char values other than EOF. An
  // extension of ".ABC" gives the pattern "*.abc".
  for (char& c : pattern) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
         "<mime-info xmlns=\"http://www.freedesktop.org/standards/shared-mime-info\">\n"
         "  <mime-type type=\"" + identity.mimeType + "\">\n"
         "    <comment>" + identity.longTypeName + "</comment>\n"
         "    <icon name=\"" + identity.desktopId + "\"/>\n"
         "    <glob pattern=\"" + pattern + "\" case-sensitive=\"false\"/>\n"
         "  </mime-type>\n"
         "</mime-info>\n";
}

DesktopRegistrationResult RegisterDesktop(const ProgramIdentity& identity, const DesktopPaths& paths,
                                          bool takeScheme, bool wait) {
  const std::string applications = paths.dataHome + "/applications";
  const std::string mime = paths.dataHome + "/mime";
  DesktopRegistrationResult result;
  const bool entryChanged = WriteIfChanged(applications, DesktopFile(identity), DesktopEntryText(identity));
  const bool typeChanged =
      WriteIfChanged(mime + "/packages", identity.desktopId + ".xml", MimePackageText(identity));

  const std::string listPath = paths.configHome + "/mimeapps.list";
  MimeAppsList list(ReadFile(listPath));
  list.SetDefault(identity.mimeType, DesktopFile(identity));
  // The document type is taken over outright, but the main scheme only on request or when it has
  // no default yet, so a user's other choice survives.
  if (takeScheme || list.DefaultOf(SchemeType(identity)).empty()) {
    list.SetDefault(SchemeType(identity), DesktopFile(identity));
  }
  for (const std::string& scheme : identity.otherSchemes) {
    const std::string type = "x-scheme-handler/" + scheme;
    // These schemes are not taken from another program, whatever takeScheme says.
    if (list.DefaultOf(type).empty()) list.SetDefault(type, DesktopFile(identity));
  }
  const bool defaultsChanged = WriteIfChanged(paths.configHome, "mimeapps.list", list.Text());

  // The tool expects the mime folder, not the packages folder below it that holds the file. With
  // wait false it may still be running on return.
  if (typeChanged) RunTool("update-mime-database", mime, wait);
  if (entryChanged) RunTool("update-desktop-database", applications, wait);
  result.changed = entryChanged || typeChanged || defaultsChanged;
  return result;
}

void UnregisterDesktop(const ProgramIdentity& identity, const DesktopPaths& paths, bool wait) {
  const std::string applications = paths.dataHome + "/applications";
  const std::string mime = paths.dataHome + "/mime";
  const bool entryRemoved = RemoveFile(JoinPath(applications, DesktopFile(identity)));
  const bool typeRemoved = RemoveFile(mime + "/packages/" + identity.desktopId + ".xml");
  const std::string listPath = paths.configHome + "/mimeapps.list";
  const std::string before = ReadFile(listPath);
  // A missing or empty list names no program; skipping it also avoids creating the configuration
  // folder.
  if (!before.empty()) {
    MimeAppsList list(before);
    list.RemoveApplication(DesktopFile(identity));
    WriteIfChanged(paths.configHome, "mimeapps.list", list.Text());
  }
  if (typeRemoved) RunTool("update-mime-database", mime, wait);
  if (entryRemoved) RunTool("update-desktop-database", applications, wait);
}
