#include "framework/textview/DragTextData.h"

#include "framework/text/ResText.h"

#include <QDateTime>
#include <QDir>
#include <QSaveFile>
#include <QStandardPaths>
#include <QUrl>

#include <cstdlib>
#include <string>

namespace framework {
namespace {

const QString kTextType = QStringLiteral("text/plain");
const QString kUriListType = QStringLiteral("text/uri-list");

// One private folder per process for dropped files: mkdtemp makes it 0700.
QString DropFolder() {
  static const QString folder = [] {
    QString base = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (base.isEmpty() || !QDir(base).exists()) {
      base = QStandardPaths::writableLocation(QStandardPaths::CacheLocation);
      QDir().mkpath(base);
    }
    std::string pattern = QDir(base).filePath(QStringLiteral("velmora-drop-XXXXXX")).toStdString();
    if (mkdtemp(pattern.data()) == nullptr) return QString();
    return QString::fromStdString(pattern);
  }();
  return folder;
}

}  // namespace

CDragTextData::CDragTextData(QString text) : text_(std::move(text)) {}

QStringList CDragTextData::formats() const { return {kTextType, kUriListType}; }

bool CDragTextData::hasFormat(const QString& mimeType) const {
  return mimeType == kTextType || mimeType == kUriListType;
}

QVariant CDragTextData::retrieveData(const QString& mimeType, QMetaType type) const {
  if (mimeType == kTextType) return text_;
  if (mimeType == kUriListType) {
    const QString path = WriteFile();
    if (path.isEmpty()) return {};
    return QVariant(QList<QVariant>{QUrl::fromLocalFile(path)});
  }
  return QMimeData::retrieveData(mimeType, type);
}

QString CDragTextData::WriteFile() const {
  if (!filePath_.isEmpty()) return filePath_;
  const QString folder = DropFolder();
  if (folder.isEmpty()) return {};
  const QString name = QString::fromStdString(
      FormatResText(81, {std::to_string(QDateTime::currentSecsSinceEpoch())}));
  QSaveFile file(QDir(folder).filePath(name));
  if (!file.open(QIODevice::WriteOnly)) return {};
  file.write(text_.toUtf8());
  if (!file.commit()) return {};
  filePath_ = file.fileName();
  return filePath_;
}

}  // namespace framework
