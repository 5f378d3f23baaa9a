/*
 * Converts sites in both directions between imported records and site files on disk. Going in,
 * Make takes the path from Plan and the record from SettingsFor, writes the file, and then stores
 * the security mode and tells the site book. Going out, ReadBook walks the book folder and
 * rebuilds sites from the files it can use. Both directions share the book folder, the password
 * protector and the fresh settings given to the constructor; AnnounceToBook has to be called
 * before Make if the book is to hear of new files.
 */
#include "ftp/app/siteimport/SiteMaker.h"

#include "framework/sitebook/SiteBook.h"
#include "framework/text/SafeFile.h"
#include "framework/text/SafeLocalName.h"
#include "ftp/app/address/FtpAddress.h"
#include "ftp/app/document/SiteFile.h"
#include "ftp/engine/security/SiteSecurityStore.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

#include <cstring>

namespace siteimport {
namespace {

constexpr std::size_t kMaxNameBytes = 100;
constexpr const char* kSiteExtension = ".ftp";

// ProtocolOf is the exact inverse, so a site keeps its mode through import and export; a new
// enumerator needs a case in both, or it falls back to TLS where offered.
TlsMode TlsModeOf(Protocol protocol) {
  switch (protocol) {
    case Protocol::PlainFtp: return TlsMode::Plain;
    case Protocol::ExplicitTls: return TlsMode::Required;
    case Protocol::ImplicitTls: return TlsMode::Implicit;
    case Protocol::Sftp: return TlsMode::Sftp;
    case Protocol::Ftp: return TlsMode::IfOffered;
  }
  return TlsMode::IfOffered;
}

Protocol ProtocolOf(TlsMode mode) {
  switch (mode) {
    case TlsMode::Plain: return Protocol::PlainFtp;
    case TlsMode::IfOffered: return Protocol::Ftp;
    case TlsMode::Required: return Protocol::ExplicitTls;
    case TlsMode::Implicit: return Protocol::ImplicitTls;
    case TlsMode::Sftp: return Protocol::Sftp;
  }
  return Protocol::Ftp;
}

// Cuts at a character boundary of UTF-8 text.
std::string CutUtf8(std::string text, std::size_t bytes) {
  // When the first byte cut off is a continuation byte, the cut moves back to the start of that
  // character: 99 ASCII letters and a two-byte letter, cut at 100, leave 99 bytes.
  if (text.size() <= bytes) return text;
  std::size_t end = bytes;
  while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
  text.resize(end);
  return text;
}

std::string JoinRelative(const std::vector<std::string>& folders, const std::string& file) {
  std::string path;
  // Each folder is made safe on its own, so a slash inside a name turns into a dash and adds no
  // level.
  for (const std::string& folder : folders) path += SafeSiteName(folder) + "/";
  return path + file;
}

bool Exists(const std::string& path) { return QFileInfo::exists(QString::fromStdString(path)); }

}  // namespace

std::string SafeSiteName(const std::string& name) {
  std::string flat = name;
  for (char& c : flat) {
    if (c == '/' || c == '\\') c = '-';
  }
  // Slashes are replaced first, so the name reaches SafeLocalName as one piece; a refusal there
  // counts as an empty name and ends as "Site".
  std::string safe = SafeLocalName(flat).value_or(std::string());
  const std::size_t first = safe.find_first_not_of(" .");
  safe = first == std::string::npos ? std::string() : safe.substr(first);
  while (!safe.empty() && safe.back() == ' ') safe.pop_back();
  safe = CutUtf8(std::move(safe), kMaxNameBytes);
  return safe.empty() ? "Site" : safe;
}

std::string ImportFolder() {
  if (std::string book = SiteBookFolder(); !book.empty()) return book;
  return QDir::home().filePath(QStringLiteral("Sites")).toStdString();
}

// The protector is held by reference and must outlive the maker.
CSiteMaker::CSiteMaker(std::string bookFolder, SiteSettings fresh, platform::CPasswordProtector& protector)
    : bookFolder_(std::move(bookFolder)), fresh_(std::move(fresh)), protector_(protector) {}

// Touches no file, so it can be asked for before anything is made; Make calls it again and so uses
// the same path, apart from a number added for a clash.
SitePlan CSiteMaker::Plan(const ImportedSite& site) const {
  SitePlan plan;
  plan.relativePath = JoinRelative(site.folders, SafeSiteName(site.name) + kSiteExtension);
  plan.notes = site.notKept;
  return plan;
}

SiteSettings CSiteMaker::SettingsFor(const ImportedSite& site) const {
  SiteSettings settings = fresh_;
  // Runs before the imported fields are set, so the site's own protocol stands over any mode set
  // here.
  ApplyNewSiteSecurity(settings);
  settings.hostName = site.host;
  settings.port = site.port;
  settings.hostType = site.hostType;
  settings.initialFolder = site.remoteFolder;
  settings.anonymous = site.anonymous;
  settings.userName = site.anonymous ? std::string() : site.user;
  settings.rememberPassword = !site.anonymous && site.password.has_value();
  settings.password = settings.rememberPassword ? *site.password : std::string();
  settings.siteDescription = site.comment;
  settings.tlsMode = TlsModeOf(site.protocol);
  if (site.passive) settings.passiveMode = *site.passive;
  settings.identityFile = site.protocol == Protocol::Sftp ? site.keyFile : std::string();
  return settings;
}

MadeSite CSiteMaker::Make(const ImportedSite& site,
                          const std::function<ExistingFile(const std::string& path)>& onExisting) {
  MadeSite made;
  const SitePlan plan = Plan(site);
  const QFileInfo planned(QDir(QString::fromStdString(bookFolder_)).filePath(QString::fromStdString(plan.relativePath)));
  if (!QDir().mkpath(planned.absolutePath())) {
    made.error = "the folder " + planned.absolutePath().toStdString() + " cannot be made";
    return made;
  }
  std::string path = planned.absoluteFilePath().toStdString();
  // The callback is asked only when the file exists; without one both files are kept.
  if (Exists(path) && (!onExisting || onExisting(path) == ExistingFile::KeepBoth)) {
    const QString stem = planned.absolutePath() + "/" + planned.completeBaseName();
    // Counts up from 2 to the first free name: Work.ftp, Work (2).ftp, Work (3).ftp.
    for (int n = 2; Exists(path); ++n) path = (stem + QStringLiteral(" (%1)").arg(n) + kSiteExtension).toStdString();
  }

  const SiteSettings settings = SettingsFor(site);
  SiteFileHeader header;
  header.version = kFtpSiteFileVersion;
  ftp::SiteLocation location;
  location.host = settings.hostName;
  location.port = settings.port;
  location.anonymous = settings.anonymous;
  location.user = settings.userName;
  location.currentFolder = settings.initialFolder;
  header.address = ftp::BuildSiteAddress(location);
  header.hostName = settings.hostName;
  header.displayName = settings.hostName;
  std::vector<std::string> notices;
  const std::string bytes = WriteSiteFile(header, settings, nullptr, protector_, notices);
  if (settings.rememberPassword && !notices.empty()) {
    // The password could not be sealed: a site without it would look whole but fail to log in.
    made.error = notices.front();
    return made;
  }
  int error = 0;
  // A file holding a remembered password is readable and writable by its owner alone.
  if (!WriteFileAtomically(path, bytes, &error, settings.rememberPassword ? 0600 : 0644)) {
    made.error = "\"" + path + "\" cannot be written: " + std::strerror(error);
    return made;
  }
  // Follows the write, so a failed one leaves no stored mode and no announcement.
  SaveSiteSecurity(settings);
  Announce(path, header);
  made.ok = true;
  made.path = path;
  return made;
}

void CSiteMaker::Announce(const std::string& path, const SiteFileHeader& header) const {
  if (!classId_.empty()) AnnounceSite(path, header.address, header.hostName, header.displayName, classId_);
}

std::vector<ImportedSite> CSiteMaker::ReadBook(std::vector<std::string>& messages) const {
  std::vector<ImportedSite> sites;
  const QDir book(QString::fromStdString(bookFolder_));
  QDirIterator files(book.path(), {QStringLiteral("*.ftp"), QStringLiteral("*.FTP")}, QDir::Files | QDir::NoSymLinks,
                     QDirIterator::Subdirectories);
  QStringList paths;
  while (files.hasNext()) paths.push_back(files.next());
  // The iterator promises no order; sorting makes sites and messages come out alike on each run.
  paths.sort();
  for (const QString& path : paths) {
    const QString relative = book.relativeFilePath(path);
    // For "Work/EU/a.ftp" this leaves the folders Work and EU, outermost first.
    QStringList folders = relative.split(QLatin1Char('/'));
    folders.removeLast();
    if (folders.size() > kMaxFolderDepth) continue;
    QFile file(path);
    if (file.size() > kMaxImportFileBytes * 4 || !file.open(QIODevice::ReadOnly)) {
      messages.push_back("\"" + relative.toStdString() + "\" cannot be read and was left out.");
      continue;
    }
    const QByteArray bytes = file.readAll();
    std::vector<std::string> notices;
    const SiteFileRead read =
        ReadSiteFile(std::string_view(bytes.constData(), std::size_t(bytes.size())), fresh_, protector_, notices);
    if (!read.ok || read.shortcut) {
      messages.push_back("\"" + relative.toStdString() + "\" was left out: " +
                         (read.ok ? std::string("it is a shortcut to an address") : read.error) + ".");
      continue;
    }
    SiteSettings settings = read.site;
    // Has to come before tlsMode is read below, since the mode is also kept in the settings store.
    LoadSiteSecurity(settings);
    ImportedSite site;
    // Only the last extension goes: "a.b.ftp" gives "a.b".
    site.name = QFileInfo(path).completeBaseName().toStdString();
    for (const QString& folder : folders) site.folders.push_back(folder.toStdString());
    site.host = settings.hostName;
    site.port = settings.port;
    site.protocol = ProtocolOf(settings.tlsMode);
    site.anonymous = settings.anonymous;
    site.user = settings.userName;
    if (settings.rememberPassword && !settings.password.empty()) site.password = settings.password;
    site.hostType = settings.hostType;
    site.passive = settings.passiveMode;
    site.keyFile = settings.identityFile;
    site.remoteFolder = settings.initialFolder;
    site.comment = settings.siteDescription;
    sites.push_back(std::move(site));
  }
  return sites;
}

}  // namespace siteimport
