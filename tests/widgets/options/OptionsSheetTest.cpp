// The "FTP Options" sheet driven as a user would: values set on its pages reach the
// settings store and come back on the next load; each page's enabling rules; the
// Appearance page's shared face and size, preview and palette.
#include "framework/settings/SettingsKey.h"
#include "ftp/app/optionsui/AppearancePage.h"
#include "ftp/app/optionsui/AppearancePreview.h"
#include "ftp/app/optionsui/CachingPage.h"
#include "ftp/app/optionsui/ColourPalette.h"
#include "ftp/app/optionsui/FirewallPage.h"
#include "ftp/app/optionsui/GeneralOptionsPage.h"
#include "ftp/app/optionsui/NotificationPage.h"
#include "ftp/app/optionsui/OptionsSheet.h"
#include "ftp/app/optionsui/SiteGeneralPage.h"
#include "ftp/app/optionsui/TransfersPage.h"
#include "tests/support/Screenshot.h"
#include "tests/support/TestVirusDatabase.h"
#include "tests/widgets/options/OptionsRig.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTest>

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

namespace ftp_options {
namespace {

// On its indicator: a check box or radio button takes clicks on its indicator and text only.
void Click(QAbstractButton* button) {
  // Six pixels from the left edge at half height: in a button 20 pixels high that is (6, 10). The
  // centre of a wide check box can lie to the right of its text, where a click does nothing.
  QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(6, button->height() / 2));
}

// Selecting everything first makes the typing replace the old text. Real key presses also pass
// through validators and the signals for user edits, which setText() would skip.
void Retype(QLineEdit* edit, const QString& text) {
  edit->selectAll();
  QTest::keyClicks(edit, text);
}

// The number arrives digit by digit, so 2121 passes through 2, 21 and 212; the box's own range
// rules apply as they do for a user.
void Retype(QSpinBox* spin, int value) {
  spin->selectAll();
  QTest::keyClicks(spin, QString::number(value));
}

// Reads from the general settings key, not from the options record. The key is opened anew on each
// call, so the answer is what is stored at that moment.
std::string SuiteValue(const char* name) {
  CSettingsKey general(CSettingsKey::Root::CurrentUser, CSettingsKey::kGeneral);
  return general.GetString(name);
}

uint32_t SuiteNumber(const char* name) {
  CSettingsKey general(CSettingsKey::Root::CurrentUser, CSettingsKey::kGeneral);
  return general.GetDword(name);
}

// Opening the sheet is a step of its own and not part of the set-up, so that a test can first
// change the options record or the settings the sheet will start from.
class SheetFixture : public testing::Test {
 protected:
  void Open() {
    // On a second call the new sheet is built first and the old one destroyed afterwards.
    sheet = std::make_unique<COptionsSheet>(rig.options, rig.services, nullptr);
    sheet->show();
  }
  void Show(framework::CBasePropertyPage* page) {
    // Finds the tab by comparing page pointers; a page that is not in this sheet leaves the
    // current tab as it is.
    for (int i = 0; i < sheet->PageCount(); ++i) {
      if (sheet->Page(i) == page) sheet->Tabs()->setCurrentIndex(i);
    }
  }
  void PressOk() { Click(sheet->OkButton()); }

