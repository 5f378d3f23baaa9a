/*
 * Sends a fax by running an external command once for each recipient. Submit turns the whole job
 * into argument lists first, then RunNext starts one process and returns to the event loop;
 * RunEnded judges that run and either calls RunNext again or stops at the first failure. End
 * reports the outcome through the stored callback. That callback also marks the object as busy:
 * while it is set, Submit refuses other jobs and Cancel has something to stop. done_ counts the
 * successful runs and is the index of the current one in commands_ and names_.
 */
#include <QDate>
#include <QProcess>
#include <QRegularExpression>
#include <QStringList>
#include <QTime>
#include <QTimer>
#include <utility>

#include "faxhost/backend/FaxBackEnd.h"
#include "faxhost/dialing/PhoneNumbers.h"

namespace faxtide {

CSendfaxBackEnd::CSendfaxBackEnd(std::string program, int timeoutMs)
    : program_(std::move(program)), timeoutMs_(timeoutMs) {}

// An empty list means failure; a usable one holds at least the subject and the destination, so
// Submit can test for emptiness alone.
std::vector<std::string> CSendfaxBackEnd::Arguments(const FaxJob& job,
                                                    const FaxRecipient& recipient,
                                                    std::string* error) {
  std::string number = recipient.number;
  // The check below sees the number with its prefix, as it will be dialled, while the error quotes
  // it as the recipient holds it.
  if (!job.dialPrefix.empty()) number = job.dialPrefix + number;
  if (!IsDialString(number)) {
    *error = "\"" + recipient.number + "\" is no fax number that can be dialled";
    return {};
  }
  std::vector<std::string> args;
  if (!job.sendCover) {
    args.push_back("-n");
  } else {
    // Without -C the command picks its own cover page; the message goes along even when it is
    // empty.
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
      // For example, 14:30:00 on 2025-03-05 becomes "14:30 03/05/25"; the seconds are dropped.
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

std::string CSendfaxBackEnd::JobIdIn(const std::string& output) {
  static const QRegularExpression id(R"(request id is (\d+))");
  QRegularExpressionMatch match = id.match(QString::fromStdString(output));
  return match.hasMatch() ? match.captured(1).toStdString() : std::string();
}

CSendfaxBackEnd::~CSendfaxBackEnd() { Cancel(); }

void CSendfaxBackEnd::Submit(const FaxJob& job, SubmitDone done) {
  if (onDone_) {
    done({false, "another fax is still being handed to " + program_});
    return;
  }
  // Every recipient is checked before the first command runs, so that a bad number
  // does not leave the fax sent to only some.
  std::vector<std::vector<std::string>> commands;
  std::vector<std::string> names;
  for (const FaxRecipient& r : job.recipients) {
    std::string error;
    std::vector<std::string> args = Arguments(job, r, &error);
    if (args.empty()) {
      done({false, error});
      return;
    }
    commands.push_back(std::move(args));
    names.push_back(r.name.empty() ? r.number : r.name);
  }
  // From here the job is accepted; a refusal above leaves the members as they were.
  commands_ = std::move(commands);
  names_ = std::move(names);
  jobIds_.clear();
  done_ = 0;
  onDone_ = std::move(done);
  RunNext();
}

void CSendfaxBackEnd::RunNext() {
  if (done_ == commands_.size()) {
    std::string ids;
    // Runs whose answer held no id left empty text in jobIds_, which is skipped here.
    for (const std::string& id : jobIds_)
      if (!id.empty()) ids += (ids.empty() ? "" : ", ") + id;
    std::string how = "handed to " + program_;
    if (!ids.empty()) how += (jobIds_.size() > 1 ? " as jobs " : " as job ") + ids;
    End({true, how});
    return;
  }
  QStringList list;
  for (const std::string& a : commands_[done_]) list << QString::fromStdString(a);
  process_ = new QProcess;
  process_->setProgram(QString::fromStdString(program_));
  process_->setArguments(list);
  // Error output is read too, so a failure message can quote it.
  process_->setProcessChannelMode(QProcess::MergedChannels);
  // Without a file sendfax reads the document from its input: a fax of only a cover
  // page must find that input empty, not wait on it.
  process_->setStandardInputFile(QProcess::nullDevice());
  timer_ = new QTimer;
  timer_->setSingleShot(true);
  QObject::connect(timer_, &QTimer::timeout, [this] { RunEnded(true, true); });
  QObject::connect(process_, &QProcess::finished, [this] { RunEnded(true, false); });
  // A program that cannot be started never emits finished, so this error has to end the run; other
  // errors are left to finished or the timer.
  QObject::connect(process_, &QProcess::errorOccurred, [this](QProcess::ProcessError error) {
    if (error == QProcess::FailedToStart) RunEnded(false, false);
  });
  timer_->start(timeoutMs_);
  process_->start();
}

void CSendfaxBackEnd::RunEnded(bool started, bool timedOut) {
  // Whichever of the three signals comes first takes the pointers; a later one finds null and
  // returns.
  QProcess* process = std::exchange(process_, nullptr);
  QTimer* timer = std::exchange(timer_, nullptr);
  if (!process) return;
  timer->stop();
  timer->deleteLater();
  // A late signal from this process would otherwise end the next run, which by then is in
  // process_.
  process->disconnect();
  if (timedOut) {
    process->kill();
    // Blocks the event loop for a tenth of a second at most, while the killed program goes away.
    process->waitForFinished(100);
  }
  std::string output = process->readAll().trimmed().toStdString();
  bool ok = started && !timedOut && process->exitStatus() == QProcess::NormalExit &&
            process->exitCode() == 0;
  std::string why = !started  ? program_ + " could not be started (" +
                                    process->errorString().toStdString() + ")"
                    : timedOut ? program_ + " did not finish within " +
                                    std::to_string(timeoutMs_ / 1000) + " seconds"
                    : process->exitStatus() != QProcess::NormalExit
                        ? program_ + " stopped unexpectedly"
                        : program_ + " ended with exit code " + std::to_string(process->exitCode());
  // Deleted once its own signal has returned.
  process->deleteLater();
  if (!ok) {
    std::string message = why;
    if (!output.empty()) message += ": " + output;
    if (done_ > 0) message += ". " + Delivered();
    End({false, message});
    return;
  }
  // Pushed even when empty, so that jobIds_ keeps the same order as names_.
  jobIds_.push_back(JobIdIn(output));
  ++done_;
  RunNext();
}

std::string CSendfaxBackEnd::Delivered() const {
  std::string out = "The fax had already been handed over for ";
  for (size_t i = 0; i < done_; ++i) {
    out += (i ? ", " : "") + names_[i];
    if (i < jobIds_.size() && !jobIds_[i].empty()) out += " (job " + jobIds_[i] + ")";
  }
  return out;
}

void CSendfaxBackEnd::End(const SubmitOutcome& outcome) {
  // Clearing the member first lets the callback submit the next fax without being refused as busy.
  SubmitDone done = std::move(onDone_);
  onDone_ = nullptr;
  commands_.clear();
  if (done) done(outcome);
}

std::string CSendfaxBackEnd::Cancel() {
  if (!onDone_) return {};
  if (QProcess* process = std::exchange(process_, nullptr)) {
    // The handlers hold this object's address, and the destructor comes through here, so none may
    // fire later.
    process->disconnect();
    process->kill();
    process->waitForFinished(100);
    process->deleteLater();
  }
  if (QTimer* timer = std::exchange(timer_, nullptr)) timer->deleteLater();
  std::string gone = done_ > 0 ? Delivered() : std::string();
  onDone_ = nullptr;
  commands_.clear();
  return gone;
}

}  // namespace faxtide
