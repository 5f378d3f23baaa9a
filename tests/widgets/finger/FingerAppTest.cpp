// Starting the finger program: first-start settings, a command-line address or site file,
// and an address that names no site.
#include "finger/app/FingerApp.h"
#include "finger/output/ScrollWnd.h"
#include "finger/output/UserFollower.h"
#include "finger/site/FingerSiteFile.h"
#include "finger/window/MainFrame.h"
#include "framework/settings/SettingsKey.h"
#include "tests/fixtures/finger/RealFingerd.h"
#include "tests/support/FileBytes.h"
#include "tests/support/LoopHelpers.h"
#include "tests/unit/framework/TempSettings.h"

#include <QTemporaryDir>

#include <gmock/gmock.h>
#include <gtest/gtest.h>


namespace finger {
namespace {

using ::testing::ElementsAre;
using testing_support::RunLoopUntil;

// Takes the place of the message box, so a refused start does not wait for a user. Both vectors
// grow in the same call, so entry i of each belongs to the same message. The second text is
// dropped.
class RecordingAppPrompter : public CAppPrompter {
 public:
  void ShowMessage(const std::string& text, const std::string&, Icon icon) override {
    messages.push_back(text);
    icons.push_back(icon);
  }
  std::vector<std::string> messages;
  std::vector<Icon> icons;
};

// Every start refreshes the program's desktop registration: it goes into a private home.
class PrivateHome {
 public:
  PrivateHome() {
    // The variable holds for the whole process and has to be set before a program starts. Only the
    // path is named here; the "data" directory itself is not created.
    setenv("XDG_DATA_HOME", dir_.filePath("data").toUtf8().constData(), 1);
  }
  ~PrivateHome() { unsetenv("XDG_DATA_HOME"); }
  std::string DataHome() const { return dir_.filePath("data").toStdString(); }

 private:
  QTemporaryDir dir_;
};

class FingerAppTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // No tip: the tests look at what the command line did.
    CSettingsKey(CSettingsKey::Root::CurrentUser, CSettingsKey::kGeneral).SetDword("TipOfTheDay", 0);
    app_.SetPrompter(&prompter_);
  }
  bool Start(std::vector<std::string> arguments) {
    // StartProgram runs only after StartApplication has accepted the arguments, so false can come
    // from either step.
    return app_.StartApplication(arguments) && app_.StartProgram();
  }
  uint32_t SiteListSize() {
    // The key is opened anew on each call, so the tests see what is stored and not a value the
    // program holds.
    CSettingsKey settings(CSettingsKey::Root::CurrentUser);
    settings.ChangeKey("Settings");
    return settings.GetDword("Site List Size");
  }

  // Members are built in this order, so the private home and the temporary settings are in place
  // before the program object exists.
  PrivateHome home_;
  TempSettings settings_;
  CFingerApp app_;
  RecordingAppPrompter prompter_;
};

TEST_F(FingerAppTest, FirstStartWritesTheSiteListSizeAndKeepsAStoredOne) {
  ASSERT_TRUE(Start({}));
  EXPECT_EQ(SiteListSize(), 10u);
  ASSERT_NE(app_.Frame(), nullptr);
  EXPECT_TRUE(app_.Frame()->isVisible());
  EXPECT_FALSE(app_.Frame()->Document().IsOpen());
  // Followed users start the registered program.
  EXPECT_EQ(FingerProgramIdentifier(), "{5CEE3E10-8EA7-11CE-9BC0-0000C0ABBFB6}");
}

TEST_F(FingerAppTest, StoredSiteListSizeIsKept) {
  CSettingsKey settings(CSettingsKey::Root::CurrentUser);
  CSettingsKey::SetProgramTitle("Finger");
  settings.ChangeKey("Settings");
  // Stored before Start, because it is the start that writes 10 when no value is there. 25 differs
  // from that default, so an overwrite would show.
  settings.SetDword("Site List Size", 25);
  ASSERT_TRUE(Start({}));
  EXPECT_EQ(SiteListSize(), 25u);
}

TEST_F(FingerAppTest, AddressThatNamesNoSiteIsRefusedWithTheMessage) {
  // In turn: no host at all, a user without a host, a port below 1, and a user name whose %0d%0a
  // decodes to a line break, which would split the one-line request in two.
  for (const std::string bad : {"finger://", "jo@", "host:0", "finger://host/jo%0d%0aroot"}) {
    SCOPED_TRACE(bad);
    // Each address gets its own program and prompter, because ElementsAre wants exactly one
    // message and those of earlier rounds would add up.
    CFingerApp app;
    RecordingAppPrompter prompter;
    app.SetPrompter(&prompter);
    EXPECT_FALSE(app.StartApplication({"--", bad}) && app.StartProgram());
    EXPECT_THAT(prompter.messages, ElementsAre("Unable to initialise with the given data."));
    EXPECT_THAT(prompter.icons, ElementsAre(CAppPrompter::Icon::kExclamation));
  }
}

class FingerAppWithServerTest : public FingerAppTest {
 protected:
  void SetUp() override {
    // GTEST_SKIP returns from SetUp at once, so without a server neither the settings below nor
    // the test body run.
    if (!fingerd_.Running()) GTEST_SKIP() << fingerd_.Problem();
    FingerAppTest::SetUp();
    fingerd_.SetUserAnswer("jo", "Login: jo\n");
  }
  test_servers::RealFingerd fingerd_;
};

TEST_F(FingerAppWithServerTest, CommandLineAddressIsFingeredAtOnce) {
  ASSERT_TRUE(Start({"--", "jo@127.0.0.1:" + std::to_string(fingerd_.Port())}));
  CFingerDoc& doc = app_.Frame()->Document();
  EXPECT_EQ(doc.Site(), (FingerSite{"127.0.0.1", fingerd_.Port(), "jo"}));
  // Query() is null once the answer is complete. The requests and the output lines are looked at
  // only after that; the one-line answer set in SetUp gives the line count of 1.
  ASSERT_TRUE(RunLoopUntil([&] { return doc.Query() == nullptr; }));
  EXPECT_THAT(fingerd_.Requests(), ElementsAre("jo"));
  EXPECT_EQ(app_.Frame()->Output()->Lines().LineCount(), 1u);
}

TEST_F(FingerAppWithServerTest, CommandLineSiteFileIsOpened) {
  QTemporaryDir dir;
  const std::string path = dir.filePath("jo.fgr").toStdString();
  // The server's port is known only at run time, so the site file is written here and not kept as
  // a fixture.
  WriteWhole(path, EncodeSiteFile({"127.0.0.1", fingerd_.Port(), "jo"}));
  ASSERT_TRUE(Start({path}));
  CFingerDoc& doc = app_.Frame()->Document();
  EXPECT_EQ(doc.PathName(), path);
  ASSERT_TRUE(RunLoopUntil([&] { return doc.Query() == nullptr; }));
  EXPECT_THAT(fingerd_.Requests(), ElementsAre("jo"));
}

}  // namespace
}  // namespace finger
