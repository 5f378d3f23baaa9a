/*
 * Turns a text of one-line bookmarks into sites by cutting each line into name and address and
 * letting Qt parse the address. ReadLftpBookmarks walks the lines and SiteFromAddress does the
 * checking; a refused address comes back as nothing with a reason, which the caller puts into a
 * message with the line number. A bad line therefore costs only itself, and the result is ok even
 * when no line gave a site.
 */
#include "ftp/app/siteimport/LftpBookmarks.h"

#include "ftp/app/siteimport/SiteChecks.h"

#include <QString>
#include <QUrl>

namespace siteimport {

std::optional<ImportedSite> SiteFromAddress(const std::string& name, std::string_view address, std::string& why) {
  // StrictMode refuses malformed addresses instead of repairing them, so a mistyped line is
  // reported and not turned into a guess.
  const QUrl url(QString::fromUtf8(address.data(), qsizetype(address.size())), QUrl::StrictMode);
  if (!url.isValid()) {
    why = "its address is not a valid address";
    return std::nullopt;
  }
  ImportedSite site;
  const QString scheme = url.scheme().toLower();
  if (scheme == QLatin1String("ftp")) {
    site.protocol = Protocol::Ftp;
  } else if (scheme == QLatin1String("ftps")) {
    site.protocol = Protocol::ImplicitTls;
  } else if (scheme == QLatin1String("sftp")) {
    site.protocol = Protocol::Sftp;
  } else {
    why = "its address is not an FTP or SFTP address";
    return std::nullopt;
  }
  site.name = name;
  site.host = url.host(QUrl::FullyDecoded).toStdString();
  if (!CheckHost(site.host, why)) return std::nullopt;
  // Without a port in the address the scheme decides: ftps gives 990, sftp 22, ftp 21.
  site.port = url.port(DefaultPort(site.protocol));
  if (site.port < 1 || site.port > 65535) {
    why = "its port is not between 1 and 65535";
    return std::nullopt;
  }
  site.user = url.userName(QUrl::FullyDecoded).toStdString();
  // No user, "anonymous" and "ftp" all count as anonymous; the name is then cleared and a password
  // in the address is ignored.
  site.anonymous = site.user.empty() || site.user == "anonymous" || site.user == "ftp";
  if (site.anonymous) site.user.clear();
  if (!CheckUser(site.user, why)) return std::nullopt;
  if (!url.password().isEmpty() && !site.anonymous) {
    site.password = url.password(QUrl::FullyDecoded).toStdString();
    if (!IsUsableSecret(*site.password)) {
      why = "its password holds a line break or NUL";
      return std::nullopt;
    }
  }
  const QString path = url.path(QUrl::FullyDecoded);
  // A bare "/" leaves the remote folder empty, while "/pub" is kept with its slash.
  if (path != QLatin1String("/")) site.remoteFolder = path.toStdString();
  if (site.remoteFolder.find_first_of(std::string("\r\n\0", 3)) != std::string::npos) {
    why = "its folder holds a line break or NUL";
    return std::nullopt;
  }
  return site;
}

ImportResult ReadLftpBookmarks(std::string_view text) {
  ImportResult result;
  if (text.size() > std::size_t(kMaxImportFileBytes)) {
    result.messages.push_back("The file cannot be imported: it is larger than a bookmarks file can be.");
    return result;
  }
  std::size_t lineNumber = 0;
  std::size_t start = 0;
  while (start < text.size() && result.sites.size() < kMaxImportedSites) {
    std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(start, end - start);
    start = end + 1;
    // Counted before blank and comment lines are passed over, so the number in a message matches
    // the file.
    ++lineNumber;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    const std::size_t first = line.find_first_not_of(" \t");
    if (first == std::string_view::npos || line[first] == '#') continue;
    line.remove_prefix(first);
    const std::size_t gap = line.find_first_of(" \t");
    // Ends up npos both when the line is a single word and when only blanks follow the name.
    const std::size_t addressAt = gap == std::string_view::npos ? gap : line.find_first_not_of(" \t", gap);
    const std::string where = "The bookmark on line " + std::to_string(lineNumber);
    if (addressAt == std::string_view::npos) {
      result.messages.push_back(where + " names no address and was skipped.");
      continue;
    }
    std::string_view address = line.substr(addressAt);
    while (!address.empty() && (address.back() == ' ' || address.back() == '\t')) address.remove_suffix(1);
    std::string why;
    if (auto site = SiteFromAddress(std::string(line.substr(0, gap)), address, why)) {
      result.sites.push_back(std::move(*site));
    } else {
      result.messages.push_back(where + " was skipped: " + why + ".");
    }
  }
  result.ok = true;
  return result;
}

}  // namespace siteimport
