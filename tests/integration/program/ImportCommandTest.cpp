// `ftp -import FILE` as a user runs it from a terminal without a display: the real executable
// prints each site file it made, makes them in ~/Sites when no site book is set up, and
// leaves the user's other files alone.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

struct ImportRun {
  // Stays -1 when the program did not start, did not finish in time or crashed, so a test that
  // expects 0 or 1 fails in those cases.
  int exitCode = -1;
  QString out, err;
};

ImportRun RunImport(const QTemporaryDir& home, const QString& file) {
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  // A display inherited from the desktop or the test runner would hide a command that needs one,
  // so these three variables are taken out.
  env.remove("DISPLAY");
  env.remove("WAYLAND_DISPLAY");
  env.remove("QT_QPA_PLATFORM");
  env.insert("HOME", home.path());
  env.insert("VELMORA_REGISTRY", home.filePath("registry.db"));
  env.insert("XDG_CONFIG_HOME", home.filePath("config"));
  env.insert("XDG_DATA_HOME", home.filePath("data"));
  QProcess program;
  program.setProcessEnvironment(env);
  program.start(QStringLiteral(VELMORA_BINARY_DIR "/ftp/app/program/ftp"), {"-import", file});
  ImportRun run;
  // A run over 30 seconds gives back the defaults, -1 and empty texts; the QProcess destructor
  // then kills what is still running.
  if (!program.waitForFinished(30000)) return run;
  // Qt's exitCode() means nothing after a crash, so only a normal exit passes its code on.
  run.exitCode = program.exitStatus() == QProcess::NormalExit ? program.exitCode() : -1;
  run.out = QString::fromUtf8(program.readAllStandardOutput());
  run.err = QString::fromUtf8(program.readAllStandardError());
  return run;
}

TEST(ImportCommand, PrintsTheSitesItMadeAndNamesWhatItSkipped) {
  QTemporaryDir home;
  const ImportRun first = RunImport(home, QStringLiteral(VELMORA_SOURCE_DIR "/tests/unit/siteimport/fixtures/sitemanager.xml"));
  EXPECT_EQ(first.exitCode, 0) << first.err.toStdString();
  const QString sites = home.filePath("Sites");
  EXPECT_NE(first.out.indexOf(sites + "/Work/Files (explicit TLS).ftp\tFTP over TLS (explicit) files.example.com:2121"),
            -1)
      << first.out.toStdString();
  EXPECT_NE(first.out.indexOf("[2001:db8::7]:990"), -1);
  // A skipped entry is named on the error output, yet the run still counts as a success with exit
  // code 0.
  EXPECT_NE(first.err.indexOf("WebDAV"), -1) << first.err.toStdString();
  EXPECT_TRUE(QFileInfo(sites + "/Work/Customers/Legacy.ftp").isFile());

  // A second import never replaces what the first made.
  const ImportRun second = RunImport(home, QStringLiteral(VELMORA_SOURCE_DIR "/tests/unit/siteimport/fixtures/sitemanager.xml"));
  // The second run uses the same home, so Legacy.ftp is already taken and the new file becomes
  // "Legacy (2).ftp".
  EXPECT_EQ(second.exitCode, 0);
  EXPECT_TRUE(QFileInfo(sites + "/Work/Customers/Legacy (2).ftp").isFile());
}

TEST(ImportCommand, AFileThatCannotBeReadEndsWithAnErrorAndMakesNothing) {
  QTemporaryDir home;
  QFile cutShort(home.filePath("cut-short.xml"));
  ASSERT_TRUE(cutShort.open(QIODevice::WriteOnly));
  // The host is complete but the elements around it are never closed, so the error comes only
  // after part of a site could be read; even then no Sites folder may appear.
  cutShort.write("<?xml version=\"1.0\"?><FileZilla3><Servers><Server><Host>h.example.org</Host>");
  cutShort.close();
  for (const QString& file : {home.filePath("missing.xml"), cutShort.fileName()}) {
    SCOPED_TRACE(file.toStdString());
    const ImportRun run = RunImport(home, file);
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.err.indexOf("ftp: "), -1) << run.err.toStdString();
    EXPECT_FALSE(QDir(home.filePath("Sites")).exists());
  }
}

}  // namespace
