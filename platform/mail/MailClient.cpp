#include "platform/mail/MailClient.h"

#include <QProcess>
#include <QStandardPaths>

namespace platform {
namespace {

QString MailTool() { return QStandardPaths::findExecutable(QStringLiteral("xdg-email")); }

// xdg-email's exit codes, in words.
std::string ExitText(int code, const QByteArray& errorOutput) {
  const std::string said = errorOutput.trimmed().toStdString();
  if (!said.empty()) return said;
  switch (code) {
    case 2: return "The attachment could not be found.";
    case 3: return "No mail program is set up on this computer.";
    case 5: return "The attachment could not be read.";
    default: return "The mail program could not be started.";
  }
}

}  // namespace

bool IsMailAvailable() { return !MailTool().isEmpty(); }

void ComposeMail(const MailRequest& request, std::function<void(const std::string& error)> onDone) {
  const QString tool = MailTool();
  if (tool.isEmpty()) {
    onDone("No mail program is set up on this computer.");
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
