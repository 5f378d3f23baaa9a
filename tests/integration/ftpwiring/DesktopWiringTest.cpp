// The ftp program on the desktop: the real executable registers and unregisters its entry,
// its site file type and its scheme in the user's XDG folders (checked with the desktop's
// own tools); Send hands the site to the mail program (a stand-in xdg-email that records its
// arguments) and the mailed attachment, opened by the executable as the desktop passes a
// double-clicked file, connects to the site; a save into the site book is announced to it.

#include "framework/settings/SettingsKey.h"
#include "framework/sitebook/SiteBook.h"
#include "ftp/app/commands/CommandIds.h"
#include "ftp/app/frame/MainFrame.h"
#include "ftp/app/program/FtpApp.h"
#include "tests/fixtures/ProgramReport.h"
#include "tests/fixtures/QuietDocPrompter.h"
#include "tests/fixtures/RealFtpServers.h"
#include "tests/support/FileBytes.h"
#include "tests/support/LoopHelpers.h"
#include "tests/unit/framework/TempSettings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QUrl>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace {

using testing_support::RunLoopUntil;

const QString kProgram = QStringLiteral(VELMORA_BINARY_DIR "/ftp/app/program/ftp");
constexpr const char* kSiteType = "application/x-velmora-ftp-site";

// A home of the test's own for the programs it starts.
class ProgramHome {
 public:
  QProcessEnvironment Environment() const {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("VELMORA_REGISTRY", dir.filePath("registry.db"));
    env.insert("XDG_DATA_HOME", DataHome());
    env.insert("XDG_CONFIG_HOME", dir.filePath("config"));
    env.insert("XDG_CURRENT_DESKTOP", "GNOME");
    env.insert("VELMORA_FTP_TEST_REPORT", Report());
    return env;
  }
  QString DataHome() const { return dir.filePath("data"); }
  QString Entry() const { return DataHome() + "/applications/velmora-ftp.desktop"; }
  QString Report() const { return dir.filePath("report.txt"); }

  // Runs a program to its end; its exit code, or -1 when it did not finish.
  int Run(const QString& program, const QStringList& arguments, QString* output = nullptr) const {
    QProcess process;
    process.setProcessEnvironment(Environment());
    process.start(program, arguments);
    if (!process.waitForFinished(60000)) {
      process.kill();
      process.waitForFinished();
      return -1;
    }
    if (output) *output = QString::fromUtf8(process.readAllStandardOutput() + process.readAllStandardError()).trimmed();
    return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
  }

  QTemporaryDir dir;
};

TEST(DesktopWiring, RegisterAndUnregisterTheProgramWithTheDesktop) {
  ProgramHome home;
  ASSERT_TRUE(home.dir.isValid());
  ASSERT_EQ(home.Run(kProgram, {"-register"}), 0);
  ASSERT_TRUE(QFileInfo::exists(home.Entry()));
  QString output;
  EXPECT_EQ(home.Run("desktop-file-validate", {home.Entry()}, &output), 0) << output.toStdString();
  EXPECT_TRUE(ReadWhole(home.Entry().toStdString()).find("Exec=" + kProgram.toStdString() + " -- %u") !=
              std::string::npos);

  // A site file as the program writes it (an empty file would be sniffed as text).
  const QString site = home.dir.filePath("x.ftp");
  ASSERT_TRUE(QFile::copy(VELMORA_SOURCE_DIR "/tests/fixtures/sites/anonymous.ftp", site));
  ASSERT_EQ(home.Run("xdg-mime", {"query", "filetype", site}, &output), 0) << output.toStdString();
  EXPECT_EQ(output.toStdString(), kSiteType);
  ASSERT_EQ(home.Run("xdg-mime", {"query", "default", kSiteType}, &output), 0);
  EXPECT_EQ(output.toStdString(), "velmora-ftp.desktop");

  ASSERT_EQ(home.Run(kProgram, {"-unregister"}), 0);
  EXPECT_FALSE(QFileInfo::exists(home.Entry()));
  EXPECT_FALSE(QFileInfo::exists(home.DataHome() + "/mime/packages/velmora-ftp.xml"));
  home.Run("xdg-mime", {"query", "filetype", site}, &output);
  EXPECT_NE(output.toStdString(), kSiteType) << "the type went with the program";
}

