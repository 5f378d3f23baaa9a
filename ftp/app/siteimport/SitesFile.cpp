/*
 * Finds the site lists of other programs, tells their formats apart and passes the text to the
 * matching reader. ReadSitesFile loads the file, asks DetectFormat with the path and the first 512
 * bytes, and returns what the chosen reader makes of it. A file that cannot be opened or is too
 * large comes back with ok false and a message.
 */
#include "ftp/app/siteimport/SitesFile.h"

#include "ftp/app/siteimport/FileZillaSites.h"
#include "ftp/app/siteimport/LftpBookmarks.h"
#include "ftp/app/siteimport/NetrcSites.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

namespace siteimport {

std::vector<std::string> KnownSitesFiles() {
  const QString home = QDir::homePath();
  const QString config = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
  const QString data = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
  const QStringList candidates = {config + "/filezilla/sitemanager.xml", data + "/lftp/bookmarks",
                                  home + "/.lftp/bookmarks", home + "/.netrc"};
  std::vector<std::string> found;
  for (const QString& path : candidates) {
    // Drops missing paths and folders, so the result may be empty; the order of the candidates is
    // kept.
    if (QFileInfo(path).isFile()) found.push_back(path.toStdString());
  }
  return found;
}

SitesFormat DetectFormat(const std::string& path, std::string_view head) {
  const QString name = QFileInfo(QString::fromStdString(path)).fileName();
  // XML is tested first, so such content decides even for a file named .netrc.
  if (head.find("<FileZilla3") != std::string_view::npos || head.rfind("<?xml", 0) == 0 ||
      name.endsWith(QLatin1String(".xml"), Qt::CaseInsensitive)) {
    return SitesFormat::FileZilla;
  }
  if (name == QLatin1String(".netrc") || name == QLatin1String("netrc")) return SitesFormat::Netrc;
  const std::size_t first = head.find_first_not_of(" \t\r\n");
  if (first != std::string_view::npos && (head.substr(first).rfind("machine", 0) == 0 ||
                                          head.substr(first).rfind("default", 0) == 0)) {
    return SitesFormat::Netrc;
  }
  // Bookmarks have no mark of their own to test for, so they are what remains.
  return SitesFormat::LftpBookmarks;
}

ImportResult ReadSitesFile(const std::string& path) {
  ImportResult result;
  QFile file(QString::fromStdString(path));
  if (!file.open(QIODevice::ReadOnly)) {
    result.messages.push_back("\"" + path + "\" cannot be read: " + file.errorString().toStdString() + ".");
    return result;
  }
  if (file.size() > kMaxImportFileBytes) {
    result.messages.push_back("\"" + path + "\" is larger than a site list can be and was not read.");
    return result;
  }
  // One byte over the limit is let through, so a file that grew after the size test still fails
  // the check in the bookmark and .netrc readers.
  const QByteArray bytes = file.read(kMaxImportFileBytes + 1);
  const std::string_view text(bytes.constData(), std::size_t(bytes.size()));
  switch (DetectFormat(path, text.substr(0, 512))) {
    case SitesFormat::FileZilla: return ReadFileZillaSites(text);
    case SitesFormat::Netrc: return ReadNetrcSites(text);
    case SitesFormat::LftpBookmarks: return ReadLftpBookmarks(text);
  }
  return result;
}

}  // namespace siteimport
