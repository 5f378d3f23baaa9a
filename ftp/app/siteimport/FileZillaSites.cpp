/*
 * Reads a site manager's XML into a list of sites and writes such a list back. Reading walks the
 * tokens, keeps the open folders as a stack, gathers the fields of each Server element and turns
 * them into a site that carries a copy of that stack. There are three grades of trouble: a damaged
 * or foreign file is refused whole, a site with an unusable value is skipped with a message, and a
 * lesser loss is noted in the site's notKept. Writing rebuilds the folder nesting from the sites'
 * own folder lists, so the order of the sites matters.
 */
#include "ftp/app/siteimport/FileZillaSites.h"

#include "ftp/app/siteimport/SiteChecks.h"

#include <QByteArray>
#include <QString>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include <map>

namespace siteimport {
namespace {

// What the format numbers its protocols; the others (HTTP, cloud storage...) are not FTP.
std::optional<Protocol> ProtocolFromNumber(int number) {
  switch (number) {
    case 0: return Protocol::Ftp;
    case 1: return Protocol::Sftp;
    case 3: return Protocol::ImplicitTls;
    case 4: return Protocol::ExplicitTls;
    case 6: return Protocol::PlainFtp;
    default: return std::nullopt;
  }
}

// The inverse of ProtocolFromNumber; the two must change together, or an exported site comes back
// with another protocol.
int ProtocolNumber(Protocol protocol) {
  switch (protocol) {
    case Protocol::Ftp: return 0;
    case Protocol::Sftp: return 1;
    case Protocol::ImplicitTls: return 3;
    case Protocol::ExplicitTls: return 4;
    case Protocol::PlainFtp: return 6;
  }
  return 0;
}

// Several numbers fall on one host type, so a site read with type 9 is written again with type 1.
HostType HostTypeFromServerType(int number, std::vector<std::string>& notKept) {
  switch (number) {
    case 0: return HostType::AutoDetect;
    case 1: case 9: return HostType::Unix;
    case 2: return HostType::VmsMultiNet;
    case 3: case 8: case 10: return HostType::WindowsNt;
    default:
      notKept.push_back("its server type (detected at login instead)");
      return HostType::AutoDetect;
  }
}

// Both Unix kinds become 1, so a detailed-list site reads back as plain Unix.
int ServerTypeNumber(HostType type) {
  switch (type) {
    case HostType::Unix: case HostType::UnixDetailedList: return 1;
    case HostType::VmsMultiNet: return 2;
    case HostType::WindowsNt: return 3;
    case HostType::AutoDetect: return 0;
  }
  return 0;
}

// The logon types of that format.
enum LogonType { kAnonymous = 0, kNormal = 1, kAsk = 2, kInteractive = 3, kAccount = 4, kKey = 5 };

// The fields of one site by element name; when an element is repeated, the last one counts. Get
// answers an empty string for a missing field as well as for an empty one, so HasPass is there to
// tell an empty password from none.
struct ServerFields {
  std::map<QString, QString> text;
  QString passEncoding;
  bool HasPass() const { return text.count(QStringLiteral("Pass")) != 0; }
  QString Get(const char* name) const {
    const auto found = text.find(QString::fromLatin1(name));
    return found == text.end() ? QString() : found->second;
  }
};

// The child elements of one <Server>, as text. Elements inside them are skipped.
bool ReadServerFields(QXmlStreamReader& xml, ServerFields& fields) {
  // Stops at the end tag of the Server element. Each pass reads a child up to its own end tag,
  // which keeps the loop on direct children.
  while (xml.readNextStartElement()) {
    const QString name = xml.name().toString();
    if (name == QLatin1String("Pass")) fields.passEncoding = xml.attributes().value(QLatin1String("encoding")).toString();
    fields.text[name] = xml.readElementText(QXmlStreamReader::SkipChildElements);
    if (xml.hasError()) return false;
  }
  return !xml.hasError();
}

// The site of one <Server>, or the sentence that says why it was skipped.
std::optional<ImportedSite> MakeSite(const ServerFields& fields, const std::vector<std::string>& folders,
                                     std::string& skipped) {
  // The host, protocol, port, password and user must all be usable; the first that is not fills
  // `skipped` and ends the work. What can be left out without spoiling the site goes to notKept
  // instead.
  ImportedSite site;
  site.folders = folders;
  site.name = fields.Get("Name").trimmed().toStdString();
  site.host = fields.Get("Host").trimmed().toStdString();
  // Messages name the site by its name or, when it has none, by its host.
  const std::string label = site.name.empty() ? site.host : site.name;
  if (std::string why; !CheckHost(site.host, why)) {
    skipped = "The site \"" + label + "\" was skipped: " + why + ".";
    return std::nullopt;
  }
  if (site.name.empty()) site.name = site.host;

  bool numberOk = true;
  // A missing protocol counts as 0, plain number for FTP, while text that is no number clears
  // numberOk and skips the site.
  const int protocolNumber = fields.Get("Protocol").isEmpty() ? 0 : fields.Get("Protocol").toInt(&numberOk);
  const std::optional<Protocol> protocol = numberOk ? ProtocolFromNumber(protocolNumber) : std::nullopt;
  if (!protocol) {
    skipped = "The site \"" + label + "\" was skipped: it uses a protocol this program does not speak (number " +
              fields.Get("Protocol").toStdString() + ").";
    return std::nullopt;
  }
  site.protocol = *protocol;

  // The protocol's usual port stands unless the file gives one; a port such as 70000 skips the
  // site and does not fall back to the default.
  site.port = DefaultPort(site.protocol);
  if (const QString port = fields.Get("Port").trimmed(); !port.isEmpty()) {
    const int number = port.toInt(&numberOk);
    if (!numberOk || number < 1 || number > 65535) {
      skipped = "The site \"" + label + "\" was skipped: its port " + port.left(20).toStdString() +
                " is not between 1 and 65535.";
      return std::nullopt;
    }
    site.port = number;
  }

  // A missing or unreadable type converts to 0, which means detection at login and adds no note.
  site.hostType = HostTypeFromServerType(fields.Get("Type").toInt(), site.notKept);
  site.user = fields.Get("User").toStdString();
  // Without a logon type the user name decides: an empty one means anonymous, any other a normal
  // login.
  const int logon = fields.text.count(QStringLiteral("Logontype"))
                        ? fields.Get("Logontype").toInt()
                        : (site.user.empty() ? kAnonymous : kNormal);
  site.anonymous = logon == kAnonymous;
  if (site.anonymous) site.user.clear();

  // Only these two logon types take over a stored password; with the others a Pass element is
  // passed over.
  if (!site.anonymous && fields.HasPass() && (logon == kNormal || logon == kAccount)) {
    const QByteArray stored = fields.Get("Pass").toUtf8();
    if (fields.passEncoding == QLatin1String("base64")) {
      // The strict option makes a bad character an error. Without it such characters would be
      // ignored and a different password would come out.
      const auto decoded = QByteArray::fromBase64Encoding(stored, QByteArray::AbortOnBase64DecodingErrors);
      if (!decoded) {
        skipped = "The site \"" + label + "\" was skipped: its stored password is not valid base64.";
        return std::nullopt;
      }
      site.password = decoded.decoded.toStdString();
    } else if (fields.passEncoding.isEmpty()) {
      site.password = stored.toStdString();  // files of older versions keep it as it is
    } else {
      // The site itself is still imported, only without its password.
      site.notKept.push_back("the password, which is kept under FileZilla's master password");
    }
    // A line break ends a command in FTP, so a password that contains one could not be sent in a
    // single command.
    if (site.password && !IsUsableSecret(*site.password)) {
      skipped = "The site \"" + label + "\" was skipped: its stored password holds a line break or NUL.";
      return std::nullopt;
    }
  }
  if (std::string why; !CheckUser(site.user, why)) {
    skipped = "The site \"" + label + "\" was skipped: " + why + ".";
    return std::nullopt;
  }
  if (logon == kAccount || !fields.Get("Account").isEmpty()) site.notKept.push_back("the account");
  if (const QString keyFile = fields.Get("Keyfile"); !keyFile.isEmpty()) {
    // A key file is of use only to SFTP and is accepted only as an absolute path on one line.
    // Otherwise its name goes into the note, cut to 200 characters.
    if (site.protocol == Protocol::Sftp && keyFile.startsWith(QLatin1Char('/')) &&
        !keyFile.contains(QLatin1Char('\n')) && !keyFile.contains(QLatin1Char('\r'))) {
      site.keyFile = keyFile.toStdString();
    } else {
      site.notKept.push_back("the key file " + keyFile.left(200).toStdString());
    }
  }
  if (logon > kKey) site.notKept.push_back("its logon type (the password is asked at login)");

  // Any other value, or none, leaves the site's passive setting untouched.
  if (const QString mode = fields.Get("PasvMode"); mode == QLatin1String("MODE_ACTIVE")) {
    site.passive = false;
  } else if (mode == QLatin1String("MODE_PASSIVE")) {
    site.passive = true;
  }
  if (const QString remote = fields.Get("RemoteDir"); !remote.isEmpty()) {
    if (auto path = DecodeFileZillaPath(remote.toStdString(), site.hostType)) {
      site.remoteFolder = *path;
    } else {
      site.notKept.push_back("its remote folder, which is not written as a path this program reads");
    }
  }
  if (!fields.Get("LocalDir").isEmpty()) site.notKept.push_back("its local folder");
  if (fields.Get("EncodingType") == QLatin1String("Custom")) {
    site.notKept.push_back("its character set " + fields.Get("CustomEncoding").left(40).toStdString());
  }
  site.comment = fields.Get("Comments").toStdString();
  return site;
}

// Sites already gathered are dropped too, so a file that breaks off halfway imports nothing and
// leaves a single message.
void Refuse(ImportResult& result, const std::string& why) {
  result.ok = false;
  result.sites.clear();
  result.messages = {"The file cannot be imported: " + why + "."};
}

}  // namespace

ImportResult ReadFileZillaSites(std::string_view bytes) {
  ImportResult result;
  if (bytes.size() > std::size_t(kMaxImportFileBytes)) {
    Refuse(result, "it is larger than a site list can be");
    return result;
  }
  // The reader works on the caller's bytes without a copy, so they must stay in place until this
  // call returns.
  QXmlStreamReader xml(QByteArray::fromRawData(bytes.data(), qsizetype(bytes.size())));
  std::vector<std::string> folders;
  bool sawRoot = false;
  bool awaitingFolderName = false;
  while (!xml.atEnd()) {
    const QXmlStreamReader::TokenType token = xml.readNext();
    // A document type comes before the root element, so the file is refused before any entity it
    // declares could be used.
    if (token == QXmlStreamReader::DTD || token == QXmlStreamReader::EntityReference) {
      Refuse(result, "it declares a document type or entities, which a site list never does");
      return result;
    }
    if (token == QXmlStreamReader::StartElement) {
      // A folder's name is the text before its first element.
      if (awaitingFolderName) {
        // Trimmed only now that the name is complete, since the text usually brings the line break
        // and indentation before the next element.
        folders.back() = QString::fromStdString(folders.back()).trimmed().toStdString();
        awaitingFolderName = false;
      }
      const QStringView name = xml.name();
      if (!sawRoot) {
        if (name != QLatin1String("FileZilla3")) {
          Refuse(result, "it is not a FileZilla site manager file");
          return result;
        }
        sawRoot = true;
      } else if (name == QLatin1String("Folder")) {
        if (folders.size() >= std::size_t(kMaxFolderDepth)) {
          result.messages.push_back("A folder nested more than " + std::to_string(kMaxFolderDepth) +
                                    " deep was skipped with its sites.");
          // This also consumes the folder's end tag. The pop further down is therefore not reached
          // for it, and the stack still matches the open elements.
          xml.skipCurrentElement();
          continue;
        }
        folders.emplace_back();
        awaitingFolderName = true;
      } else if (name == QLatin1String("Server")) {
        ServerFields fields;
        // The reader is in error at this point; leaving the loop leads to the refusal below.
        if (!ReadServerFields(xml, fields)) break;
        // Tested after one more site has been read, so a list of exactly the limit gives no
        // message. The sites gathered so far are kept and the rest of the file is not looked at.
        if (result.sites.size() >= kMaxImportedSites) {
          result.messages.push_back("Only the first " + std::to_string(kMaxImportedSites) + " sites were read.");
          result.ok = true;
          return result;
        }
        std::string skipped;
        if (auto site = MakeSite(fields, folders, skipped)) {
          result.sites.push_back(std::move(*site));
        } else {
          result.messages.push_back(skipped);
        }
      }
    } else if (token == QXmlStreamReader::Characters && awaitingFolderName && !folders.empty()) {
      // Appended, not assigned, because the reader may deliver one name in several pieces.
      folders.back() += xml.text().toString().toStdString();
    } else if (token == QXmlStreamReader::EndElement) {
      // A folder without any element inside ends here while its name is still awaited. The end
      // tags of Server elements were consumed with their fields, so they do not arrive here.
      awaitingFolderName = false;
      if (xml.name() == QLatin1String("Folder") && !folders.empty()) folders.pop_back();
    }
  }
  // Also catches a file that is cut off, since the reader reports a premature end as an error.
  if (xml.hasError()) {
    Refuse(result, "it is not well-formed (" + xml.errorString().toStdString() + " at line " +
                       std::to_string(xml.lineNumber()) + ")");
    return result;
  }
  if (!sawRoot) {
    Refuse(result, "it is not a FileZilla site manager file");
    return result;
  }
  result.ok = true;
  return result;
}

// Sites of one folder should follow each other: only the folders of the previous site are still
// open, so a folder returned to later is written a second time.
std::string WriteFileZillaSites(const std::vector<ImportedSite>& sites, bool withPasswords) {
  QByteArray bytes;
  QXmlStreamWriter xml(&bytes);
  xml.setAutoFormatting(true);
  xml.setAutoFormattingIndent(1);
  xml.writeStartDocument();
  xml.writeStartElement(QStringLiteral("FileZilla3"));
  xml.writeAttribute(QStringLiteral("platform"), QStringLiteral("*nix"));
  xml.writeStartElement(QStringLiteral("Servers"));
  std::vector<std::string> open;  // the folders open in the output
  for (const ImportedSite& site : sites) {
    // With Work and Europe open and a site in Work and Asia, one level is common: Europe is
    // closed, Asia opened and Work left open.
    std::size_t common = 0;
    while (common < open.size() && common < site.folders.size() && open[common] == site.folders[common]) ++common;
    while (open.size() > common) {
      xml.writeEndElement();
      open.pop_back();
    }
    while (open.size() < site.folders.size()) {
      xml.writeStartElement(QStringLiteral("Folder"));
      xml.writeAttribute(QStringLiteral("expanded"), QStringLiteral("1"));
      // The name goes in as text before any child element, which is where the reading side looks
      // for it.
      xml.writeCharacters(QString::fromStdString(site.folders[open.size()]));
      open.push_back(site.folders[open.size()]);
    }
    auto field = [&xml](const char* name, const std::string& value) {
      xml.writeTextElement(QString::fromLatin1(name), QString::fromStdString(value));
    };
    xml.writeStartElement(QStringLiteral("Server"));
    field("Host", site.host);
    field("Port", std::to_string(site.port));
    field("Protocol", std::to_string(ProtocolNumber(site.protocol)));
    field("Type", std::to_string(ServerTypeNumber(site.hostType)));
    // Needs the caller's consent and a password that is set; an anonymous site writes neither user
    // nor password.
    const bool passwordGoes = withPasswords && site.password && !site.anonymous;
    const bool keyLogin = site.protocol == Protocol::Sftp && !site.keyFile.empty();
    if (!site.anonymous) field("User", site.user);
    if (passwordGoes) {
      xml.writeStartElement(QStringLiteral("Pass"));
      xml.writeAttribute(QStringLiteral("encoding"), QStringLiteral("base64"));
      xml.writeCharacters(QString::fromLatin1(QByteArray::fromStdString(*site.password).toBase64()));
      xml.writeEndElement();
    }
    // The order of the choices matters: anonymous comes first, then a key, then a password. A site
    // whose password was held back is written as 2, so that the password is asked for at login.
    field("Logontype",
          std::to_string(site.anonymous ? kAnonymous : keyLogin ? kKey : passwordGoes ? kNormal : kAsk));
    if (keyLogin) field("Keyfile", site.keyFile);
    // Three states: no value leaves the mode to the default, true means passive and false active.
    field("PasvMode", !site.passive ? "MODE_DEFAULT" : *site.passive ? "MODE_PASSIVE" : "MODE_ACTIVE");
    field("EncodingType", "Auto");
    field("BypassProxy", "0");
    field("Name", site.name);
    field("Comments", site.comment);
    // An empty folder gives an empty element, which the reading side takes as no remote folder.
    field("RemoteDir", EncodeFileZillaPath(site.remoteFolder, site.hostType));
    xml.writeEndElement();
  }
  // Closes whatever is still open: the folders of the last site, the Servers element and the root.
  xml.writeEndDocument();
  return bytes.toStdString();
}

}  // namespace siteimport
