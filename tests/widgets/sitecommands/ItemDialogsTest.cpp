// The dialogs of the commands on remote items: the File Properties sheet with its General
// and Permissions pages, and the Folder Name and System Command dialogs with their recent
// entries.

#include "ftp/app/sitecommands/ItemDialogs.h"
#include "ftp/app/sitecommands/TextFileWindow.h"
#include "framework/textview/TextView.h"

#include "tests/support/Screenshot.h"
#include "tests/unit/framework/TempSettings.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

#include <gtest/gtest.h>

#include <fstream>

namespace {

// Only QLabel children are collected, at any depth below the page, so text held in edit fields or
// boxes is not seen.
std::vector<QString> LabelTexts(QWidget& page) {
  std::vector<QString> texts;
  for (QLabel* label : page.findChildren<QLabel*>()) texts.push_back(label->text());
  return texts;
}

// The whole text of a label has to match: "100" is not found in a label reading "100 bytes". A
// hidden label counts as well.
bool Shows(QWidget& page, const QString& text) {
  const std::vector<QString> texts = LabelTexts(page);
  return std::find(texts.begin(), texts.end(), text) != texts.end();
}

// The permissions are parsed from the listing line, whose -rw-r--r-- is 644 in octal; the
// permissions test starts from that value. applyPermissions stays unset, so a test that wants to
// see what is sent has to set it.
PropertiesRequest OneFile() {
  SelectedItem item;
  item.name = "release-notes.txt";
  item.sizeText = "12,345";
  item.typeText = "TXT File";
  item.modified = "Mar 14 09:26";
  item.listingLine = "-rw-r--r--   1 ftp ftp 12345 Mar 14 09:26 release-notes.txt";
  PropertiesRequest request;
  request.general = DescribeSelection({item}, "/pub/docs");
  request.typeSample = item.name;
  request.permissions = PermissionsOfLine(item.listingLine);
  return request;
}

TEST(ItemPropertiesSheet, TheGeneralPageDescribesOneItemOrSeveral) {
  TempSettings settings;
  PropertiesRequest one = OneFile();
  // Without permissions the sheet leaves the second page out, so the count below is 1, where the
  // unchanged request gives 2.
  one.permissions.reset();
  CItemPropertiesSheet sheet(one);
  EXPECT_EQ(sheet.windowTitle(), "File Properties");
  ASSERT_EQ(sheet.PageCount(), 1) << "no permissions, no Permissions page";
  sheet.show();
  QWidget& general = *sheet.Page(0);
  for (const char* text : {"release-notes.txt", "TXT File", "/pub/docs", "12,345", "Mar 14 09:26"}) {
    EXPECT_TRUE(Shows(general, text)) << text;
  }
  // A buddy is the control that a label's shortcut leads to. It needs an accessible name of its
  // own; labels that only show text have no buddy and are passed over.
  for (QLabel* label : general.findChildren<QLabel*>()) {
    if (label->buddy()) {
      EXPECT_FALSE(label->buddy()->accessibleName().isEmpty()) << label->text().toStdString();
    }
  }
  testing_support::SaveScreenshot(sheet, "file-properties-general");

  SelectedItem folder;
  folder.name = "src";
  folder.folder = true;
  folder.sizeText = "4,096";
  SelectedItem file;
  file.name = "a.c";
  file.sizeText = "100";
  PropertiesRequest several;
  several.general = DescribeSelection({folder, file}, "/pub");
  CItemPropertiesSheet mixed(several);
  mixed.show();
  // The files are counted first although the folder comes first in the selection, and the plural
  // stays for a count of one.
  EXPECT_TRUE(Shows(*mixed.Page(0), "1 Files, 1 Folders"));
  EXPECT_TRUE(Shows(*mixed.Page(0), "Multiple File Types"));
  testing_support::SaveScreenshot(mixed, "file-properties-general-several");
}

TEST(ItemPropertiesSheet, ThePermissionsPageSendsItsDigitsOnlyWhenChanged) {
  TempSettings settings;
  PropertiesRequest request = OneFile();
  // The callback captures this vector by reference, so it is declared before the sheet and
  // outlives it. Each call adds one string, which makes the size a count of the calls.
  std::vector<std::string> applied;
  request.applyPermissions = [&](const PermissionBits& bits) { applied.push_back(OctalDigits(bits)); };
  CItemPropertiesSheet sheet(request);
  ASSERT_EQ(sheet.PageCount(), 2);
  sheet.show();
  // The page must be the current one before the keys below are sent, because controls on a hidden
  // tab page take no focus.
  sheet.SetActivePage(1);
  CPermissionsPage& page = *sheet.Permissions();
  // -rw-r--r--: User Read and Write, Group Read, Others Read.
  const bool expected[9] = {true, true, false, true, false, false, true, false, false};
  // The boxes run in the order of the nine letters after the type character: rw- gives true, true,
  // false, and each r-- gives true, false, false.
  for (int i = 0; i < 9; ++i) {
    ASSERT_NE(page.Box(i), nullptr);
    EXPECT_EQ(page.Box(i)->isChecked(), expected[i]) << i;
    EXPECT_FALSE(page.Box(i)->accessibleName().isEmpty());
  }
  EXPECT_EQ(page.Box(6)->accessibleName(), "Others Read");
  testing_support::SaveScreenshot(sheet, "file-properties-permissions");
  // Each group is reached from the keyboard: Alt+G and Alt+O go to its first box.
  sheet.activateWindow();
  // Without an active window focusWidget() is null and shortcuts do not fire, so the key clicks
  // have to wait for this.
  ASSERT_TRUE(QTest::qWaitForWindowActive(&sheet));
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_G, Qt::AltModifier);
  EXPECT_EQ(QApplication::focusWidget(), page.Box(3));
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_O, Qt::AltModifier);
  EXPECT_EQ(QApplication::focusWidget(), page.Box(6));

  // Apply without a change sends nothing.
  sheet.ApplyButton()->setEnabled(true);
  sheet.Apply();
  EXPECT_TRUE(applied.empty());

  // Others Read starts ticked, so this click clears it and takes 4 from the last digit: 644
  // becomes 640.
  QTest::mouseClick(page.Box(6), Qt::LeftButton);
  EXPECT_TRUE(sheet.ApplyButton()->isEnabled()) << "a change marks the page modified";
  sheet.OkButton()->click();
  ASSERT_EQ(applied.size(), 1u);
  EXPECT_EQ(applied.front(), "640");
}

