#include "platform/mail/MailClient.h"

#include <QProcess>
#include <QStandardPaths>

namespace platform {
namespace {

QString MailTool() { return QStandardPaths::findExecutable(QStringLiteral("xdg-email")); }

// xdg-email's exit codes, in one sentence each. What the tool printed is for a console,
// often dozens of lines of its helpers' output: only a short first line of it is added,
// and only where the code alone says little.
std::string ExitText(int code, const QByteArray& errorOutput) {
  switch (code) {
    case 2: return "The attachment could not be found.";
    case 3: return kNoMailProgram;
    case 5: return "The attachment could not be read.";
    default: break;
  }
  const QByteArray first = errorOutput.trimmed().split('\n').front().trimmed();
  std::string text = "The mail program could not take the message";
  if (!first.isEmpty() && first.size() <= 160) text += " (" + first.toStdString() + ")";
  return text + ".";
}

}  // namespace

bool IsMailAvailable() { return !MailTool().isEmpty(); }

void ComposeMail(const MailRequest& request, std::function<void(const std::string& error)> onDone) {
  const QString tool = MailTool();
  if (tool.isEmpty()) {
    onDone(kNoMailProgram);
    return;
  }
  auto* process = new QProcess;
  process->setProgram(tool);
  // Every text is its own argument: nothing in the site's name reaches a shell.
  process->setArguments({QStringLiteral("--subject"), QString::fromStdString(request.subject),
                         QStringLiteral("--body"), QString::fromStdString(request.body),
                         QStringLiteral("--attach"), QString::fromStdString(request.attachment)});
  QObject::connect(process, &QProcess::finished, process,
                   [process, onDone](int code, QProcess::ExitStatus status) {
                     const bool sent = status == QProcess::NormalExit && code == 0;
                     onDone(sent ? std::string() : ExitText(code, process->readAllStandardError()));
                     process->deleteLater();
                   });
  QObject::connect(process, &QProcess::errorOccurred, process, [process, onDone](QProcess::ProcessError error) {
    if (error != QProcess::FailedToStart) return;
    onDone("The mail program could not be started.");
    process->deleteLater();
  });
  process->start();
}

}  // namespace platform
