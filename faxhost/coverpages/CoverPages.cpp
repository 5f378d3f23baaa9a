/*
 * Finds the cover pages in a folder, lists them in the settings store and fills one with the
 * values of a fax. Reading is shared: an unreadable or oversized page comes back as empty text,
 * which makes InstalledCoverPages skip it and FilledCoverPage fall back to the quick cover page.
 * Fields are matched by lower-case names in double braces, and values are escaped before they go
 * in.
 */
#include "faxhost/coverpages/CoverPages.h"

#include <dlfcn.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include "faxhost/settings/FaxSettings.h"

namespace faxtide {
namespace {

constexpr const char* kQuickCoverPage = R"(<html><head><title>Quick Cover Page</title></head>
<body style="font-family: sans-serif">
<h1>Fax</h1>
<table cellpadding="4">
<tr><td><b>To:</b></td><td>{{to}}</td></tr>
<tr><td><b>Fax number:</b></td><td>{{number}}</td></tr>
<tr><td><b>From:</b></td><td>{{from}}</td></tr>
<tr><td><b>Date:</b></td><td>{{date}}</td></tr>
<tr><td><b>Subject:</b></td><td>{{subject}}</td></tr>
<tr><td><b>Pages:</b></td><td>{{pages}}</td></tr>
</table>
<hr>
<p style="white-space: pre-wrap">{{message}}</p>
</body></html>)";

// Names of the wizard's list are read into 260-byte buffers; a longer one would end it.
constexpr qsizetype kListBuffer = 260;

// Gives empty text when there is no title; line breaks and runs of spaces inside one become single
// spaces.
QString TitleOf(const QString& html) {
  static const QRegularExpression title("<title>(.*?)</title>",
                                        QRegularExpression::CaseInsensitiveOption |
                                            QRegularExpression::DotMatchesEverythingOption);
  return title.match(html).captured(1).simplified();
}

QString ReadCoverPage(const QString& path) {
  QFile file(path);
  // A cover page is a page of text, not a document of any size.
  if (!file.open(QIODevice::ReadOnly) || file.size() > 256 * 1024) return {};
  return QString::fromUtf8(file.readAll());
}

}  // namespace

std::string CoverPageFolder() {
  // Beside this library: the fax program's folder in the build tree.
  Dl_info self{};
  // dladdr names the loaded file that holds this function, so the path follows the library
  // wherever it is loaded from.
  if (dladdr(reinterpret_cast<void*>(&CoverPageFolder), &self) && self.dli_fname) {
    QString beside = QFileInfo(QString::fromLocal8Bit(self.dli_fname)).absolutePath() + "/coverpages";
    if (QFileInfo(beside).isDir()) return beside.toStdString();
  }
  return VELMORA_COVER_PAGE_DIR;
}

std::vector<CoverPageFile> InstalledCoverPages(const std::string& folder) {
  std::vector<CoverPageFile> pages;
  QDir dir(QString::fromStdString(folder));
  for (const QFileInfo& info : dir.entryInfoList({"*.cov"}, QDir::Files, QDir::Name)) {
    QString title = TitleOf(ReadCoverPage(info.filePath()));
    // Sizes are counted in UTF-8 bytes, not characters, and 259 is the longest that leaves room
    // for a closing zero.
    if (title.isEmpty() || info.fileName().toUtf8().size() >= kListBuffer ||
        title.toUtf8().size() >= kListBuffer)
      continue;
    pages.push_back({info.fileName().toStdString(), title.toStdString(),
                     info.filePath().toStdString()});
  }
  return pages;
}

bool RegisterCoverPages(const std::string& folder) {
  if (SettingsStore().TextValues(kCoverPagesKey)) return true;
  bool written = true;
  // The write stands before the && so that one failure does not keep the remaining pages from
  // being tried.
  for (const CoverPageFile& page : InstalledCoverPages(folder))
    written = SettingsStore().WriteText(kCoverPagesKey, page.name, page.title) && written;
  return written;
}

std::string FilledCoverPage(const std::string& name, const CoverFields& fields,
                            const std::string& folder) {
  QString html;
  if (!name.empty()) {
    // A relative name with a slash, such as "../x.cov", is emptied below and ends up as the quick
    // cover page.
    QString file = QString::fromStdString(name);
    // Only a file of the folder by its name, or a full path to a cover page.
    if (!QFileInfo(file).isAbsolute())
      file = file.contains('/') ? QString() : QDir(QString::fromStdString(folder)).filePath(file);
    if (!file.isEmpty()) html = ReadCoverPage(file);
  }
  if (html.isEmpty()) html = kQuickCoverPage;
  const std::pair<const char*, const std::string*> values[] = {
      {"to", &fields.to},           {"number", &fields.number}, {"from", &fields.from},
      {"subject", &fields.subject}, {"message", &fields.message}, {"date", &fields.date},
      {"pages", &fields.pages}};
  // One pass, so that a value holding "{{...}}" stays as typed.
  static const QRegularExpression field(R"(\{\{\s*([a-z]+)\s*\}\})");
  QString out;
  qsizetype at = 0;
  for (QRegularExpressionMatchIterator it = field.globalMatch(html); it.hasNext();) {
    QRegularExpressionMatch m = it.next();
    out += html.mid(at, m.capturedStart() - at);
    // A field with an unknown name keeps this empty value and so vanishes from the page.
    QString value;
    for (const auto& [key, text] : values)
      if (m.captured(1) == key) value = QString::fromStdString(*text).toHtmlEscaped();
    out += value;
    // at is the end of the last field, so the text between fields is copied unchanged.
    at = m.capturedEnd();
  }
  out += html.mid(at);
  return out.toStdString();
}

}  // namespace faxtide
