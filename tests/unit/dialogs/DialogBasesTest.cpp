// The sheet and wizard bases as the user meets them: buttons, pages built on first sight,
// Apply, a page that refuses its data, the switch, and what's-this help.
#include "framework/dialogs/PropertySheet.h"
#include "framework/dialogs/WizardSheet.h"
#include "tests/unit/framework/TempSettings.h"

#include <QApplication>
#include <QCheckBox>
#include <QContextMenuEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QVBoxLayout>
#include <QWhatsThis>

#include <gtest/gtest.h>

namespace framework {
namespace {

// A page that counts the calls the sheet makes to it. A test can set valid to false to make the
// page refuse its data.
class CountingPage : public CBasePropertyPage {
 public:
  explicit CountingPage(const QString& title) : CBasePropertyPage(title) {}
  int inits = 0, oks = 0, cancels = 0;
  bool valid = true;

 protected:
  void OnInitPage() override { ++inits; }
  // Stands in for reading the controls; false tells the sheet that the page's data cannot be
  // accepted.
  bool TransferFromControls() override { return valid; }
  void OnOK() override { ++oks; }
  void OnCancel() override { ++cancels; }
};

// Twenty pages is the limit. AddPage reports the refusal of the last one through its result, which
// is summed here as 0 or 1, and the tab count confirms it.
TEST(PropertySheetTest, ShowsTwentyOfTwentyOnePages) {
  CBasePropertySheet sheet("Sheet");
  int added = 0;
  for (int i = 0; i < 21; ++i) added += sheet.AddPage(new CountingPage(QString::number(i)));
  EXPECT_EQ(added, 20);
  EXPECT_EQ(sheet.Tabs()->count(), 20);
}

TEST(PropertySheetTest, BuildsPagesWhenSeenAndAppliesOnlyThose) {
  CBasePropertySheet sheet("Sheet");
  auto* first = new CountingPage("First");
  auto* second = new CountingPage("Second");
  auto* third = new CountingPage("Third");
  sheet.AddPage(first);
  sheet.AddPage(second);
  sheet.AddPage(third);
  // Choosing the page before the sheet is shown means that the first page is never seen, so it
  // must stay unbuilt for the whole test.
  sheet.SetActivePage(1);
  sheet.show();
  EXPECT_EQ(sheet.ActivePage(), 1);
  EXPECT_EQ(first->inits, 0);
  EXPECT_EQ(second->inits, 1);
  EXPECT_FALSE(sheet.ApplyButton()->isEnabled());

  second->SetModified();
  EXPECT_TRUE(sheet.ApplyButton()->isEnabled());
  // Going to the third page builds it, and coming back must not build the second one again.
  sheet.Tabs()->setCurrentIndex(2);
  sheet.Tabs()->setCurrentIndex(1);
  EXPECT_EQ(second->inits, 1) << "a page is built once";

  QTest::mouseClick(sheet.ApplyButton(), Qt::LeftButton);
  EXPECT_EQ(second->oks, 1);
  // The third page was seen but never modified. Apply still reaches it, because having been built
  // is what counts, while the unseen first page is left out.
  EXPECT_EQ(third->oks, 1);
  EXPECT_EQ(first->oks, 0);
  EXPECT_TRUE(sheet.AnyApplied());
  // A successful Apply clears the modified state, so the button goes grey again until a page
  // reports another change.
  EXPECT_FALSE(sheet.ApplyButton()->isEnabled());
}

// OK is pressed while the first page is in front and the second one holds bad data, so the sheet
// has to turn to the page that needs attention.
TEST(PropertySheetTest, PageWithInvalidDataKeepsTheSheetOpenOnIt) {
  CBasePropertySheet sheet("Sheet");
  auto* first = new CountingPage("First");
  auto* second = new CountingPage("Second");
  sheet.AddPage(first);
  sheet.AddPage(second);
  sheet.show();
  // This visit builds the second page. An unseen page would not be asked for its data, and the
  // refusal below could not happen.
  sheet.Tabs()->setCurrentIndex(1);
  sheet.Tabs()->setCurrentIndex(0);
  second->valid = false;
  QTest::mouseClick(sheet.OkButton(), Qt::LeftButton);
  EXPECT_TRUE(sheet.isVisible());
  EXPECT_EQ(sheet.ActivePage(), 1);
  // Pages are taken in order, so the first had already been accepted when the second refused. A
  // page's OnOK can therefore run although the sheet stays open.
  EXPECT_EQ(first->oks, 1);
  second->valid = true;
  QTest::mouseClick(sheet.OkButton(), Qt::LeftButton);
  EXPECT_FALSE(sheet.isVisible());
  EXPECT_EQ(sheet.result(), QDialog::Accepted);
}

// Cancel calls OnCancel on a page that has been built, here by being shown, and closes the sheet
// as rejected.
TEST(PropertySheetTest, CancelResetsBuiltPages) {
  CBasePropertySheet sheet("Sheet");
  auto* page = new CountingPage("Only");
  sheet.AddPage(page);
  sheet.show();
  QTest::mouseClick(sheet.CancelButton(), Qt::LeftButton);
  EXPECT_EQ(page->cancels, 1);
  EXPECT_EQ(sheet.result(), QDialog::Rejected);
}

TEST(PropertySheetTest, OkOnlyFormHidesCancelAndApply) {
  CBasePropertySheet sheet("Sheet");
  sheet.AddPage(new CountingPage("Only"));
  sheet.SetOkOnly(true);
  sheet.show();
  EXPECT_TRUE(sheet.OkButton()->isVisible());
  EXPECT_FALSE(sheet.CancelButton()->isVisible());
  EXPECT_FALSE(sheet.ApplyButton()->isVisible());
  // Besides being hidden, the button must not take the keyboard focus.
  EXPECT_EQ(sheet.CancelButton()->focusPolicy(), Qt::NoFocus);
}

// The saved rectangle is compared with geometry, which leaves out the window frame.
TEST(PropertySheetTest, OpensAtTheSavedRectangle) {
  CBasePropertySheet sheet("Sheet");
  sheet.AddPage(new CountingPage("Only"));
  sheet.SetSavedRect(QRect(40, 50, 420, 330));
  sheet.show();
  EXPECT_EQ(sheet.geometry(), QRect(40, 50, 420, 330));
}

// A wizard page with one text field. It can refuse its data, count its finishes and, when given a
// jump, name the page that Next leads to.
class StepPage : public CBaseWizardPage {
 public:
  explicit StepPage(int id, int jump = 0) : CBaseWizardPage(id, QPixmap(), Qt::darkCyan), jump_(jump) {
    // The controls go into Body rather than onto the page itself, which leaves the rest of the
    // page to the base class.
    auto* layout = new QVBoxLayout(Body());
    edit = new QLineEdit(Body());
    layout->addWidget(edit);
  }
  QLineEdit* edit;
  bool valid = true;
  int finishes = 0;

