#include "ftp/app/dragdrop/FileDropData.h"

#include <QGuiApplication>
#include <QUrl>

namespace {

QList<QUrl> UrlsOf(const std::vector<std::string>& paths) {
  QList<QUrl> urls;
  for (const std::string& path : paths) urls.push_back(QUrl::fromLocalFile(QString::fromStdString(path)));
  return urls;
}

}  // namespace

CFileDropData::CFileDropData(Fetch fetch) : copied_(false), fetch_(std::move(fetch)) {}

CFileDropData::CFileDropData(std::vector<std::string> paths) : copied_(true), paths_(std::move(paths)) {}

CFileDropData::~CFileDropData() { *alive_ = false; }

QStringList CFileDropData::formats() const {
  QStringList formats{QString::fromLatin1(kUriListFormat)};
  if (copied_) formats.push_back(QString::fromLatin1(kCopiedFilesFormat));
  return formats;
}

bool CFileDropData::hasFormat(const QString& mimeType) const { return formats().contains(mimeType); }

bool CFileDropData::FetchOnce() const {
  if (paths_) return true;
  // A request made while the files are on their way (the target asking again from the wait)
  // gets nothing; so does a target that looks while the button is still down, before the
  // drop: the files are only fetched for a drop.
  if (fetching_ || !fetch_ || (QGuiApplication::mouseButtons() & Qt::LeftButton)) return false;
  fetching_ = true;
  // The fetch may outlive this data: the copy and the token stay on this stack.
  const Fetch fetch = fetch_;
  const std::shared_ptr<bool> alive = alive_;
  std::optional<std::vector<std::string>> paths = fetch(*this);
  if (!*alive) return false;
  fetching_ = false;
  // A fetch that failed or was cancelled is not tried again for another request.
  fetch_ = nullptr;
  paths_ = std::move(paths);
  return paths_.has_value();
}

QVariant CFileDropData::retrieveData(const QString& mimeType, QMetaType type) const {
  if (!hasFormat(mimeType) || !FetchOnce() || paths_->empty()) return {};
  const QList<QUrl> urls = UrlsOf(*paths_);
  if (mimeType == QLatin1String(kCopiedFilesFormat)) {
    QByteArray bytes("copy");
    for (const QUrl& url : urls) bytes += '\n' + url.toEncoded();
    return bytes;
  }
  if (type.id() == QMetaType::QVariantList) {
    QVariantList list;
    for (const QUrl& url : urls) list.push_back(url);
    return list;
  }
  QByteArray bytes;
  for (const QUrl& url : urls) bytes += url.toEncoded() + "\r\n";
  return bytes;
}

std::vector<std::string> LocalFilePaths(const QMimeData& data) {
  std::vector<std::string> paths;
  for (const QUrl& url : data.urls()) {
    // A file URL that names another host is no file here.
    const bool here = url.host().isEmpty() || url.host() == QLatin1String("localhost");
    if (url.isLocalFile() && here && !url.toLocalFile().isEmpty()) paths.push_back(url.toLocalFile().toStdString());
  }
  return paths;
}

bool IsOwnFileData(const QMimeData* data) { return qobject_cast<const CFileDropData*>(data) != nullptr; }
