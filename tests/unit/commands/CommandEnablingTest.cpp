/*
 * Runs the command rules over hand-built document states and compares their answers: enabled,
 * checked, removed and the menu text. Small builder functions take a state by value, change a few
 * fields and return it, so that nested calls such as Busy(OpenSite()) spell out a situation. A
 * table of such states feeds one parameterized test for the enabled flag, and the plain tests
 * after it cover the other answers. The rules are asked directly with an id and a state, so no
 * window or router has to be set up.
 */
#include "ftp/app/commands/CommandEnabling.h"
#include "ftp/app/commands/CommandIds.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace ftpcmd;

// The document states the commands depend on, each building on the one before.
FtpCommandState NoSite() { return {}; }
FtpCommandState OpenSite() {
  FtpCommandState s;
  s.siteOpen = true;
  return s;
}
// Connected without ready stands for the time before a listing has arrived; the rows named "before
// the listing" rely on that.
FtpCommandState Connected() {
  FtpCommandState s = OpenSite();
  s.connected = true;
  return s;
}
FtpCommandState ReadyElsewhere() {  // listed, but the tree shows another folder
  FtpCommandState s = Connected();
  s.ready = true;
  return s;
}
// Ready and current together mean that the listing belongs to the folder the tree shows. Retrieve
// and Delete need both, while Refresh is content with ready.
FtpCommandState ReadyHere() {
  FtpCommandState s = ReadyElsewhere();
  s.current = true;
  return s;
}
// Besides the counts this moves the focus to the list. A row that wants the focus elsewhere must
// therefore put TreeFocus or LogFocus around this call, because the outermost builder sets the
// focus last.
FtpCommandState WithFiles(FtpCommandState s, int files, int folders = 0) {
  s.selectedFiles = files;
  s.selectedFolders = folders;
  s.focus = FocusPane::kList;
  return s;
}

// One row of the table. The text in what appears in failure messages and also becomes the test's
// name, so it has to stay distinct even when everything but letters and digits is dropped.
struct EnablingCase {
  const char* what;
  int id;
  FtpCommandState state;
  bool enabled;
};

class EnablingTable : public testing::TestWithParam<EnablingCase> {};

TEST_P(EnablingTable, FollowsTheDocumentState) {
  const EnablingCase& c = GetParam();
  std::optional<CommandUi> ui = EnableCommand(c.id, c.state);
  // An id without a rule yields an empty optional, and the checks below would dereference it, so
  // the test has to stop here.
  ASSERT_TRUE(ui.has_value()) << c.what;
  // A removed command is a different answer from a grey one. Rows with enabled set to false expect
  // the item to stay in the menu, merely disabled.
  EXPECT_FALSE(ui->removed) << c.what;
  EXPECT_EQ(ui->enabled, c.enabled) << c.what;
}

// The list counts in the given state are kept on purpose. That lets a row combine three files
// selected in the list with an empty tree selection and show that Delete follows the focused pane.
FtpCommandState TreeFocus(FtpCommandState s, bool selected, bool parentIsHost = false) {
  s.focus = FocusPane::kTree;
  s.treeItemSelected = selected;
  s.treeParentIsHost = parentIsHost;
  return s;
}
// Leaves the site fields alone, so the log can be tested even without a site: copying log text
// depends on the log's own selection, and a file selected in the list does not help.
FtpCommandState LogFocus(FtpCommandState s, bool selection) {
  s.focus = FocusPane::kLog;
  s.logHasSelection = selection;
  return s;
}
// Independent of connected and ready: Stop is expected to be enabled with a site that is merely
// open, as long as the engine is busy.
FtpCommandState Busy(FtpCommandState s) {
  s.engineBusy = true;
  return s;
}
FtpCommandState Dragging(FtpCommandState s) {
  s.dragInProgress = true;
  return s;
}
FtpCommandState FilesOnClipboard(FtpCommandState s) {
  s.clipboardHasFiles = true;
  return s;
}

