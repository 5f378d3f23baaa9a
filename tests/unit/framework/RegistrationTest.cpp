// The registration of the two programs: the class keys other programs read, the desktop's
// entry, file type and default handlers, and their removal that leaves the other program's
// registration as it was.

#include "framework/registration/ClassRegistration.h"
#include "framework/registration/DesktopRegistration.h"
#include "framework/registration/ProgramRegistration.h"

#include "framework/settings/SettingsKey.h"
#include "tests/support/FileBytes.h"
#include "tests/unit/framework/TempSettings.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

namespace {

using Root = CSettingsKey::Root;

// The "<missing>" marker keeps an absent key apart from one whose unnamed value is empty. The key
// is checked before it is read because reading a value creates the key it is read from, as
// SettingsKeyTest shows.
std::string DefaultAt(Root root, const std::string& path) {
  CSettingsKey key(root, path);
  return key.KeyExists("") ? key.GetDefault() : std::string("<missing>");
}

// The key is opened at the root with an empty base path, so the path is looked up from the root
// and the key asked about is never itself opened.
bool KeyThere(Root root, const std::string& path) {
  return CSettingsKey(root, std::string()).KeyExists(path);
}

// Each test gets its own settings and its own data and config folders below home_, and both
// program identities. Nothing needs to be installed under /opt/velmora, because the paths are
// compared as text.
class RegistrationTest : public ::testing::Test {
 protected:
  RegistrationTest()
      : ftp_(FtpProgramIdentity("/opt/velmora/bin/ftp")),
        finger_(FingerProgramIdentity("/opt/velmora/bin/finger")) {
    paths_.dataHome = home_.filePath("data").toStdString();
    paths_.configHome = home_.filePath("config").toStdString();
    // RegisterProgram and UnregisterProgram are given no folders, yet the tests look for their
    // files under paths_. The environment must therefore name the same two folders as paths_, and
    // must do so before a test body runs.
    setenv("XDG_DATA_HOME", paths_.dataHome.c_str(), 1);
    setenv("XDG_CONFIG_HOME", paths_.configHome.c_str(), 1);
  }
  // The body of a destructor runs before the members are destroyed, so the files are writable
  // again by the time QTemporaryDir removes the tree in home_.
  ~RegistrationTest() override {
    // The desktop's cache tools leave read-only files behind.
    QProcess::execute("chmod", {"-R", "u+w", home_.path()});
    // Later tests in the same process must not inherit paths to folders that are about to
    // disappear.
    unsetenv("XDG_DATA_HOME");
    unsetenv("XDG_CONFIG_HOME");
  }

  // What the desktop says a file of this name is, asked the way a file manager asks.
  std::string DesktopTypeOf(const std::string& fileName) {
    const QString xdgMime = QStandardPaths::findExecutable("xdg-mime");
    // The marker text lets the caller skip its checks instead of failing on a machine without the
    // tools. gio is needed too, because xdg-mime passes the question on to it under the desktop
    // set below.
    if (xdgMime.isEmpty() || QStandardPaths::findExecutable("gio").isEmpty()) return "<no tools>";
    const QString file = home_.filePath(QString::fromStdString(fileName));
    // The file has to exist to be queried. Its content is ordinary text, so only the ending of the
    // name can lead to a site type.
    WriteWhole(file.toStdString(), "site\n");
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // xdg-mime picks its way of asking by the desktop it believes it runs on. A fixed value makes
    // the answer independent of the session the tests run in.
    environment.insert("XDG_CURRENT_DESKTOP", "GNOME");
    process.setProcessEnvironment(environment);
    process.start(xdgMime, {"query", "filetype", file});
    process.waitForFinished(20000);
    return process.readAllStandardOutput().trimmed().toStdString();
  }

