/*
 * Turns a fax job into one JSON file in the outbox folder and reports that file's path as the
 * outcome. Submit does all of it before it returns, so nothing is left to cancel.
 */
#include <QDateTime>
#include <QDir>
#include <QRandomGenerator>

#include "faxhost/backend/FaxBackEnd.h"
#include "faxhost/files/PrivateData.h"

namespace faxtide {

COutboxBackEnd::COutboxBackEnd(std::string folder) : folder_(std::move(folder)) {}

std::string COutboxBackEnd::DefaultFolder() { return ProgramDataFolder() + "/outbox"; }

void COutboxBackEnd::Submit(const FaxJob& job, SubmitDone done) { done(Write(job)); }

SubmitOutcome COutboxBackEnd::Write(const FaxJob& job) {
  std::string error;
  if (!MakePrivateFolder(folder_, &error)) return {false, error};
  QString folder = QString::fromStdString(folder_);
  // The eight random hex digits keep two faxes written in the same second from sharing a file
  // name.
  QString name = QString("fax-%1-%2.json")
                     .arg(QDateTime::currentDateTime().toString("yyyyMMdd-HHmmss"))
                     .arg(QRandomGenerator::system()->generate(), 8, 16, QChar('0'));
  std::string path = QDir(folder).filePath(name).toStdString();
  if (!WritePrivateFile(path, JobToJson(job), &error)) return {false, error};
  return {true, "written to the outbox as " + path, path};
}

}  // namespace faxtide