 protected:
  bool TransferFromControls() override { return valid; }
  bool OnWizardNext() override {
    // A jump of 0 means none, so the wizard goes on to whatever page it would choose itself.
    if (jump_) SetNextPage(jump_);
    return true;
  }
  bool OnWizardFinish() override {
    ++finishes;
    return true;
  }

 private:
  int jump_;
};

// A shown wizard of three pages with the ids 1, 2 and 3. The second names page 3 as its next page,
// which is also the next in order.
struct Wizard3 {
  CBaseWizardSheet sheet{"Wizard"};
  StepPage* first = new StepPage(1);
  StepPage* second = new StepPage(2, 3);
  StepPage* third = new StepPage(3);
  Wizard3() {
    sheet.AddPage(first);
    sheet.AddPage(second);
    sheet.AddPage(third);
    sheet.show();
  }
};

TEST(WizardSheetTest, SwitchReplacesNextByFinishAndFinishTurnsTheWizardOff) {
  TempSettings settings;
  // Starts from a stored 0, so that the 1 read after the wizard is shown must have been written by
  // showing its first page.
  WriteWizardSetting(0);
  Wizard3 w;
  EXPECT_EQ(ReadWizardSetting(), 1u) << "the first page turns the wizard on";
  ASSERT_NE(w.first->Switch(), nullptr);
  EXPECT_FALSE(w.first->Switch()->isChecked());
  // The switch belongs to the first page; the others answer with a null pointer.
  EXPECT_EQ(w.second->Switch(), nullptr);
  EXPECT_TRUE(w.sheet.NextButton()->isVisible());
  EXPECT_FALSE(w.sheet.FinishButton()->isVisible());
  EXPECT_FALSE(w.sheet.BackButton()->isEnabled());

  // Ticking the switch lets the user finish from the first page, so Finish takes the place of
  // Next. The setting is then expected to be 0 after Finish is clicked.
  QTest::mouseClick(w.first->Switch(), Qt::LeftButton);
  EXPECT_FALSE(w.sheet.NextButton()->isVisible());
  EXPECT_TRUE(w.sheet.FinishButton()->isVisible());
  QTest::mouseClick(w.sheet.FinishButton(), Qt::LeftButton);
  EXPECT_EQ(w.sheet.result(), QDialog::Accepted);
  EXPECT_EQ(ReadWizardSetting(), 0u);
}

// Walks through all three pages without touching the switch. The 1 written when the first page
// appeared must survive this kind of finish.
TEST(WizardSheetTest, FinishFromTheLastPageLeavesTheWizardOn) {
  TempSettings settings;
  Wizard3 w;
  QTest::mouseClick(w.sheet.NextButton(), Qt::LeftButton);
  EXPECT_EQ(w.sheet.CurrentPage(), w.second);
  QTest::mouseClick(w.sheet.NextButton(), Qt::LeftButton);
  EXPECT_EQ(w.sheet.CurrentPage(), w.third);
  EXPECT_TRUE(w.sheet.FinishButton()->isVisible());
  QTest::mouseClick(w.sheet.FinishButton(), Qt::LeftButton);
  EXPECT_EQ(w.third->finishes, 1);
  EXPECT_EQ(ReadWizardSetting(), 1u);
}

TEST(WizardSheetTest, InvalidPageNeitherMovesNorFinishes) {
  TempSettings settings;
  Wizard3 w;
  // Next asks the page for its data before moving, so the first page stays in front until its data
  // is valid.
  w.first->valid = false;
  QTest::mouseClick(w.sheet.NextButton(), Qt::LeftButton);
  EXPECT_EQ(w.sheet.CurrentPage(), w.first);
  w.first->valid = true;
  QTest::mouseClick(w.sheet.NextButton(), Qt::LeftButton);
  QTest::mouseClick(w.sheet.NextButton(), Qt::LeftButton);
  w.third->valid = false;
  QTest::mouseClick(w.sheet.FinishButton(), Qt::LeftButton);
  EXPECT_TRUE(w.sheet.isVisible());
  // OnWizardFinish is not reached when the data is refused, so the count stays at 0 and the wizard
  // stays open.
  EXPECT_EQ(w.third->finishes, 0);
  // Back is held to the same check as Next: the third page still refuses its data, so the wizard
  // does not leave it.
  QTest::mouseClick(w.sheet.BackButton(), Qt::LeftButton);
  EXPECT_EQ(w.sheet.CurrentPage(), w.third);
}

TEST(WizardSheetTest, FirstControlOfAShownPageHasTheKeyboard) {
  TempSettings settings;
  Wizard3 w;
  w.sheet.activateWindow();
  QTest::mouseClick(w.sheet.NextButton(), Qt::LeftButton);
  // Asking the widget for its focusWidget, rather than for hasFocus, gives an answer even if the
  // window system has not made the window active.
  EXPECT_EQ(w.second->edit->focusWidget(), w.second->edit);
}

// Help texts are looked up by the control under a point or by the one with the focus.
TEST(ContextHelpTest, FindsTheControlUnderThePointButNotInLists) {
  CHelpDialog dialog;
  auto* layout = new QVBoxLayout(&dialog);
  auto* box = new QCheckBox("&Tick", &dialog);
  auto* label = new QLabel("plain", &dialog);
  auto* list = new QListWidget(&dialog);
  list->setWhatsThis("a list");
  layout->addWidget(box);
  layout->addWidget(label);
  layout->addWidget(list);
  ContextHelp::SetHelp({{box, "Ticks."}});
  dialog.show();
  EXPECT_EQ(dialog.Help().ControlAt(box->geometry().center()), box);
  // The label lies under the point but has no help text, so it does not count as a control with
  // help.
  EXPECT_EQ(dialog.Help().ControlAt(label->geometry().center()), nullptr);
  // The list does have a text of its own and is still passed over.
  EXPECT_EQ(dialog.Help().ControlAt(list->geometry().center()), nullptr);
  box->setFocus();
  EXPECT_EQ(dialog.Help().FocusedControl(), box);
  EXPECT_TRUE(dialog.windowFlags() & Qt::WindowContextHelpButtonHint);
}

// Qt shows a what's-this text in a private top-level window of class QWhatsThat. There is no
// public way to ask for it, so it is found by its class name.
bool WhatsThisShown() {
  for (QWidget* window : QApplication::topLevelWidgets()) {
    if (window->isVisible() && QByteArray(window->metaObject()->className()) == "QWhatsThat") {
      return true;
    }
  }
  return false;
}

// The key goes to the check box, and the help must appear although the box sits on a page inside
// the sheet and not directly in the dialog.
TEST(ContextHelpTest, F1OnAControlOfAPageShowsItsHelp) {
  CBasePropertySheet sheet("Sheet");
  auto* page = new CountingPage("Only");
  auto* box = new QCheckBox("&Tick", page);
  (new QVBoxLayout(page))->addWidget(box);
  ContextHelp::SetHelp({{box, "Ticks."}});
  sheet.AddPage(page);
  sheet.show();
  box->setFocus();
  QTest::keyClick(box, Qt::Key_F1);
  EXPECT_TRUE(WhatsThisShown());
  // Takes the text down again, so that it does not remain on screen for a later test that looks
  // for such a window.
  QWhatsThis::hideText();
}

}  // namespace
}  // namespace framework
