/*
 * Starts a program through a detached QProcess, failing at once for an empty or relative path.
 */
#include "platform/process/ProcessLauncher.h"

#include <QProcess>
#include <QString>
#include <QStringList>

namespace platform {

bool DetachedProcessLauncher::StartDetached(const std::string& program,
                                            const std::vector<std::string>& arguments) {
  if (program.empty() || program.front() != '/') return false;
  QStringList argv;
  for (const std::string& argument : arguments) argv << QString::fromStdString(argument);
  QProcess process;
  process.setProgram(QString::fromStdString(program));
  process.setArguments(argv);
  // The program reads end of file from the null device instead of sharing this process's input.
  process.setStandardInputFile(QProcess::nullDevice());
  return process.startDetached();
}

}  // namespace platform
