// A text view following words through the handler registry the programs publish.
#include "framework/handlers/HandlerRegistry.h"
#include "framework/settings/SettingsKey.h"
#include "framework/textview/RegistryHandlerLookup.h"
#include "framework/textview/TextView.h"
#include "ftp/app/address/FtpPatterns.h"
#include "tests/unit/address/FakeLauncher.h"
#include "tests/unit/framework/TempSettings.h"
#include "tests/widgets/textview/FakeTextViewPrompter.h"

#include <QTest>

#include <gtest/gtest.h>

namespace framework {
namespace {

constexpr const char* kFtpId = "{6A1F0C10-5E2B-4D7A-9C1E-00000000F701}";

// The view is declared last, so it is destroyed first, while the lookup and the prompter it was
// given still exist.
class RegistryLookupTest : public ::testing::Test {
 protected:
  // The lookup needs two entries: the patterns, which tie a word to the program id, and the
  // LocalServer32 default, which ties that id to the path the tests expect to be started.
  void SetUp() override {
    CPatternSet set;
    ftp::DeclareFtpPatterns(set);
    ASSERT_TRUE(RegisterPatterns(set, "VelmoraFTP", kFtpId, false));
    CSettingsKey server(CSettingsKey::Root::Classes, std::string("CLSID\\") + kFtpId + "\\LocalServer32");
    ASSERT_TRUE(server.SetDefault("/opt/velmora/bin/ftp"));
    view.SetHandlerLookup(&lookup);
    view.SetPrompter(&prompter);
    view.resize(600, 120);
    view.show();
  }
  // Gives the middle of a cell in the first row; it takes no account of scrolling, so it holds
  // only while the view stands at its top left.
  QPoint At(int column) const {
    return {column * view.CellSize().width() + view.CellSize().width() / 2, view.CellSize().height() / 2};
  }

  TempSettings settings;
  FakeLauncher launcher;
  CRegistryHandlerLookup lookup{launcher};
  FakeTextViewPrompter prompter;
  CTextView view;
};

TEST_F(RegistryLookupTest, DoubleClickOnAnFtpHostStartsTheFtpProgram) {
  view.AddLine("mirror at ftp.alpha.beta, see");
  // "mirror at " fills columns 0 to 9, so column 12 is inside the host; the comma after it must
  // not reach the program.
  QTest::mouseDClick(view.viewport(), Qt::LeftButton, Qt::NoModifier, At(12));
  ASSERT_EQ(launcher.starts.size(), 1u);
  EXPECT_EQ(launcher.starts[0].program, "/opt/velmora/bin/ftp");
  EXPECT_EQ(launcher.starts[0].arguments.back(), "ftp.alpha.beta");
}

TEST_F(RegistryLookupTest, AmbiguousAddressOffersBothCommands) {
  view.AddLine("ftp://alpha.beta/pub/file.txt");
  prompter.choose = "Download File";
  QTest::mouseDClick(view.viewport(), Qt::LeftButton, Qt::NoModifier, At(3));
  ASSERT_EQ(prompter.menus.size(), 1u);
  EXPECT_EQ(prompter.menus[0].size(), 2u);
  ASSERT_EQ(launcher.starts.size(), 1u);
  EXPECT_EQ(launcher.starts[0].arguments.back(), "ftp://alpha.beta/pub/file.txt");
}

}  // namespace
}  // namespace framework
