/*
 * Runs a program's startup against a throwaway settings store and home folder: the command line is
 * parsed, missing defaults are filled in, and the switches decide how the program runs. The
 * fixture points HOME and the XDG variables at a temporary folder, and the tests read the results
 * back through settings keys. TestApp records what the base class calls on it. Settings,
 * environment and current folder are shared by the whole process, so tests that change them also
 * put them back. Startup comes before the choice of run mode, which relies on the parsed switches.
 */
#include "framework/app/BaseApp.h"
#include "framework/app/UserDefaults.h"
#include "framework/settings/SettingsKey.h"
#include "framework/text/ResText.h"
#include "tests/support/FileBytes.h"
#include "tests/unit/framework/TempSettings.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

namespace {

using Root = CSettingsKey::Root;

// Records messages instead of showing them, so that a test can count them and compare text,
// caption and icon.
struct RecordingPrompter : CAppPrompter {
  void ShowMessage(const std::string& text, const std::string& caption, Icon icon) override {
    messages.push_back({text, caption, icon});
  }
  struct Message {
    std::string text, caption;
    Icon icon;
  };
  std::vector<Message> messages;
};

class TestApp : public CBaseApp {
 public:
  // The constructor body runs after the members are built, so the base class receives a pointer to
  // a finished prompter that belongs to the same object.
  TestApp() : CBaseApp("FTP") { SetPrompter(&prompter); }
  // Returning true lets StartApplication succeed without any window.
  bool StartProgram() override { return true; }
  void OnUnknownSwitch(const std::string& word) override { unknown.push_back(word); }
  void RegisterServer(const std::string& name) override { calls.push_back("register " + name); }
  void UnregisterServer() override { calls.push_back("unregister"); }

  RecordingPrompter prompter;
  std::vector<std::string> unknown;
  std::vector<std::string> calls;
};

// A home of its own for each test: XDG folders, download folder and settings store.
class StartupTest : public testing::Test {
 protected:
  // Members are built before this body runs, so the temporary folder exists by the time its path
  // goes into HOME.
  StartupTest() {
    if (const char* home = std::getenv("HOME")) oldHome_ = home;
    home_ = homeDir_.path().toStdString();
    setenv("HOME", home_.c_str(), 1);
    setenv("XDG_DATA_HOME", (home_ + "/data").c_str(), 1);
    setenv("XDG_CONFIG_HOME", (home_ + "/config").c_str(), 1);
  }
  // The environment belongs to the process, so later tests would otherwise look for their folders
  // in one that has been deleted.
  ~StartupTest() override {
    setenv("HOME", oldHome_.c_str(), 1);
    unsetenv("XDG_DATA_HOME");
    unsetenv("XDG_CONFIG_HOME");
  }
  // Opens a fresh key on each call, so the value comes from the store and not from a key object
  // that the test still holds.
  std::string General(const char* name) {
    return CSettingsKey(Root::CurrentUser, CSettingsKey::kGeneral).GetString(name);
  }