// Rows mostly come in pairs that differ in one condition, which shows the condition that decides.
// Retrieve, for example, is off with one file while connected or while another folder is shown,
// off with two folders alone, and on with one file beside two folders. Send File needs current but
// not ready, so its row sets that field by hand in a lambda. The recent file row uses the first id
// plus 3 to show that the rule covers a range of ids and not just the first.
INSTANTIATE_TEST_SUITE_P(
    Commands, EnablingTable,
    testing::Values(
        EnablingCase{"New without a site", kFileNew, NoSite(), true},
        EnablingCase{"Open without a site", kFileOpen, NoSite(), true},
        EnablingCase{"Close without a site", kFileClose, NoSite(), false},
        EnablingCase{"Close with a site", kFileClose, OpenSite(), true},
        EnablingCase{"Save without a site", kFileSave, NoSite(), false},
        EnablingCase{"Save As with a site", kFileSaveAs, OpenSite(), true},
        EnablingCase{"site Properties without a site", kFileSiteProperties, NoSite(), false},
        EnablingCase{"Retrieve before the listing", kItemRetrieveFile,
                     WithFiles(Connected(), 1), false},
        EnablingCase{"Retrieve in another folder", kItemRetrieveFile,
                     WithFiles(ReadyElsewhere(), 1), false},
        EnablingCase{"Retrieve with only folders", kItemRetrieveFile,
                     WithFiles(ReadyHere(), 0, 2), false},
        EnablingCase{"Retrieve with a file", kItemRetrieveFile, WithFiles(ReadyHere(), 1, 2),
                     true},
        EnablingCase{"Retrieve as with a file", kItemRetrieveAs, WithFiles(ReadyHere(), 1),
                     true},
        EnablingCase{"Send File while connected", kItemSendFile,
                     [] { auto s = Connected(); s.current = true; return s; }(), true},
        EnablingCase{"Send File in another folder", kItemSendFile, Connected(), false},
        EnablingCase{"Create Folder not connected", kItemCreateFolder, OpenSite(), false},
        EnablingCase{"Change Folder while connected", kItemChangeFolder, Connected(), true},
        EnablingCase{"Change Folder not connected", kItemChangeFolder, OpenSite(), false},
        EnablingCase{"System Command while connected", kItemSystemCommand, Connected(), true},
        EnablingCase{"Delete in the list with a selection", kEditDelete,
                     WithFiles(ReadyHere(), 0, 1), true},
        EnablingCase{"Delete in the list without one", kEditDelete, WithFiles(ReadyHere(), 0),
                     false},
        EnablingCase{"Delete in the tree with a folder", kEditDelete,
                     TreeFocus(ReadyHere(), true), true},
        EnablingCase{"Delete in the tree ignores the list", kEditDelete,
                     TreeFocus(WithFiles(ReadyHere(), 3), false), false},
        EnablingCase{"Delete in another folder", kEditDelete, WithFiles(ReadyElsewhere(), 1),
                     false},
        EnablingCase{"Properties with a list selection", kItemProperties,
                     WithFiles(ReadyElsewhere(), 1), true},
        EnablingCase{"Properties from the tree", kItemProperties,
                     TreeFocus(WithFiles(ReadyHere(), 1), true), false},
        EnablingCase{"Properties without a selection", kItemProperties, ReadyHere(), false},
        EnablingCase{"Up One Level below the top", kItemUpOneLevel,
                     TreeFocus(ReadyHere(), true, false), true},
        EnablingCase{"Up One Level at the top folder", kItemUpOneLevel,
                     TreeFocus(ReadyHere(), true, true), false},
        EnablingCase{"Refresh before a listing", kViewRefresh, Connected(), false},
        EnablingCase{"Refresh when ready", kViewRefresh, ReadyElsewhere(), true},
        EnablingCase{"Select All without a site", kEditSelectAll, NoSite(), false},
        EnablingCase{"Invert Selection with a site", kEditInvertSelection, OpenSite(), true},
        EnablingCase{"Copy with a file", kEditCopy, WithFiles(ReadyHere(), 1), true},
        EnablingCase{"Copy during a drag", kEditCopy, Dragging(WithFiles(ReadyHere(), 1)),
                     false},
        EnablingCase{"Copy of folders only", kEditCopy, WithFiles(ReadyHere(), 0, 1), false},
        EnablingCase{"Copy in the log with a selection", kEditCopy, LogFocus(NoSite(), true),
                     true},
        EnablingCase{"Copy in the log without one", kEditCopy,
                     LogFocus(WithFiles(ReadyHere(), 1), false), false},
        EnablingCase{"Paste without files on the clipboard", kEditPaste, ReadyHere(), false},
        EnablingCase{"Paste with files on the clipboard", kEditPaste,
                     FilesOnClipboard(ReadyHere()), true},
        EnablingCase{"Find before a listing", kEditFind, Connected(), false},
        EnablingCase{"Find Next in the log", kEditFindNext, LogFocus(NoSite(), false), true},
        EnablingCase{"Stop when idle", kStop, ReadyHere(), false},
        EnablingCase{"Stop with a command running", kStop, Busy(OpenSite()), true},
        EnablingCase{"Tip of the Day always", kTipOfTheDay, NoSite(), true},
        EnablingCase{"Upgrade without the upgrade program says why", kSetupUpgrade, NoSite(), true},
        EnablingCase{"About always", kAppAbout, NoSite(), true},
        EnablingCase{"a recent file", kFileMruFirst + 3, NoSite(), true}),
    [](const testing::TestParamInfo<EnablingCase>& info) {
      // GoogleTest accepts only letters, digits and underscores in these names and demands that
      // they be unique, so "Close with a site" becomes Closewithasite.
      std::string name;
      for (const char* p = info.param.what; *p != '\0'; ++p) {
        // The cast matters because isalnum is undefined for negative values, which a plain char
        // may hold.
        if (std::isalnum(static_cast<unsigned char>(*p))) name += *p;
      }
      return name;
    });

