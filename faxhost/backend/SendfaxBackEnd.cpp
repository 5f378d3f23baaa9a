#include <QDate>
#include <QProcess>
#include <QStringList>
#include <QTime>

#include "faxhost/backend/FaxBackEnd.h"
#include "faxhost/dialing/PhoneNumbers.h"

namespace faxtide {

CSendfaxBackEnd::CSendfaxBackEnd(std::string program, int timeoutMs)
    : program_(std::move(program)), timeoutMs_(timeoutMs) {}

std::vector<std::string> CSendfaxBackEnd::Arguments(const FaxJob& job,
                                                    const FaxRecipient& recipient,
                                                    std::string* error) {
  std::string number = recipient.number;
  if (!job.dialPrefix.empty()) number = job.dialPrefix + number;
  if (!IsDialString(number)) {
    *error = "\"" + recipient.number + "\" is no fax number that can be dialled";
    return {};
  }
  std::vector<std::string> args;
  if (!job.sendCover) {
    args.push_back("-n");
  } else {
    if (!job.quickCover && !job.coverPage.empty()) args.insert(args.end(), {"-C", job.coverPage});
    args.insert(args.end(), {"-c", job.coverMessage});
  }
  args.insert(args.end(), {"-r", job.subject});
  switch (recipient.delivery.mode) {
    case DeliveryMode::Now: break;
    case DeliveryMode::Scheduled: {
      QDate date = QDate::fromString(QString::fromStdString(recipient.delivery.date), Qt::ISODate);
      QTime time = QTime::fromString(QString::fromStdString(recipient.delivery.time), "HH:mm:ss");
      if (!date.isValid() || !time.isValid()) {
        *error = "the scheduled time of the fax is not valid";
        return {};
      }
      args.insert(args.end(), {"-a", (time.toString("HH:mm") + " " + date.toString("MM/dd/yy"))
                                          .toStdString()});
      break;
    }
    case DeliveryMode::OffPeak: args.insert(args.end(), {"-P", "bulk"}); break;
    case DeliveryMode::Hold:
      *error = "sendfax cannot hold a fax in the outbox";
      return {};
  }
  // sendfax reads "name@number"; a name that holds "@" itself is left out rather than
  // letting part of it be taken for the number.
  bool nameFits = !recipient.name.empty() && recipient.name.find('@') == std::string::npos;
  args.insert(args.end(), {"-d", nameFits ? recipient.name + "@" + number : number});
  if (!job.printFile.empty()) args.push_back(job.printFile);
  args.insert(args.end(), job.attachments.begin(), job.attachments.end());
  return args;
}

SubmitOutcome CSendfaxBackEnd::Submit(const FaxJob& job) {
  // Every recipient is checked before the first command runs, so that a bad number
  // does not leave the fax sent to only some.
  std::vector<std::vector<std::string>> commands;
  for (const FaxRecipient& r : job.recipients) {
    std::string error;
    std::vector<std::string> args = Arguments(job, r, &error);
    if (args.empty()) return {false, error};
    commands.push_back(std::move(args));
  }
  size_t done = 0;
  for (const std::vector<std::string>& args : commands) {
    QStringList list;
    for (const std::string& a : args) list << QString::fromStdString(a);
    QProcess process;
    process.setProgram(QString::fromStdString(program_));
    process.setArguments(list);
    process.setProcessChannelMode(QProcess::MergedChannels);
    // Without a file sendfax reads the document from its input: a fax of only a cover
    // page must find that input empty, not wait on it.
    process.setStandardInputFile(QProcess::nullDevice());
    process.start();
    bool finished = process.waitForStarted(timeoutMs_) && process.waitForFinished(timeoutMs_);
    if (!finished) process.kill();
    if (!finished || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
      std::string output = process.readAll().trimmed().toStdString();
      return {false, program_ + " failed after " + std::to_string(done) + " of " +
                         std::to_string(commands.size()) + " recipients" +
                         (output.empty() ? "" : ": " + output)};
    }
    ++done;
  }
  return {true, "handed to " + program_};
}

}  // namespace faxtide