  // Declared first and so destroyed last: the folder is removed after the settings and the sound
  // registry are gone.
  QTemporaryDir homeDir_;
  std::string oldHome_;
  std::string home_;
  TempSettings settings_;
  CStoreSoundEventRegistry sounds_;
};

// Switches count up to the first word that is not one, and that word is the argument; whatever
// follows it is ignored. Switch names match in any case. After -- even a word with a leading dash
// is the argument.
TEST(CommandLineTest, SwitchesAndTheOneArgument) {
  struct Case {
    const char* label;
    std::vector<std::string> argv;
    std::string argument;
    // A path from the root opens as a file even if nothing exists there, and the file switch
    // forces it for any name. An address does not, nor does a relative name that is not found,
    // such as -odd-name.ftp.
    bool openAsFile, registerFlag, unregisterFlag;
    // Unknown switches are passed on without their dash and with anything after a colon intact, so
    // -MapFile:req1 arrives as MapFile:req1 and a lone dash as an empty word. The embedding switch
    // is swallowed without being reported.
    std::vector<std::string> unknown;
  } cases[] = {
      {"unknown switch then a path with a space", {"-x", "/home/u/My Files/a.ftp"},
       "/home/u/My Files/a.ftp", true, false, false, {"x"}},
      {"an address is no file", {"ftp://ftp.example.org/pub"}, "ftp://ftp.example.org/pub",
       false, false, false, {}},
      {"a switch after the argument is part of nothing",
       {"ftp://host/", "-register", "more"}, "ftp://host/", false, false, false, {}},
      {"file switch", {"-FILE", "no-such-site.ftp"}, "no-such-site.ftp", true, false, false, {}},
      {"register without argument", {"-Register"}, "", false, true, false, {}},
      {"unregister and a program's own switch", {"-unregister", "-MapFile:req1"}, "", false,
       false, true, {"MapFile:req1"}},
      {"the ignored switch", {"-embedding", "x@y"}, "x@y", false, false, false, {}},
      {"-- ends the switches", {"--", "-odd-name.ftp"}, "-odd-name.ftp", false, false, false,
       {}},
      {"a lone dash is an empty switch word", {"-", "a"}, "a", false, false, false, {""}},
      {"nothing", {}, "", false, false, false, {}},
      {"quotes are part of the name", {"'/srv/x y'"}, "'/srv/x y'", false, false, false, {}},
      {"windows drive letters mean nothing", {"C:\\My Files\\a.ftp"}, "C:\\My Files\\a.ftp",
       false, false, false, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    std::vector<std::string> unknown;
    const CommandLine line =
        ParseCommandLine(c.argv, [&](const std::string& w) { unknown.push_back(w); });
    EXPECT_EQ(line.argument, c.argument);
    EXPECT_EQ(line.openAsFile, c.openAsFile);
    EXPECT_EQ(line.registerServer, c.registerFlag);
    EXPECT_EQ(line.unregisterServer, c.unregisterFlag);
    EXPECT_EQ(unknown, c.unknown);
  }
}

// A relative name is looked up in the current folder, so the same kind of name gives a different
// answer depending on whether the file is there.
TEST(CommandLineTest, AnExistingRelativePathOpensAsFile) {
  QTemporaryDir dir;
  QFile file(dir.filePath("site.ftp"));
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.close();
  // The current folder is shared by the whole process, so it is remembered here and set back
  // before the temporary folder is removed.
  const QString before = QDir::currentPath();
  ASSERT_TRUE(QDir::setCurrent(dir.path()));
  // No switch is passed, so no callback is needed.
  EXPECT_TRUE(ParseCommandLine({"site.ftp"}, nullptr).openAsFile);
  EXPECT_FALSE(ParseCommandLine({"other.ftp"}, nullptr).openAsFile);
  QDir::setCurrent(before);
}

// The login is put in lower case and the first label of the host is dropped if a domain remains:
// ws7.example.org gives example.org, while standalone has no dot and stays whole. Without a host
// the login stands alone, and without a login the address is empty.
TEST(UserDefaultsTest, EmailAddressFromLoginAndHost) {
  struct Case {
    const char* login;
    const char* host;
    const char* address;
  } cases[] = {
      {"Jane", "ws7.example.org", "jane@example.org"},
      {"jane", "standalone", "jane@standalone"},
      {"jane", "", "jane"},  // the host did not resolve
      {"", "ws7.example.org", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(DefaultEmailAddress(c.login, c.host), c.address) << c.host;
}

// Startup defaults are applied twice: first to an empty store, then to one the user has changed,
// where just the gaps may be filled.
TEST_F(StartupTest, DefaultsFillTheGapsAndLeaveWhatExists) {
  ApplyUserDefaults(sounds_);
  // The suite's own folder below the data folder, not the user's home.
  const std::string home = home_ + "/data/velmora";
  EXPECT_EQ(General("HomePath"), home);
  EXPECT_EQ(General("ExtensionPath"), home + "/extensions");
  EXPECT_EQ(General("CommonPath"), home + "/common");
  EXPECT_EQ(General("DownloadPath"), home_ + "/Downloads/Velmora");
  for (const std::string& folder :
       {home, home + "/extensions/sounds", home + "/common", home_ + "/Downloads/Velmora"}) {
    EXPECT_TRUE(QDir(QString::fromStdString(folder)).exists()) << folder;
  }
  CSettingsKey general(Root::CurrentUser, CSettingsKey::kGeneral);
  EXPECT_EQ(general.GetDword("ScanFiles"), 1u);
  EXPECT_EQ(general.GetDword("AutoLaunchDownload"), 0u);
  // The zero must really be stored; reading 0 above does not show that the value exists.
  EXPECT_TRUE(general.ValueExists("AutoLaunchDownload"));
  EXPECT_FALSE(general.ValueExists("SwissCheese"));
  CSettingsKey program(Root::CurrentUser);
  program.ChangeKey("Settings");
  EXPECT_EQ(program.GetDword("Wizard"), 1u);
  // Login and host differ between machines, so the expected address is computed with the same
  // functions.
  const std::string email = DefaultEmailAddress(CurrentLoginName(), OfficialHostName());
  EXPECT_EQ(General("EmailAddress"), email);

  // What the user changed stays; an empty address is filled again.
  general.SetDword("ScanFiles", 0);
  // For the address, empty counts as missing, unlike the other values changed here, which stay
  // because they exist.
  general.SetString("EmailAddress", "");
  general.SetString("DownloadPath", home_ + "/mine");
  general.SetString("ConfirmFileOverwrite", "text");  // exists, whatever its type
  program.SetDword("Wizard", 0);
  ApplyUserDefaults(sounds_);
  EXPECT_EQ(general.GetDword("ScanFiles"), 0u);
  EXPECT_EQ(General("EmailAddress"), email);
  EXPECT_EQ(General("DownloadPath"), home_ + "/mine");
  // The stored path is kept, and the folder it names is created all the same.
  EXPECT_TRUE(QDir(QString::fromStdString(home_ + "/mine")).exists());
  EXPECT_EQ(General("ConfirmFileOverwrite"), "text");
  EXPECT_EQ(program.GetDword("Wizard"), 0u);
}

// Two programs of the suite starting at the same moment both write their defaults; neither
// may fail or leave a value half set.
TEST_F(StartupTest, TwoProgramsStartingAtOnceBothFindEveryDefault) {
  // Both children inherit the fixture's environment and settings file, so they fill the same empty
  // store at the same time.
  std::vector<pid_t> children;
  for (int program = 0; program < 2; ++program) {
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      CStoreSoundEventRegistry sounds;
      ApplyUserDefaults(sounds);
      CSettingsKey general(Root::CurrentUser, CSettingsKey::kGeneral);
      // The result travels as the exit code, since a failed expectation in the child would not
      // reach the parent. Using _exit skips the destructors, which would otherwise delete the
      // temporary folder while the parent and the other child still need it.
      _exit(general.ValueExists("TipOfTheDay") && !general.GetString("HomePath").empty() ? 0 : 1);
    }
    children.push_back(pid);
  }
  for (pid_t pid : children) {
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    // A child ended by a signal has no exit code of its own, so a normal exit is checked first.
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  }
  EXPECT_EQ(General("HomePath"), home_ + "/data/velmora");
  EXPECT_EQ(CSettingsKey(Root::CurrentUser, CSettingsKey::kGeneral).GetDword("ScanFiles"), 1u);
  std::string name;
  // General must hold values alone: any subkey found here would be something the two writers left
  // behind.
  EXPECT_FALSE(CSettingsKey(Root::CurrentUser, CSettingsKey::kGeneral).EnumKey(0, name));
}

TEST_F(StartupTest, DownloadsGoBelowTheUsersDownloadFolder) {
  // Writing the file does not create its folder, so the folder comes first.
  QDir(QString::fromStdString(home_)).mkpath("config");
  // The stream is a temporary that closes at the end of the statement, so the line is on disk
  // before the defaults are applied. $HOME in it has to be expanded to the fixture's home.
  std::ofstream(home_ + "/config/user-dirs.dirs") << "XDG_DOWNLOAD_DIR=\"$HOME/Incoming\"\n";
  ApplyUserDefaults(sounds_);
  EXPECT_EQ(General("DownloadPath"), home_ + "/Incoming/Velmora");
}

// The first pass creates the label and an empty current file for each checked event. The second
// must leave a file the user has assigned since then.
TEST_F(StartupTest, SoundEventsAreRecordedAndAssignedFilesSurvive) {
  ApplyUserDefaults(sounds_);
  const std::string suite = LoadResText(2);
  CSettingsKey label(Root::CurrentUser, "AppEvents\\EventLabels\\" + suite + "TransferFailed");
  EXPECT_EQ(label.GetDefault(), LoadResText(15));
  CSettingsKey current(Root::CurrentUser, SoundEventKey("DownloadComplete") + "\\.current");
  EXPECT_EQ(current.GetDefault(), "");
  current.SetDefault("/usr/share/sounds/done.oga");
  ApplyUserDefaults(sounds_);
  EXPECT_EQ(current.GetDefault(), "/usr/share/sounds/done.oga");
}

TEST_F(StartupTest, ABareDefaultSoundFileComesFromTheSoundFolder) {
  // The defaults come first because they store ExtensionPath, from which the full name of the
  // sound file is built.
  ApplyUserDefaults(sounds_);
  sounds_.RegisterSoundEvent("Chime", "Chime", "chime.oga");
  CSettingsKey key(Root::CurrentUser, SoundEventKey("Chime") + "\\.default");
  EXPECT_EQ(key.GetDefault(), General("ExtensionPath") + "/sounds/chime.oga");
}

TEST_F(StartupTest, StartApplicationParsesTheArgumentsAndHandsOnUnknownSwitches) {
  TestApp app;
  ASSERT_TRUE(app.StartApplication({"-MapFile:abc", "/srv/site.ftp", "-register"}));
  EXPECT_EQ(app.unknown, (std::vector<std::string>{"MapFile:abc"}));
  EXPECT_EQ(app.Argument(), "/srv/site.ftp");
  EXPECT_TRUE(app.OpenAsFile());
  // The register switch stands after the argument and so has no effect.
  EXPECT_FALSE(app.Arguments().registerServer);
  EXPECT_TRUE(app.prompter.messages.empty());
}

// The layout is dropped while the application starts, and the rest of the program's settings stay.
// The registration itself waits for ChooseRunMode.
TEST_F(StartupTest, TheRegisterSwitchDropsTheSavedToolbarLayout) {
  TestApp app;  // first: it names the program key
  CSettingsKey program(Root::CurrentUser);
  program.CreateKey("Toolbars\\Bar0");
  program.SetBinary("State", "layout");
  // Goes back to the program key, so that Settings is created beside Toolbars and not below Bar0.
  program.ChangeKey("\\");
  program.CreateKey("Settings");
  program.ChangeKey("\\");
  ASSERT_TRUE(app.StartApplication({"-register"}));
  EXPECT_FALSE(program.KeyExists("Toolbars"));
  EXPECT_TRUE(program.KeyExists("Settings"));
  app.ChooseRunMode("FTP Site");
  EXPECT_EQ(app.calls, (std::vector<std::string>{"register FTP Site"}));
  EXPECT_TRUE(app.NoMainWindow());
  EXPECT_EQ(app.RunProgram(), 0);  // registering is all it does
}

// A plain start registers the server too; the register switch differs in that it also leaves out
// the main window. Unregistering replaces the registration.
TEST_F(StartupTest, RunModeFollowsTheSwitches) {
  struct Case {
    std::vector<std::string> argv;
    std::vector<std::string> calls;
    bool noMainWindow;
  } cases[] = {
      {{}, {"register Site"}, false},
      {{"-register"}, {"register Site"}, true},
      {{"-unregister"}, {"unregister"}, true},
  };
  for (const auto& c : cases) {
    // A new app for each case keeps the recorded calls and the run mode of one case out of the
    // next.
    TestApp app;
    ASSERT_TRUE(app.StartApplication(c.argv));
    app.ChooseRunMode("Site");
    EXPECT_EQ(app.calls, c.calls);
    EXPECT_EQ(app.NoMainWindow(), c.noMainWindow);
  }
}

TEST_F(StartupTest, ABrokenSettingsFileIsReportedOnceAndTheProgramRunsOnDefaults) {
  // The settings path is filled with 2048 bytes that are not a settings file.
  const std::string garbage(2048, '\x7f');
  WriteWhole(settings_.Path(), garbage);
  // The fixture has already set up its store, so it must be reopened to meet the damaged file.
  platform::ReopenDefaultSettingsStore();
  TestApp app;
  ASSERT_TRUE(app.StartApplication({}));
  ASSERT_EQ(app.prompter.messages.size(), 1u);
  // The message names the file, so the user can find it.
  EXPECT_NE(app.prompter.messages[0].text.find(settings_.Path()), std::string::npos);
  EXPECT_EQ(General("HomePath"), home_ + "/data/velmora");
  // The damaged file must stay byte for byte as it was, even though defaults were applied and can
  // be read.
  EXPECT_EQ(ReadWhole(settings_.Path()), garbage);
}

TEST_F(StartupTest, NoMainWindowIsReportedWithTheProgramsTitle) {
  TestApp app;
  EXPECT_TRUE(app.ReportNoMainWindow());
  ASSERT_EQ(app.prompter.messages.size(), 1u);
  EXPECT_EQ(app.prompter.messages[0].text, LoadResText(93));
  EXPECT_EQ(app.prompter.messages[0].caption, "FTP");
  EXPECT_EQ(app.prompter.messages[0].icon, CAppPrompter::Icon::kStop);
}

// Section and value names match in any case, and the given default is returned both for a missing
// value and for one of another type. The last lines read the number through a plain settings key,
// which shows that a section is a subkey of the program key.
TEST_F(StartupTest, ProfileValuesLiveInSectionsOfTheProgramKey) {
  TestApp app;
  EXPECT_EQ(app.GetProfileInt("Settings", "TipCount", 7), 7u);
  EXPECT_TRUE(app.WriteProfileInt("Settings", "TipCount", 3));
  EXPECT_EQ(app.GetProfileInt("settings", "tipcount", 7), 3u);
  EXPECT_TRUE(app.WriteProfileString("Recent File List", "File1", "/a.ftp"));
  EXPECT_EQ(app.GetProfileString("Recent File List", "File1", ""), "/a.ftp");
  EXPECT_EQ(app.GetProfileInt("Recent File List", "File1", 9), 9u);  // text is no number
  CSettingsKey program(Root::CurrentUser);
  EXPECT_EQ(program.BasePath(), CSettingsKey::SuitePath() + "FTP");
  program.ChangeKey("Settings");
  EXPECT_EQ(program.GetDword("TipCount"), 3u);
}

// With main resource 128, the id 128 + 0x20000 asks for the program's own topic and becomes kind
// 11 with id 0, unless it comes from a popup. Other requests of kind 1 are answered for ids such
// as 0x10000 + 57600 up to 0x1FFFF, as kind 8 with the id unchanged; 0x20000 and 42 give nothing.
// Kind 3 turns into 11, while 11 and 8 pass through as they are.
TEST(HelpLookupTest, RequestsAreTranslatedForTheHelpEngine) {
  class App : public CBaseApp {
   public:
    App() : CBaseApp("FTP") { SetMainResourceId(128); }
    bool StartProgram() override { return true; }
  } app;
  struct Case {
    std::uint32_t id;
    int kind;
    bool popup;
    // An empty optional means that the help engine is not to be asked at all.
    std::optional<std::pair<int, std::uint32_t>> result;
  } cases[] = {
      {128 + 0x20000, 1, false, std::pair{11, 0u}},
      {128 + 0x20000, 1, true, std::nullopt},
      {0x10000 + 57600, 1, false, std::pair{8, 0x10000u + 57600}},
      {0x1FFFF, 1, false, std::pair{8, 0x1FFFFu}},
      {0x20000, 1, false, std::nullopt},
      {42, 1, false, std::nullopt},
      {5, 3, false, std::pair{11, 5u}},
      {5, 11, false, std::pair{11, 5u}},
      {6, 8, false, std::pair{8, 6u}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.id << " kind " << c.kind);
    const auto request = app.HelpLookup(c.id, c.kind, c.popup);
    // Compared before the fields, so that an unexpected answer ends the test before an empty
    // expected result is read.
    ASSERT_EQ(request.has_value(), c.result.has_value());
    if (request) {
      EXPECT_EQ(request->kind, c.result->first);
      EXPECT_EQ(request->id, c.result->second);
    }
  }
}

}  // namespace