  OptionsRig rig;
  // Declared after the rig and so destroyed before it, since the sheet is built on the rig's
  // options and services.
  std::unique_ptr<COptionsSheet> sheet;
};

struct StoredCase {
  // Becomes part of the test's name, so it must be unique and made of letters, digits and
  // underscores only.
  const char* name;
  // Runs on the open sheet, before OK is pressed.
  std::function<void(COptionsSheet&)> edit;
  // Gets a record newly read from the store, so a value that only reached the sheet's record in
  // memory fails here.
  std::function<void(const SiteSettings& reread)> check;
};

class OptionsStoredTest : public SheetFixture, public testing::WithParamInterface<StoredCase> {};

TEST_P(OptionsStoredTest, ValuesSetOnThePagesComeBackFromTheStore) {
  const StoredCase& c = GetParam();
  Open();
  c.edit(*sheet);
  PressOk();
  // OK hides the sheet but does not destroy it; the fixture still owns it.
  EXPECT_FALSE(sheet->isVisible()) << c.name;
  c.check(rig.Fresh());
}

// Each case runs in a fixture of its own and so starts from an empty store: a single click on a
// box flips its default.
INSTANTIATE_TEST_SUITE_P(
    Cases, OptionsStoredTest,
    testing::Values(
        StoredCase{"GeneralTransferTypeRetriesDelay",
                   [](COptionsSheet& s) {
                     s.Tabs()->setCurrentWidget(s.General());
                     // ASCII has to be chosen first: with binary the list of formats is empty and
                     // disabled, and index 2 could not be selected.
                     Click(s.General()->AsciiButton());
                     s.General()->FormatList()->setCurrentIndex(2);
                     Retype(s.General()->RetriesBox(), 3);
                     Retype(s.General()->DelayBox(), 250);
                   },
                   [](const SiteSettings& r) {
                     EXPECT_EQ(r.transferType, TransferType::Ascii);
                     EXPECT_EQ(r.asciiFormat, AsciiFormat::TelnetEffectors);
                     EXPECT_EQ(r.loginRetries, 3);
                     EXPECT_EQ(r.keyboardSelectDelayMs, 250);
                   }},
        StoredCase{"GeneralMailAndViewerAreSettingsOfTheirOwn",
                   [](COptionsSheet& s) {
                     s.Tabs()->setCurrentWidget(s.General());
                     Retype(s.General()->EmailEdit(), "guest@alpha.beta");
                     Retype(s.General()->ViewerEdit(), "mousepad");
                   },
                   [](const SiteSettings&) {
                     // The address is shared through the general key, while the viewer belongs to
                     // the program's own "Settings" key. Neither is looked up in the record, so
                     // that parameter has no name.
                     EXPECT_EQ(SuiteValue("EmailAddress"), "guest@alpha.beta");
                     CSettingsKey program(CSettingsKey::Root::CurrentUser);
                     program.ChangeKey("Settings");
                     EXPECT_EQ(program.GetString("UserEditor"), "mousepad");
                   }},
        StoredCase{"FirewallUserWithNoLogon",
                   [](COptionsSheet& s) {
                     s.Tabs()->setCurrentWidget(s.Firewall());
                     // The other firewall fields are disabled until this box is ticked, and keys
                     // sent to a disabled field are lost.
                     Click(s.Firewall()->UseFirewallBox());
                     Click(s.Firewall()->PassiveBox());
                     Click(s.Firewall()->TypeButton(FirewallType::UserWithNoLogon));
                     Retype(s.Firewall()->HostEdit(), "fw.alpha.beta");
                     Retype(s.Firewall()->PortBox(), 2121);
                   },
                   [](const SiteSettings& r) {
                     EXPECT_TRUE(r.useFirewall);
                     EXPECT_TRUE(r.passiveMode);
                     EXPECT_EQ(r.firewallType, FirewallType::UserWithNoLogon);
                     EXPECT_EQ(r.firewallHostName, "fw.alpha.beta");
                     EXPECT_EQ(r.firewallPort, 2121);
                   }},
        StoredCase{"FirewallPasswordOnlyWhenRemembered",
                   [](COptionsSheet& s) {
                     s.Tabs()->setCurrentWidget(s.Firewall());
                     // No type is clicked here: the case relies on the default type being one that
                     // takes a user ID and a password.
                     Click(s.Firewall()->UseFirewallBox());
                     Retype(s.Firewall()->UserEdit(), "me");
                     Retype(s.Firewall()->PasswordEdit(), "wall pass");
                   },
                   [](const SiteSettings& r) {
                     EXPECT_EQ(r.firewallUserId, "me");
                     EXPECT_EQ(r.firewallPassword, "") << "not remembered, not stored";
                   }},
        StoredCase{"FirewallRememberedPasswordComesBack",
                   [](COptionsSheet& s) {
                     s.Tabs()->setCurrentWidget(s.Firewall());
                     Click(s.Firewall()->UseFirewallBox());
                     Retype(s.Firewall()->PasswordEdit(), "wall pass");
                     // The password is the one from the case before, but now the box is ticked;
                     // together the two cases show that the box decides whether it is stored.
                     Click(s.Firewall()->RememberBox());
                   },
                   [](const SiteSettings& r) {
                     EXPECT_TRUE(r.firewallRememberPassword);
                     EXPECT_EQ(r.firewallPassword, "wall pass");
                   }},
        StoredCase{"TransfersBoxes",
                   [](COptionsSheet& s) {
                     s.Tabs()->setCurrentWidget(s.Transfers());
                     // One click on each box turns overwrite confirmation off and the other two
                     // on.
                     Click(s.Transfers()->CheckBox(CTransfersPage::kConfirmOverwrite));
                     Click(s.Transfers()->CheckBox(CTransfersPage::kLaunch));
                     Click(s.Transfers()->CheckBox(CTransfersPage::kConfirmName));
                   },
                   [](const SiteSettings& r) {
                     EXPECT_FALSE(r.confirmOverwrite);
                     EXPECT_TRUE(r.launchAfterDownload);
                     EXPECT_TRUE(r.confirmFileNameWhenSaving);
                     // Two of these switches are also kept as numbers in the general key, 0 for
                     // off and 1 for on, and must agree with the record.
                     EXPECT_EQ(SuiteNumber("ConfirmFileOverwrite"), 0u);
                     EXPECT_EQ(SuiteNumber("AutoLaunchDownload"), 1u);
                   }},
        StoredCase{"TransfersIdleTimeout",
                   [](COptionsSheet& s) {
                     s.Tabs()->setCurrentWidget(s.Transfers());
                     // Zero replaces the default of 60 and has to survive as a value of its own,
                     // not be read back as "not set".
                     Retype(s.Transfers()->IdleTimeout(), 0);
                   },
                   [](const SiteSettings& r) {
                     EXPECT_EQ(r.idleTimeoutSeconds, 0);
                     EXPECT_EQ(SuiteNumber("IdleTimeout"), 0u);
                   }},
        StoredCase{"NotificationAfterEachTransfer",
                   [](COptionsSheet& s) {
                     s.Tabs()->setCurrentWidget(s.Notification());
                     // Choosing "each" shows in two places: 1 in the general key and 1 in the
                     // record's groupTransfers. The two boxes below it start ticked, so a click
                     // clears them.
                     Click(s.Notification()->EachButton());
                     Click(s.Notification()->FlashBox());
                     Click(s.Notification()->RefreshBox());
                   },
                   [](const SiteSettings& r) {
                     EXPECT_EQ(SuiteNumber("NotifyAfterEach"), 1u);
                     EXPECT_EQ(r.groupTransfers, 1);
                     EXPECT_FALSE(r.flashIcon);
                     EXPECT_FALSE(r.refreshHostWhereApplicable);
                   }},
        StoredCase{"AppearanceErrorColour",
                   [](COptionsSheet& s) {
                     // Item 2 is the server error text, whose colour is kept as LogColour::Error.
                     s.Appearance()->SelectItem(2);
                     s.Appearance()->ChooseColour(0x00FF00);
                   },
                   [](const SiteSettings& r) {
                     EXPECT_EQ(r.Colour(LogColour::Error), 0x00FF00u);
                     CSettingsKey program(CSettingsKey::Root::CurrentUser);
                     program.ChangeKey("Appearance");
                     // Face and size are empty because only the colour was chosen. The colour is
                     // written in decimal: 0x00FF00 is 255 * 256 = 65280. Pure green reads the
                     // same in red-green-blue and blue-green-red order, so this case says nothing
                     // about byte order.
                     EXPECT_EQ(program.GetString("Error"), ",,65280");
                   }}),
    [](const testing::TestParamInfo<StoredCase>& info) { return std::string(info.param.name); });

TEST_F(SheetFixture, OpensOnAppearanceWithTheDefaultsOfAnEmptyStore) {
  Open();
  EXPECT_EQ(sheet->windowTitle(), "FTP Options");
  EXPECT_EQ(sheet->Tabs()->currentWidget(), sheet->Appearance());
  QStringList titles;
  for (int i = 0; i < sheet->Tabs()->count(); ++i) titles << sheet->Tabs()->tabText(i);
  EXPECT_EQ(titles, QStringList({"Appearance", "General", "Firewall", "Transfers",
                                 "Notification", "Caching"}));
  Show(sheet->General());
  // Nothing has been stored yet, so from here on the values are the defaults of a new record:
  // binary, no retries, a delay of 500, port 21 and an idle timeout of 60.
  EXPECT_TRUE(sheet->General()->BinaryButton()->isChecked());
  EXPECT_EQ(sheet->General()->RetriesBox()->value(), 0);
  EXPECT_EQ(sheet->General()->DelayBox()->value(), 500);
  Show(sheet->Firewall());
  EXPECT_FALSE(sheet->Firewall()->UseFirewallBox()->isChecked());
  EXPECT_EQ(sheet->Firewall()->PortBox()->value(), 21);
  Show(sheet->Notification());
  EXPECT_TRUE(sheet->Notification()->RefreshBox()->isChecked());
  EXPECT_TRUE(sheet->Notification()->AllButton()->isChecked());
  Show(sheet->Transfers());
  EXPECT_FALSE(sheet->Transfers()->CheckBox(CTransfersPage::kConfirmName)->isChecked());
  EXPECT_EQ(sheet->Transfers()->IdleTimeout()->value(), 60);
}

TEST_F(SheetFixture, TransferTypeSwitchesTheParameterList) {
  // Set before Open(), so that the sheet starts with ASCII although the store holds nothing.
  rig.options.transferType = TransferType::Ascii;
  rig.options.asciiFormat = AsciiFormat::CarriageControl;
  Open();
  Show(sheet->General());
  CGeneralOptionsPage* page = sheet->General();
  EXPECT_EQ(page->FormatList()->count(), 4);
  EXPECT_EQ(page->FormatList()->currentText(), "C - Carriage Control (ASA)");
  EXPECT_EQ(page->FormatLabel()->text(), "&Choose a type parameter for ASCII transfer");
  Click(page->BinaryButton());
  // Binary has no parameter, so the list is emptied as well as disabled and the label changes with
  // it.
  EXPECT_EQ(page->FormatList()->count(), 0);
  EXPECT_FALSE(page->FormatList()->isEnabled());
  EXPECT_EQ(page->FormatLabel()->text(), "No parameter required");
  Click(page->AsciiButton());
  EXPECT_EQ(page->FormatList()->count(), 4);
  // The list was emptied in between, so the choice must be remembered outside of it; index 3 is
  // the Carriage Control entry seen above.
  EXPECT_EQ(page->FormatList()->currentIndex(), 3) << "the stored parameter comes back";
  // The type has ended up where it began, yet Apply is enabled: a click counts as a change,
  // whatever the final value.
  EXPECT_TRUE(sheet->ApplyButton()->isEnabled());
}

TEST_F(SheetFixture, FirewallFieldsFollowUseAndType) {
  Open();
  Show(sheet->Firewall());
  CFirewallPage* page = sheet->Firewall();
  EXPECT_FALSE(page->HostEdit()->isEnabled());
  // Passive mode concerns the data connection and can be chosen without a firewall.
  EXPECT_TRUE(page->PassiveBox()->isEnabled());
  Click(page->UseFirewallBox());
  EXPECT_TRUE(page->HostEdit()->isEnabled());
  // Of the three types tried, only this one is expected to open the user and password fields; the
  // next two close them again.
  Click(page->TypeButton(FirewallType::UserAfterLogon));
  EXPECT_TRUE(page->UserEdit()->isEnabled());
  EXPECT_TRUE(page->PasswordEdit()->isEnabled());
  Click(page->TypeButton(FirewallType::UserWithNoLogon));
  EXPECT_FALSE(page->UserEdit()->isEnabled());
  EXPECT_FALSE(page->RememberBox()->isEnabled());
  Click(page->TypeButton(FirewallType::ProxyOpen));
  EXPECT_FALSE(page->PasswordEdit()->isEnabled());
  // The port stays open for a type without any login, as the firewall still has to be reached.
  EXPECT_TRUE(page->PortBox()->isEnabled());
}

TEST_F(SheetFixture, ChosenDownloadFolderIsCreatedOnOk) {
  Open();
  Show(sheet->Transfers());
  // Neither "new" nor "downloads" exists, so two levels of folders have to be created.
  const std::string folder = rig.settings.Folder() + "/new/downloads";
  // Called directly in place of picking a folder in a file dialog, which would block the test.
  sheet->Transfers()->FolderChosen(QString::fromStdString(folder));
  EXPECT_TRUE(sheet->ApplyButton()->isEnabled());
  PressOk();
  EXPECT_TRUE(std::filesystem::is_directory(folder));
  // The folder is kept under the general key too, and both places have to name it.
  EXPECT_EQ(SuiteValue("DownloadPath"), folder);
  EXPECT_EQ(rig.Fresh().downloadFolder, folder);
}

TEST_F(SheetFixture, CachingSwitchesTakeEffectAtOnce) {
  Open();
  Show(sheet->Caching());
  Click(sheet->Caching()->SaveBox());
  // Checked without OK or Apply: this page writes straight into the rig's record, which the sheet
  // works on by reference. Both switches start on, so one click turns each off.
  EXPECT_FALSE(rig.options.saveDirectoryInformation);
  Click(sheet->Caching()->RefreshBox());
  EXPECT_FALSE(rig.options.autoRefreshDirtyFolders);
}

TEST_F(SheetFixture, ApplyStoresAndRestylesTheLogs) {
  Open();
  // Apply follows the state of the sheet: disabled when nothing has changed, enabled by a change
  // and disabled again once that change is stored.
  EXPECT_FALSE(sheet->ApplyButton()->isEnabled());
  sheet->Appearance()->ChooseColour(0x123456);
  EXPECT_TRUE(sheet->ApplyButton()->isEnabled());
  Click(sheet->ApplyButton());
  // The logs are restyled exactly once, while the number of saves is only given a lower bound,
  // because more than one page may store its values.
  EXPECT_EQ(rig.refreshes, 1);
  EXPECT_GE(rig.saves, 1);
  EXPECT_FALSE(sheet->ApplyButton()->isEnabled());
  EXPECT_TRUE(sheet->isVisible());
  EXPECT_TRUE(sheet->AnyApplied());
}

TEST_F(SheetFixture, CancelStoresNothing) {
  Open();
  Show(sheet->General());
  Click(sheet->General()->AsciiButton());
  Click(sheet->CancelButton());
  // The rig counts saves and not loads, so zero means that neither opening nor cancelling wrote
  // the options.
  EXPECT_EQ(rig.saves, 0);
  EXPECT_EQ(rig.Fresh().transferType, TransferType::Binary);
}

// Pins the stored record byte by byte, so a change in the order or width of a field shows up here
// even if the program can still read back what it writes itself.
TEST_F(SheetFixture, GoldenOptionsRecord) {
  Open();
  Show(sheet->General());
  Click(sheet->General()->AsciiButton());
  sheet->General()->FormatList()->setCurrentIndex(1);
  Retype(sheet->General()->RetriesBox(), 3);
  Retype(sheet->General()->DelayBox(), 250);
  Show(sheet->Firewall());
  Click(sheet->Firewall()->UseFirewallBox());
  Click(sheet->Firewall()->PassiveBox());
  // Typed before the type is changed, because "user with no logon" disables this field. The ID is
  // stored all the same, as the expected bytes show.
  Retype(sheet->Firewall()->UserEdit(), "me");
  Click(sheet->Firewall()->TypeButton(FirewallType::UserWithNoLogon));
  Retype(sheet->Firewall()->HostEdit(), "fw");
  Retype(sheet->Firewall()->PortBox(), 2121);
  // Item 0 is the colour listed as "Code" in the expected bytes.
  sheet->Appearance()->SelectItem(0);
  sheet->Appearance()->ChooseColour(0x102030);
  PressOk();

  CSettingsKey program(CSettingsKey::Root::CurrentUser);
  program.ChangeKey("Settings");
  std::string stored;
  ASSERT_TRUE(program.GetBinary("Options", stored));
  // Numbers are little-endian, switches and choices take two bytes and other numbers four: port
  // 2121 is 0x0849 and becomes 49 08 00 00. A string has its length in front and no terminator.
  // The length and the text are separate literals because a hex escape swallows every hex digit
  // after it, and the "f" of "fw" is one.
  static constexpr char kExpected[] =
      "\x01\x00"          // use firewall
      "\x01\x00"          // passive mode
      "\x02" "fw"         // firewall host
      "\x02" "me"         // firewall user ID
      "\x00\x00"          // not remembered: no password follows
      "\x49\x08\x00\x00"  // port 2121
      "\x02\x00"          // user with no logon
      "\x01\x00"          // refresh host where applicable
      "\x00\x00"          // confirm file name when saving
      "\xfa\x00\x00\x00"  // keyboard delay 250
      "\x00\x00"          // ASCII
      "\x01\x00"          // N - Non-print
      "\x03\x00\x00\x00"  // login retries
      "\xff\xff\xff\x00"  // background white
      "\xff\x00\x00\x00"  // Error red, stored blue-green-red
      "\x00\x00\x00\x00"  // Message
      "\x10\x20\x30\x00"  // Code 0x102030 as 0x00302010
      "\x00\x00\x00\x00"  // Client
      "\x00\x00\x00\x00";  // Info
  // The length is passed explicitly because the record contains zero bytes, at which a plain C
  // string would end. The 1 taken off is the terminator the compiler adds to the literal.
  EXPECT_EQ(stored, std::string(kExpected, sizeof kExpected - 1));
}

TEST_F(SheetFixture, AppearanceFaceAndSizeApplyToEveryTextItem) {
  Open();
  CAppearancePage* page = sheet->Appearance();
  // Five text items in rows 0 to 4, and the background, which has a colour but no font.
  ASSERT_EQ(page->ItemList()->count(), 6);
  EXPECT_EQ(page->ItemList()->currentRow(), 0);
  page->SelectItem(2);
  // Without a font the last index would be -1, and the checks below would compare nothing useful.
  ASSERT_GT(page->FaceList()->count(), 0) << "no fixed-pitch font is installed";
  const int last = page->FaceList()->count() - 1;
  page->FaceList()->setCurrentIndex(last);
  // Qt emits activated() only when a user picks an entry, not for setCurrentIndex(), so the test
  // sends it itself.
  emit page->FaceList()->activated(last);
  const std::string face = page->FaceList()->itemText(last).toStdString();
  // Only item 2 was selected, yet all five text items must take the face.
  for (int item = 0; item < 5; ++item) EXPECT_EQ(page->State().EffectiveFace(item), face);
  EXPECT_EQ(page->State().EffectiveFace(kBackgroundItem), "");

  page->SizeList()->lineEdit()->selectAll();
  QTest::keyClicks(page->SizeList()->lineEdit(), "14");
  for (int item = 0; item < 5; ++item) EXPECT_EQ(page->State().EffectiveSize(item), 14);
  // Too large: refused and put back.
  QTest::keyClicks(page->SizeList()->lineEdit(), "0");
  EXPECT_EQ(page->SizeList()->currentText(), "14");
  EXPECT_EQ(page->State().EffectiveSize(0), 14);

  page->SelectItem(kBackgroundItem);
  EXPECT_FALSE(page->FaceList()->isEnabled());
  EXPECT_FALSE(page->SizeList()->isEnabled());
  EXPECT_EQ(page->SizeList()->currentText(), "");

  Click(page->ResetButton());
  // Reset was pressed with the background selected, yet item 2 is back at its default size of 9:
  // it acts on all items and not just the selected one.
  EXPECT_EQ(page->State().EffectiveSize(2), 9);
}

TEST_F(SheetFixture, PreviewPicksTheItemUnderThePointer) {
  Open();
  CAppearancePage* page = sheet->Appearance();
  CAppearancePreview* preview = page->Preview();
  // PieceRect takes the number of a piece of sample text in the preview. An empty rectangle would
  // send the click to the wrong place, hence the check before it.
  const QRect error = preview->PieceRect(13);  // "550 "
  ASSERT_FALSE(error.isEmpty());
  QTest::mouseClick(preview, Qt::LeftButton, {}, error.center());
  EXPECT_EQ(page->ItemList()->currentItem()->text(), "Server Error Message");
  // Four pixels in from the bottom right corner, where no text is drawn: in a preview of 300 by
  // 120 that is (296, 116).
  QTest::mouseClick(preview, Qt::LeftButton, {}, QPoint(preview->width() - 4, preview->height() - 4));
  EXPECT_EQ(page->ItemList()->currentItem()->text(), "Background");
  const QRect info = preview->PieceRect(18);
  QTest::mouseClick(preview, Qt::LeftButton, {}, info.center());
  EXPECT_EQ(page->ItemList()->currentItem()->text(), "General Information");
}

TEST_F(SheetFixture, PaletteSetsTheSelectedItemsColourAndCancelChangesNothing) {
  Open();
  CAppearancePage* page = sheet->Appearance();
  page->SelectItem(3);
  Click(page->ColourButton());
  CColourPalette* palette = page->OpenPalette();
  ASSERT_NE(palette, nullptr);
  // Cells are picked by index below, so their number is pinned first.
  ASSERT_EQ(palette->Cells().size(), 17u);
  Click(palette->Cells()[12]);  // blue
  // Colours are written red, green, blue from the high byte down, so blue is 0x0000FF.
  EXPECT_EQ(page->State().EffectiveColour(3), 0x0000FFu);
  EXPECT_TRUE(sheet->ApplyButton()->isEnabled());

  Click(page->ColourButton());
  // Fetched anew for the second opening, since the first pointer belongs to a palette that has
  // done its work.
  palette = page->OpenPalette();
  ASSERT_NE(palette, nullptr);
  QTest::keyClick(palette, Qt::Key_Escape);
  // The colour chosen in the first round must stand; Escape neither applies another one nor goes
  // back to the default.
  EXPECT_EQ(page->State().EffectiveColour(3), 0x0000FFu);
}

}  // namespace
}  // namespace ftp_options