// The program in this process on a loopback site, with PATH set before it looks for the
// mail program.
class ProgramOnSite : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!server_.Start()) GTEST_SKIP() << server_.Error();
    std::filesystem::create_directories(server_.Root() + "/pub");
    WriteWhole(server_.Root() + "/pub/notes.txt", "notes\n");
    ASSERT_TRUE(tools_.isValid());
    path_ = qgetenv("PATH");
  }
  void TearDown() override {
    if (opened_.state() != QProcess::NotRunning) {
      opened_.terminate();
      if (!opened_.waitForFinished(5000)) opened_.kill();
      opened_.waitForFinished(5000);
    }
    qputenv("PATH", path_);
  }

  // `mailTool`: a stand-in xdg-email, first on PATH, writes its arguments one a line.
  void Start(bool mailTool) {
    const QString recorder = tools_.filePath("xdg-email");
    if (mailTool) {
      WriteWhole(recorder.toStdString(), "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > \"" +
                                             Record().toStdString() + ".part\"\nmv \"" + Record().toStdString() +
                                             ".part\" \"" + Record().toStdString() + "\"\n");
      QFile::setPermissions(recorder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
      qputenv("PATH", tools_.path().toLocal8Bit() + ":" + path_);
    } else {
      // Only an empty folder to look in: no mail program anywhere.
      qputenv("PATH", tools_.path().toLocal8Bit());
    }
    ASSERT_TRUE(app_.StartApplication({Address("/pub")}));
    ASSERT_TRUE(app_.StartProgram());
    app_.SetDocPrompter(&prompter_);
    ASSERT_TRUE(RunLoopUntil([&] { return app_.Document()->Model().Files().IndexOf("notes.txt").has_value(); }));
  }
  QString Record() const { return tools_.filePath("mail-arguments.txt"); }
  std::string Address(const std::string& path) const {
    return "ftp://127.0.0.1:" + std::to_string(server_.Port()) + path;
  }

  TempSettings settings_;
  test_servers::PyftpdlibServer server_;
  QTemporaryDir tools_;
  QByteArray path_;
  QuietDocPrompter prompter_;
  ProgramHome home_;
  QProcess opened_;
  CFtpApp app_;
};

TEST_F(ProgramOnSite, SendMailsTheSiteAndTheAttachmentOpensIt) {
  Start(true);
  const CommandUi send = app_.Commands().QueryCommand(ftpcmd::kFileSend);
  ASSERT_FALSE(send.removed);
  ASSERT_TRUE(send.enabled);
  ASSERT_TRUE(app_.Commands().SendCommand(ftpcmd::kFileSend));
  ASSERT_TRUE(RunLoopUntil([&] { return QFileInfo::exists(Record()); })) << "the mail program never ran";

  std::vector<std::string> arguments;
  std::ifstream in(Record().toStdString());
  for (std::string line; std::getline(in, line);) arguments.push_back(line);
  ASSERT_GE(arguments.size(), 6u);
  EXPECT_EQ(arguments[0], "--subject");
  EXPECT_EQ(arguments[2], "--body");
  EXPECT_EQ(arguments[3].rfind(Address("/pub"), 0), 0u) << arguments[3];
  ASSERT_EQ(arguments[arguments.size() - 2], "--attach");
  const std::string attachment = arguments.back();
  EXPECT_EQ(QFileInfo(QString::fromStdString(attachment)).fileName(), "Site.FTP");
  ASSERT_TRUE(QFileInfo::exists(QString::fromStdString(attachment))) << "the attachment stays while the program runs";

  // On the other side the desktop starts the program on the double-clicked attachment.
  const QString received = home_.dir.filePath("Site.FTP");
  ASSERT_TRUE(QFile::copy(QString::fromStdString(attachment), received));
  opened_.setProcessEnvironment(home_.Environment());
  opened_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
  opened_.start(kProgram, {"--", QUrl::fromLocalFile(received).toString()});
  ASSERT_TRUE(opened_.waitForStarted(10000));
  EXPECT_TRUE(RunLoopUntil([&] {
    const std::vector<std::string> names = ListedNames(home_.Report(), "/pub");
    return std::find(names.begin(), names.end(), "notes.txt") != names.end();
  })) << "the attachment's site was never listed";
}

TEST_F(ProgramOnSite, WithoutAMailProgramThereIsNoSend) {
  Start(false);
  EXPECT_TRUE(app_.Commands().QueryCommand(ftpcmd::kFileSend).removed);
}

TEST_F(ProgramOnSite, ASaveIntoTheSiteBookIsAnnouncedToIt) {
  const std::string book = settings_.Folder() + "/book";
  const std::string extensions = settings_.Folder() + "/extensions";
  std::filesystem::create_directories(book);
  std::filesystem::create_directories(extensions + "/Almanor");
  CSettingsKey general(CSettingsKey::Root::CurrentUser, CSettingsKey::kGeneral);
  general.SetString("AlmanorPath", book);
  general.SetString("ExtensionPath", extensions);
  Start(true);

  const std::string outside = settings_.Folder() + "/elsewhere.ftp";
  ASSERT_TRUE(app_.Document()->SaveTo(outside));
  EXPECT_FALSE(std::filesystem::exists(SiteBookListFile())) << "a site saved elsewhere is not the book's";
  const std::string inside = book + "/loopback.ftp";
  ASSERT_TRUE(app_.Document()->SaveTo(inside));
  const std::string list = ReadWhole(SiteBookListFile());
  EXPECT_EQ(list.rfind(inside + "\t" + Address("/pub"), 0), 0u) << list;
  EXPECT_NE(list.find("{11E633E0-8FA8-11CE-A78E-0000C08EBD97}\r\n"), std::string::npos) << list;
}

}  // namespace
