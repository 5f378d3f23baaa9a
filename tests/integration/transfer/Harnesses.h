#pragma once
// Runs one of the command-line harnesses of bench/ as its own process.

#include <QProcess>
#include <QString>
#include <QStringList>
#include <string>

namespace transfer_tests {

// The harness `name` ("transfer/ftp-get", "session/ftp-session") under the build's bench/.
inline QString HarnessPath(const char* name) { return QString(VELMORA_BINARY_DIR) + "/bench/" + name; }

// The exit code, or -1 when the harness did not end by itself within 30 s; `output` gets
// what it wrote to standard output and standard error.
inline int RunHarness(const char* name, const QStringList& arguments, std::string* output = nullptr) {
  QProcess process;
  process.setProcessChannelMode(QProcess::MergedChannels);
  process.start(HarnessPath(name), arguments);
  if (!process.waitForFinished(30000)) return -1;
  if (output != nullptr) *output = process.readAll().toStdString();
  return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
}

}  // namespace transfer_tests