namespace ftp_options {
namespace {

// Every control a user can reach has a name for screen readers: its label's text.
void ExpectNamedControls(QWidget& window) {
  // The search goes down through all levels, so it also meets widgets that Qt creates inside its
  // own controls; the two skips below are for those.
  for (QWidget* control : window.findChildren<QWidget*>()) {
    // These kinds have no caption of their own that a screen reader could use, so they need an
    // explicit name.
    const bool field = qobject_cast<QLineEdit*>(control) || qobject_cast<QComboBox*>(control) ||
                       qobject_cast<QSpinBox*>(control) || qobject_cast<QListWidget*>(control);
    const auto* button = qobject_cast<QAbstractButton*>(control);
    if (qobject_cast<QLineEdit*>(control) && qobject_cast<QComboBox*>(control->parentWidget())) {
      continue;  // the edit inside an editable list is named through the list
    }
    // Likewise for the edit inside a spin box: the spin box itself is checked and carries the
    // name.
    if (qobject_cast<QLineEdit*>(control) && qobject_cast<QSpinBox*>(control->parentWidget())) {
      continue;
    }
    if (field) {
      EXPECT_FALSE(control->accessibleName().isEmpty())
          << window.windowTitle().toStdString() << ": " << control->metaObject()->className();
    } else if (button && button->text().isEmpty()) {
      // A button with text is announced by that text, so only one without any, such as a colour
      // button, needs a name.
      EXPECT_FALSE(control->accessibleName().isEmpty())
          << window.windowTitle().toStdString() << ": a button without text";
    }
  }
}

// The virus check says under its box when no signatures can be found, and only then.
TEST_F(SheetFixture, TheVirusCheckSaysWhenNoDatabaseIsFound) {
  const std::string database = rig.settings.Folder() + "/virusdb";
  // The folder exists but is empty, so the first round tests for missing signatures and not for a
  // missing folder.
  std::filesystem::create_directories(database);
  CSettingsKey general(CSettingsKey::Root::CurrentUser, CSettingsKey::kGeneral);
  general.SetString("VirusDatabaseFolder", database);
  // The empty folder has to come first: the signatures written in the second round are not removed
  // again.
  for (const bool withSignatures : {false, true}) {
    SCOPED_TRACE(withSignatures ? "with signatures" : "an empty folder");
    if (withSignatures) testing_support::WriteTestVirusDatabase(database);
    // Opened anew in each round, so that the page looks at the folder as it is now.
    Open();
    // A widget on a tab that is not in front counts as not visible, so without this the note's
    // visibility would say nothing.
    Show(sheet->Transfers());
    QLabel* note = sheet->Transfers()->NoDatabaseNote();
    EXPECT_EQ(note->isVisible(), !withSignatures);
    // The text names the folder in both rounds, even while the note is hidden.
    EXPECT_TRUE(note->text().contains(QString::fromStdString(database)));
    QCheckBox* box = sheet->Transfers()->CheckBox(CTransfersPage::kVirusCheck);
    EXPECT_TRUE(box->text().contains(QStringLiteral("every downloaded file"))) << "the box says what it checks";
    EXPECT_EQ(box->accessibleDescription().isEmpty(), withSignatures) << "a screen reader hears the note too";
    if (!withSignatures) testing_support::SaveScreenshot(*sheet, "options-transfers-no-virus-database");
  }
}

TEST(OptionsAccessibilityTest, EveryControlIsNamed) {
  OptionsRig rig;
  COptionsSheet sheet(rig.options, rig.services, nullptr);
  // The sheets are never shown: the search goes by parentage and not by visibility, so it covers
  // all pages without switching tabs.
  ExpectNamedControls(sheet);
  SiteSettings site = rig.Fresh();
  CSitePropertiesSheet properties(site, nullptr);
  ExpectNamedControls(properties);
}

}  // namespace
}  // namespace ftp_options