  TempSettings settings_;
  QTemporaryDir home_;
  DesktopPaths paths_;
  ProgramIdentity ftp_;
  ProgramIdentity finger_;
};

// Both calls come before the first check, so the expectations describe their joint result and not
// which call writes which key. In the open command the program path is quoted and %1 is not, while
// LocalServer32 holds the bare path.
TEST_F(RegistrationTest, WritesTheClassKeysOtherProgramsRead) {
  RegisterShell(ftp_);
  RegisterServer(ftp_);
  EXPECT_EQ(DefaultAt(Root::Classes, "VelmoraFTP"), "FTP Site");
  EXPECT_EQ(DefaultAt(Root::Classes, "VelmoraFTP\\shell\\open"), "&Browse");
  EXPECT_EQ(DefaultAt(Root::Classes, "VelmoraFTP\\shell\\open\\command"),
            "\"/opt/velmora/bin/ftp\" -file %1");
  // The ending only names the class. Opening a site goes from .FTP to VelmoraFTP and from there to
  // shell\open\command, so these texts have to agree.
  EXPECT_EQ(DefaultAt(Root::Classes, ".FTP"), "VelmoraFTP");
  const std::string clsid = "CLSID\\{11E633E0-8FA8-11CE-A78E-0000C08EBD97}";
  EXPECT_EQ(DefaultAt(Root::Classes, clsid + "\\LocalServer32"), "/opt/velmora/bin/ftp");
  EXPECT_EQ(DefaultAt(Root::Classes, clsid + "\\Verb\\0"), "&Browse,0,2");
  EXPECT_EQ(DefaultAt(Root::Classes, clsid + "\\ProgID"), "VelmoraFTP");
  EXPECT_EQ(DefaultAt(Root::Classes, "VelmoraFTP\\protocol\\StdFileEditing\\server"),
            "/opt/velmora/bin/ftp");
}

// Both programs are registered with the same kinds of entries, then removed one after the other.
// After the first removal each kind is checked for what went and what stayed, and after the second
// the whole suite tree must be gone.
TEST_F(RegistrationTest, UnregisteringOneProgramLeavesTheOther) {
  for (const ProgramIdentity* program : {&ftp_, &finger_}) {
    RegisterProgram(*program, true);
    // These three lines add entries by hand on top of what RegisterProgram wrote, so that removal
    // also meets a program's own settings, its class entry and a numbered scheme such as
    // VelmoraFTP0.
    CSettingsKey(Root::CurrentUser, CSettingsKey::SuitePath() + program->title).SetDword("Seen", 1);
    CSettingsKey(Root::Machine, CSettingsKey::kClsid).SetString(program->classId, program->programId);
    CSettingsKey(Root::Machine, CSettingsKey::kSchemes, std::string()).CreateKey(program->programId + "0");
  }
  // This scheme has the program's name but no digit after it. It must outlive the removal of the
  // FTP program, which may delete only the numbered form.
  CSettingsKey(Root::Machine, CSettingsKey::kSchemes, std::string()).CreateKey("VelmoraFTP");
  // Each URL type holds a "0" followed by the class identifier of its program, so the two values
  // differ in both name and owner.
  CSettingsKey(Root::Machine, CSettingsKey::kUrlTypes).SetString("ftp", "0" + ftp_.classId);
  CSettingsKey(Root::Machine, CSettingsKey::kUrlTypes).SetString("finger", "0" + finger_.classId);

  UnregisterProgram(ftp_);
  EXPECT_FALSE(KeyThere(Root::Classes, "VelmoraFTP"));
  EXPECT_FALSE(KeyThere(Root::Classes, ".FTP"));
  EXPECT_TRUE(KeyThere(Root::Classes, "VelmoraFinger"));
  EXPECT_TRUE(KeyThere(Root::Classes, "CLSID\\" + finger_.classId));
  EXPECT_FALSE(KeyThere(Root::CurrentUser, CSettingsKey::SuitePath() + "FTP"));
  EXPECT_TRUE(KeyThere(Root::CurrentUser, CSettingsKey::SuitePath() + "Finger"));
  CSettingsKey schemes(Root::Machine, CSettingsKey::kSchemes);
  EXPECT_FALSE(schemes.KeyExists("VelmoraFTP0"));
  EXPECT_TRUE(schemes.KeyExists("VelmoraFTP")) << "a name without a number is not ours to delete";
  EXPECT_TRUE(schemes.KeyExists("VelmoraFinger0"));
  CSettingsKey urlTypes(Root::Machine, CSettingsKey::kUrlTypes);
  EXPECT_FALSE(urlTypes.ValueExists("ftp"));
  EXPECT_TRUE(urlTypes.ValueExists("finger"));
  EXPECT_TRUE(CSettingsKey(Root::Machine, CSettingsKey::kClsid).ValueExists(finger_.classId));

  EXPECT_FALSE(QFile::exists(QString::fromStdString(paths_.dataHome + "/applications/velmora-ftp.desktop")));
  EXPECT_TRUE(QFile::exists(QString::fromStdString(paths_.dataHome + "/applications/velmora-finger.desktop")));
  // Both programs share this one list, so removal has to edit it and not delete it: no line may
  // still name the FTP entry, while the finger scheme keeps its handler.
  const std::string list = ReadWhole(paths_.configHome + "/mimeapps.list");
  EXPECT_EQ(list.find("velmora-ftp.desktop"), std::string::npos) << list;
  EXPECT_NE(list.find("x-scheme-handler/finger=velmora-finger.desktop"), std::string::npos) << list;

  // A value in the shared General key belongs to neither program. It shows that the last removal
  // clears the whole tree and not just keys named after a program.
  CSettingsKey(Root::CurrentUser, CSettingsKey::kGeneral).SetDword("Wizard", 1);
  UnregisterProgram(finger_);
  EXPECT_FALSE(KeyThere(Root::CurrentUser, "SOFTWARE\\Velmora"))
      << "the last program takes the suite along, shared values and all";
  // The unnumbered VelmoraFTP scheme created above also lies below this key, so it goes now
  // although the first removal spared it.
  EXPECT_FALSE(KeyThere(Root::Machine, "SOFTWARE\\Velmora"));
}

TEST_F(RegistrationTest, TheDesktopKnowsTheEntriesAndTheSiteTypes) {
  RegisterProgram(ftp_, true);
  RegisterProgram(finger_, true);
  const QString validate = QStandardPaths::findExecutable("desktop-file-validate");
  // The validator is optional: without it only this block is left out, and the type checks below
  // still run.
  if (!validate.isEmpty()) {
    for (const char* entry : {"velmora-ftp.desktop", "velmora-finger.desktop"}) {
      QProcess process;
      // With both channels merged, the failure message shows the validator's complaints whichever
      // stream they were written to.
      process.setProcessChannelMode(QProcess::MergedChannels);
      process.start(validate, {QString::fromStdString(paths_.dataHome + "/applications/" + entry)});
      ASSERT_TRUE(process.waitForFinished(20000));
      EXPECT_EQ(process.exitCode(), 0) << entry << ": " << process.readAll().toStdString();
    }
  }
  const std::string ftpType = DesktopTypeOf("x.ftp");
  if (ftpType == "<no tools>") GTEST_SKIP() << "xdg-mime or gio is missing";
  EXPECT_EQ(ftpType, "application/x-velmora-ftp-site");
  // The upper-case name must give the same type as x.ftp, so the registered pattern has to match
  // without regard to case.
  EXPECT_EQ(DesktopTypeOf("X.FTP"), "application/x-velmora-ftp-site");
  EXPECT_EQ(DesktopTypeOf("x.fgr"), "application/x-velmora-finger-site");
}

// A handler the user chose for ftp must stay when RegisterDesktop is called with its third
// argument false, and is replaced only when that argument is true. The program's own site type is
// entered either way.
TEST_F(RegistrationTest, AChosenDefaultForTheSchemeSurvivesEveryStart) {
  // The config folder is only a path until now, and the list cannot be written before the folder
  // exists.
  QDir().mkpath(QString::fromStdString(paths_.configHome));
  WriteWhole(paths_.configHome + "/mimeapps.list",
             "[Added Associations]\ntext/plain=gedit.desktop;\n\n[Default Applications]\n"
             "x-scheme-handler/ftp=filezilla-like.desktop\n");
  const auto first = RegisterDesktop(ftp_, paths_, false, true);
  EXPECT_TRUE(first.changed);
  std::string list = ReadWhole(paths_.configHome + "/mimeapps.list");
  EXPECT_NE(list.find("x-scheme-handler/ftp=filezilla-like.desktop"), std::string::npos) << list;
  EXPECT_NE(list.find("application/x-velmora-ftp-site=velmora-ftp.desktop"), std::string::npos);
  EXPECT_NE(list.find("text/plain=gedit.desktop;"), std::string::npos) << "other lines stay";
  // A second call with the same arguments must find everything in place and report no change. This
  // is what makes it possible to register at every start without touching the files again.
  EXPECT_FALSE(RegisterDesktop(ftp_, paths_, false, true).changed) << "nothing rewritten";

  RegisterDesktop(ftp_, paths_, true, true);
  list = ReadWhole(paths_.configHome + "/mimeapps.list");
  EXPECT_NE(list.find("x-scheme-handler/ftp=velmora-ftp.desktop"), std::string::npos) << list;
}

// The sftp handler does not follow the takeScheme flag: the program becomes the handler with the
// flag false on an empty list, and leaves another client in place with the flag true.
TEST_F(RegistrationTest, TheSftpSchemeIsTakenOnlyWhereNothingHandlesIt) {
  struct Case {
    const char* before;
    bool takeScheme;
    const char* handler;
  };
  const Case cases[] = {
      {"", false, "velmora-ftp.desktop"},
      {"[Default Applications]\nx-scheme-handler/sftp=other-client.desktop\n", true, "other-client.desktop"},
  };
  // Both cases run in one fixture. The list is written afresh each time, but the desktop entry
  // from the first case is still there when the second begins.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.before);
    QDir().mkpath(QString::fromStdString(paths_.configHome));
    WriteWhole(paths_.configHome + "/mimeapps.list", c.before);
    RegisterDesktop(ftp_, paths_, c.takeScheme, true);
    const std::string list = ReadWhole(paths_.configHome + "/mimeapps.list");
    EXPECT_NE(list.find(std::string("x-scheme-handler/sftp=") + c.handler), std::string::npos) << list;
    const std::string entry = ReadWhole(paths_.dataHome + "/applications/velmora-ftp.desktop");
    // The entry offers sftp in both cases, even where another client stays the default, so the
    // user can still pick this program for it.
    EXPECT_NE(entry.find("x-scheme-handler/sftp;"), std::string::npos) << entry;
  }
}

}  // namespace
