#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QSaveFile>
#include <QStandardPaths>

#include "faxhost/backend/FaxBackEnd.h"

namespace faxtide {

COutboxBackEnd::COutboxBackEnd(std::string folder) : folder_(std::move(folder)) {}

std::string COutboxBackEnd::DefaultFolder() {
  return (QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
          "/velmora/outbox")
      .toStdString();
}

SubmitOutcome COutboxBackEnd::Submit(const FaxJob& job) {
  QString folder = QString::fromStdString(folder_);
  if (!QDir().mkpath(folder))
    return {false, "cannot create the outbox folder " + folder_};
  QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  QString name = QString("fax-%1-%2.json")
                     .arg(QDateTime::currentDateTime().toString("yyyyMMdd-HHmmss"))
                     .arg(QRandomGenerator::system()->generate(), 8, 16, QChar('0'));
  QString path = QDir(folder).filePath(name);
  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly))
    return {false, "cannot write " + path.toStdString() + ": " + file.errorString().toStdString()};
  QByteArray json = JobToJson(job);
  if (file.write(json) != json.size() || !file.commit())
    return {false, "cannot write " + path.toStdString() + ": " + file.errorString().toStdString()};
  return {true, path.toStdString()};
}

}  // namespace faxtide
