/*
 * Offers one text as text/plain and as text/uri-list. The plain form comes straight from memory;
 * the first request for the list form writes the text to a file, and later requests return the
 * same path. The temporary folder for these files is shared by all objects of the class.
 */
#include "framework/textview/DragTextData.h"

#include "framework/text/PathHelpers.h"
#include "framework/text/ResText.h"

#include <QDateTime>
#include <QDir>
#include <QSaveFile>
#include <QUrl>

#include <string>

namespace framework {
namespace {

const QString kTextType = QStringLiteral("text/plain");
const QString kUriListType = QStringLiteral("text/uri-list");

// The application's private temporary folder, emptied when the program ends.
QString DropFolder() {
  // Made on the first call and kept; if that failed, the path stays empty for the rest of the run.
  static const CTempFolder folder;
  return QString::fromStdString(folder.Path());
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
  // commit also fails when an earlier write did, so the result of write needs no check of its own.
  if (!file.commit()) return {};
  // Remembered only after success, so a failed attempt is repeated at the next request.
  filePath_ = file.fileName();
  return filePath_;
}

}  // namespace framework