TEST(RecentTextDialog, OffersTheRecentEntriesAndGivesTheTrimmedText) {
  TempSettings settings;
  CRecentTextDialog dialog("Create New Folder", "Please enter the name of the folder you would like to create:",
                           {"incoming", "pub/new"});
  dialog.show();
  QComboBox* entry = dialog.Entry();
  ASSERT_EQ(entry->count(), 2);
  EXPECT_EQ(entry->itemText(0), "incoming");
  // A combo box makes its first entry current when it is filled, which would leave "incoming" in
  // the field. The dialog has to undo that, or OK could confirm an old entry.
  EXPECT_TRUE(entry->currentText().isEmpty()) << "the field starts empty";
  EXPECT_FALSE(entry->accessibleName().isEmpty());
  testing_support::SaveScreenshot(dialog, "folder-name-dialog");
  QTest::keyClicks(entry->lineEdit(), "  releases  ");
  EXPECT_EQ(dialog.Text(), "releases");

  CRecentTextDialog command("System Command", "Please enter the command you want to send to the host.", {"HELP"});
  command.show();
  testing_support::SaveScreenshot(command, "system-command-dialog");
}

// With no viewer set, View Text File shows the file in the suite's own window.
TEST(TextFileWindow, ShowsTheFileAndClosesForGood) {
  TempSettings settings;
  const std::string path = settings.Folder() + "/readme.txt";
  {
    // The enclosing block closes the stream before the file is opened for viewing; until then the
    // text may still sit in the buffer. One line ends in CRLF and the other in LF, to cover both.
    std::ofstream out(path);
    out << "Velmora suite\r\nsecond line\n";
  }
  CTextWindowOpener opener(nullptr);
  ASSERT_TRUE(opener.OpenAsText(path));
  CTextFileWindow* window = nullptr;
  // The opener returns only a bool, so the window is looked up among the top-level widgets by its
  // type.
  for (QWidget* top : QApplication::topLevelWidgets()) {
    if (auto* shown = dynamic_cast<CTextFileWindow*>(top)) window = shown;
  }
  ASSERT_NE(window, nullptr);
  EXPECT_TRUE(window->isVisible());
  EXPECT_EQ(window->windowTitle(), "readme.txt - Orbelink FTP");
  ASSERT_GE(window->View()->Lines().LineCount(), 2u);
  EXPECT_EQ(window->View()->Lines().LineText(0), "Velmora suite");
  EXPECT_EQ(window->View()->Lines().LineText(1), "second line");
  testing_support::SaveScreenshot(*window, "text-file-window");
  window->close();
  // Objects given to deleteLater() go only when their DeferredDelete event is handled, and no
  // event loop runs here. The null receiver covers every object; the window pointer must not be
  // used after this.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

  EXPECT_FALSE(opener.OpenAsText(settings.Folder() + "/missing.txt")) << "an unreadable file is reported";
}

}  // namespace