TEST(CommandChecks, ViewModeMarksExactlyOneModeWhileASiteIsOpen) {
  for (int mode = 0; mode < 4; ++mode) {
    FtpCommandState s = OpenSite();
    s.viewMode = mode;
    // This walk needs the four view ids to be consecutive and in the order of the modes. With mode
    // 2 the differences run 0, 1, 2, 3, and just the third id may be checked.
    for (int id = kViewLargeIcons; id <= kViewDetails; ++id) {
      EXPECT_EQ(EnableCommand(id, s)->checked, id - kViewLargeIcons == mode);
    }
    // The mode is left as it was, so even the id that was checked a moment ago must lose its mark
    // once the site is closed.
    s.siteOpen = false;
    EXPECT_FALSE(EnableCommand(kViewLargeIcons + mode, s)->checked);
  }
}

// No site is opened here: these marks follow their own fields. The expected values are mixed, so a
// rule that returned a constant or read its neighbour's field would be noticed.
TEST(CommandChecks, TogglesShowTheirState) {
  FtpCommandState s;
  s.toolbarsVisible = false;
  s.statusBarVisible = true;
  s.autoArrange = true;
  s.wizardOn = false;
  EXPECT_FALSE(EnableCommand(kViewToolbars, s)->checked);
  EXPECT_TRUE(EnableCommand(kViewStatusBar, s)->checked);
  EXPECT_TRUE(EnableCommand(kViewAutoArrange, s)->checked);
  EXPECT_FALSE(EnableCommand(kUseConnectWizard, s)->checked);
}

// The text names the type that is not in force, so type 0 offers Binary and type 1 offers ASCII.
// The ampersand marks the menu's access key and is part of the text compared.
TEST(CommandTexts, RetrieveAsOffersTheOtherTransferType) {
  FtpCommandState s = WithFiles(ReadyHere(), 1);
  s.transferType = 0;
  EXPECT_EQ(EnableCommand(kItemRetrieveAs, s)->text, "Retrieve &as Binary");
  s.transferType = 1;
  EXPECT_EQ(EnableCommand(kItemRetrieveAs, s)->text, "Retrieve &as ASCII");
}

// One state is changed step by step, and each later check builds on the fields set before it.
// Viewing a text file needs exactly one file here: two remove the item, one brings it back.
TEST(CommandRemoval, ItemsThisWindowCannotOffer) {
  FtpCommandState s = WithFiles(ReadyHere(), 2);
  EXPECT_TRUE(EnableCommand(kItemViewTextFile, s)->removed) << "two files";
  s.selectedFiles = 1;
  EXPECT_FALSE(EnableCommand(kItemViewTextFile, s)->removed) << "one file";
  EXPECT_TRUE(EnableCommand(kFileSend, s)->removed) << "no mail program";
  // Sending by mail goes from removed straight to enabled once a mail program is known, with one
  // file still selected.
  s.mailAvailable = true;
  EXPECT_TRUE(EnableCommand(kFileSend, s)->enabled);
  // The page commands belong to activation inside another program.
  EXPECT_TRUE(EnableCommand(kPreviousPage, s)->removed);
  EXPECT_TRUE(EnableCommand(kNextPage, s)->removed);
  // In place, both page commands exist again, but in this state there is a previous page and no
  // next one.
  s.inPlace = true;
  EXPECT_TRUE(EnableCommand(kPreviousPage, s)->enabled);
  EXPECT_FALSE(EnableCommand(kNextPage, s)->enabled);
}

// The empty optional is different from a disabled answer: it says that these rules have no
// opinion, which leaves the caller free to ask another target.
TEST(CommandRemoval, UnknownIdsAreLeftToTheRestOfTheChain) {
  EXPECT_FALSE(EnableCommand(40000, OpenSite()).has_value());
}

}  // namespace
