// The send-fax wizard run through its entry point, driven with QTest input, with the
// real send-fax object, a recorder behind it and a real phonebook file.

#include <gtest/gtest.h>

#include <QAccessible>
#include <QCheckBox>
#include <QClipboard>
#include <QLabel>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPdfWriter>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTableWidget>

#include "faxhost/datetime/TimeDateControls.h"
#include "faxhost/dialing/DialingLocation.h"
#include "faxhost/host/FaxHost.h"
#include "faxhost/host/SendDialog.h"
#include "faxhost/preview/FaxPreview.h"
#include "faxhost/preview/PageImages.h"
#include "faxhost/settings/FaxSettings.h"
#include "faxwizard/DeliveryDialog.h"
#include "faxwizard/FxWizSheet.h"
#include "faxwizard/NumberWarningDialog.h"
#include "faxwizard/PageFour.h"
#include "faxwizard/PageIntro.h"
#include "faxwizard/PageOne.h"
#include "faxwizard/PageThree.h"
#include "faxwizard/PageTwo.h"
#include "faxwizard/PrefixEdit.h"
#include "faxwizard/Summary.h"
#include "faxwizard/WizardSettings.h"
#include "tests/unit/fax/FaxTestSupport.h"
#include "tests/widgets/fax/WizardDriver.h"

// Declared by hand with C linkage, so the linker can't notice a signature that differs from the
// definition. The phonebook travels as void*, which means that the compiler doesn't check the
// pointer's type either.
extern "C" int ExecuteFaxWizard(void* parentWindow, void* phonebook, int32_t printJob);

using namespace faxtide;
using pagewing::CFxWizSheet;
using Calls = std::vector<std::string>;

namespace {

// The fixture writes one entry under this key, formal.cov with the text Formal. It becomes entry 1
// of the cover combo, behind the quick cover page at 0, and tests that select index 1 rely on it.
constexpr const char* kCoverPagesKey = "Software\\Velmora\\Faxtide\\7.0\\Wizard Cover Pages";

// Shared by the tests: a fax fixture with a phonebook and a recorder, a parent window that counts
// requests, and a scripted prompter. Run opens the wizard and plays a script against it; what the
// fax program received is then read from the recorder. googletest builds a new fixture object for
// each test, so the prompter's queues and the counters start empty.
class WizardTest : public ::testing::Test {
 protected:
  WizardTest() {
    auto prompter = std::make_unique<faxtest::ScriptedPrompter>();
    // Taken before the move, because InstallPrompter gets the unique_ptr while the tests still
    // queue answers and read messages through this pointer.
    prompter_ = prompter.get();
    InstallPrompter(std::move(prompter));
    pagewing::RegisterWizardSettings();
    SettingsStore().WriteText(kCoverPagesKey, "formal.cov", "Formal");
  }
  // Clears the installed prompter, so one test's script can't answer the dialogs of the next.
  ~WizardTest() override { InstallPrompter(nullptr); }

  // Blocks until the wizard has closed. The script runs from a zero timer inside the modal loop,
  // before Run returns, so it may capture a test's locals by reference. The result is that of
  // ExecuteFaxWizard, which is 1 even for a cancelled wizard.
  int Run(int32_t printJob, std::function<void(CFxWizSheet&)> script) {
    int result = faxtest::WhileModal<CFxWizSheet>(
        std::move(script), [&] { return ExecuteFaxWizard(&parent_, &fx_.Phonebook(), printJob); });
    // Events posted while the sheet was closing may still be queued. They are delivered here, so
    // that a test reads the final showSendDialogRequests.
    QCoreApplication::sendPostedEvents();
    return result;
  }
  // These helpers click the real button, found by its object name. A disabled button ignores the
  // click and the page stays, which is why the scripts check CurrentIndex or the enabled state
  // afterwards.
  static void Next(CFxWizSheet& s) { faxtest::Click(faxtest::SheetButton(&s, "nextButton")); }
  static void Back(CFxWizSheet& s) { faxtest::Click(faxtest::SheetButton(&s, "backButton")); }
  static void Finish(CFxWizSheet& s) { faxtest::Click(faxtest::SheetButton(&s, "finishButton")); }
  static void Cancel(CFxWizSheet& s) { faxtest::Click(faxtest::SheetButton(&s, "cancelButton")); }
  static bool FinishEnabled(CFxWizSheet& s) { return s.IsFinishEnabled(); }

  // Fills the recipient page with a typed recipient and moves on to the cover page.
  static void TypeRecipient(CFxWizSheet& s, const char* to, const char* number) {
    // Leaves the intro page, so the sheet must be on page 0 when this is called. Afterwards it is
    // still on the recipient page, and a script that wants the cover page clicks Next itself.
    Next(s);
    QTest::keyClicks(s.One()->ToEdit(), to);
    QTest::keyClicks(s.One()->NumberEdit(), number);
  }
  // Gives the calls of the latest sent or discarded fax as texts, a number with its arguments in
  // brackets, such as 4("555-0100"). Without such a fax the list is empty, so a test must be sure
  // of one before it uses back() or an index.
  Calls LastCalls(bool sent) {
    const std::vector<FaxJob>& jobs = sent ? fx_.Recorder().sent : fx_.Recorder().discarded;
    return jobs.empty() ? Calls{} : faxtest::Describe(jobs.back().calls);
  }
  int32_t Setting(int section, int key) {
    // Starts at -1, so a read that stores nothing can't pass for the 0 or 1 that the tests expect.
    int32_t value = -1;
    ReadSetting(pagewing::kSettingsStore, section, key, &value);
    return value;
  }

  // Declared first, so it exists when the constructor body registers and writes settings, and it
  // is destroyed after the other members.
  faxtest::FaxFixture fx_;
  faxtest::CountingWindow parent_;
  faxtest::ScriptedPrompter* prompter_;
};

TEST_F(WizardTest, WithoutAPhonebookOrAFaxProgramNothingIsShown) {
  // Called directly and not through Run: no sheet is expected, so there is nothing for a script to
  // act on. The result is 0, in contrast to the 1 of a wizard that ran.
  EXPECT_EQ(ExecuteFaxWizard(&parent_, nullptr, 0), 0);
  StartSendFaxServer({});
  // A factory that returns null plays a fax program that can't be created, this time with a valid
  // phonebook.
  RegisterAutomationClass(kSendFaxProgId, [] { return nullptr; });
  EXPECT_EQ(ExecuteFaxWizard(&parent_, &fx_.Phonebook(), 0), 0);
  EXPECT_TRUE(prompter_->messages.empty());
}

// For each of the pages 0 to 3 the script walks just far enough and cancels. For page 3 it types a
// recipient, goes on to 2, ticks the cover box and goes on once more.
TEST_F(WizardTest, CancelOnAnyPageDiscardsTheFaxQuietly) {
  for (int page : {0, 1, 2, 3}) {
    SCOPED_TRACE(page);
    // The recorder keeps the faxes of the earlier rounds, so the count is compared with its value
    // before this run.
    size_t before = fx_.Recorder().discarded.size();
    int result = Run(0, [page](CFxWizSheet& s) {
      if (page >= 1) TypeRecipient(s, "Ann", "555-0100");
      if (page >= 2) Next(s);
      if (page >= 3) {
        faxtest::Click(s.Two()->CoverBox());
        Next(s);
      }
      EXPECT_EQ(s.CurrentIndex(), page);
      Cancel(s);
    });
    EXPECT_EQ(result, 1) << "a cancelled wizard still ran normally";
    EXPECT_EQ(fx_.Recorder().discarded.size(), before + 1);
    EXPECT_EQ(LastCalls(false).back(), "11()");
  }
  EXPECT_TRUE(fx_.Recorder().sent.empty());
  EXPECT_TRUE(prompter_->messages.empty());
  EXPECT_EQ(parent_.showSendDialogRequests, 0);
}

// Without a print job, ticking the box swaps Next for Finish. Finishing then stores 1 in the
// setting and sends the parent one request for the send dialog, while the wizard's own fax object
// is discarded, as its last call 11() shows.
TEST_F(WizardTest, TurningTheWizardOffHandsOverToTheSendDialog) {
  int result = Run(0, [](CFxWizSheet& s) {
    EXPECT_FALSE(s.IsFinishEnabled());
    faxtest::Click(s.Intro()->DontShowBox());
    EXPECT_FALSE(s.IsNextEnabled()) << "Finish takes Next's place at once";
    EXPECT_TRUE(s.IsFinishEnabled());
    Finish(s);
  });
  EXPECT_EQ(result, 1);
  EXPECT_EQ(parent_.showSendDialogRequests, 1);
  EXPECT_EQ(Setting(pagewing::kWizardOffSectionId, pagewing::kWizardOffKeyId), 1);
  EXPECT_TRUE(fx_.Recorder().sent.empty());
  EXPECT_EQ(LastCalls(false), (Calls{"1?", "options.5(1)", "11()"}))
      << "the recipient page was never set up, so nothing else was asked";
}

// The first click ticks the box and the second clears it. The setting is 0 afterwards and not the
// -1 that Setting starts with, so a value really was read.
TEST_F(WizardTest, ClearingTheBoxAgainBringsNextBack) {
  Run(0, [](CFxWizSheet& s) {
    faxtest::Click(s.Intro()->DontShowBox());
    faxtest::Click(s.Intro()->DontShowBox());
    EXPECT_TRUE(s.IsNextEnabled());
    EXPECT_FALSE(s.IsFinishEnabled());
    Cancel(s);
  });
  EXPECT_EQ(Setting(pagewing::kWizardOffSectionId, pagewing::kWizardOffKeyId), 0);
}

// With a print job the box doesn't touch the buttons. Its state is stored when the sheet closes,
// and no send dialog is requested, because the wizard itself sends the job.
TEST_F(WizardTest, APrintJobIsHandedOverAndTheBoxOnlyTakesEffectAtTheEnd) {
  std::string printed = fx_.MakeFile("printed.ps");
  // The id goes in as the printJob argument and has to come back in the recorded call 70(id),
  // while the recorded fax names the file that belongs to it.
  int job = RegisterPrintJob(printed);
  Run(job, [](CFxWizSheet& s) {
    EXPECT_EQ(s.Intro()->DontShowBox()->text().toStdString(), "&Don't show me this wizard next time.");
    faxtest::Click(s.Intro()->DontShowBox());
    EXPECT_TRUE(s.IsNextEnabled()) << "with a print item the box does not end the wizard";
    TypeRecipient(s, "Ann", "555-0100");
    EXPECT_TRUE(s.IsFinishEnabled()) << "the print item is something to send";
    Next(s);
    Next(s);
    EXPECT_EQ(s.Three()->List()->item(0)->text().toStdString(), "ITEM TO PRINT");
    EXPECT_FALSE(s.Three()->RemoveButton()->isEnabled());
    Next(s);
    EXPECT_EQ(s.Four()->Summary(pagewing::CPageFour::kAttachments), "Item to print");
    Finish(s);
  });
  // An ASSERT, because the indexing of calls and sent below needs a fax that was really sent.
  ASSERT_EQ(fx_.Recorder().sent.size(), 1u);
  Calls calls = LastCalls(true);
  EXPECT_EQ(calls[0], "1?");
  EXPECT_EQ(calls[1], "options.5(1)");
  EXPECT_EQ(calls[2], "70(" + std::to_string(job) + ")");
  EXPECT_EQ(fx_.Recorder().sent[0].printFile, printed);
  EXPECT_EQ(fx_.Recorder().sent[0].origin, "wizard");
  EXPECT_EQ(Setting(pagewing::kWizardOffSectionId, pagewing::kWizardOffKeyId), 1)
      << "written when the window went";
  EXPECT_EQ(parent_.showSendDialogRequests, 0);
}

TEST_F(WizardTest, NoPrintItemForAZeroOrNegativeValue) {
  for (int32_t value : {0, -5}) {
    Run(value, [](CFxWizSheet& s) { Cancel(s); });
    // rfind with start position 0 can match at the very beginning and nowhere else, so this checks
    // that no call starts with "70(", the one that hands over a print job.
    for (const std::string& call : LastCalls(false)) EXPECT_NE(call.rfind("70(", 0), 0u) << call;
  }
}

// Finish needs both a recipient and some content. The number 555 alone leaves it closed, ticking
// the cover box opens it, and clearing the box closes it again and puts the cover combo out of
// use.
TEST_F(WizardTest, FinishNeedsARecipientAndSomethingToSend) {
  Run(0, [this](CFxWizSheet& s) {
    Next(s);
    EXPECT_FALSE(s.IsFinishEnabled());
    QTest::keyClicks(s.One()->NumberEdit(), "555");
    EXPECT_FALSE(s.IsFinishEnabled()) << "nothing to send yet";
    Next(s);
    faxtest::Click(s.Two()->CoverBox());
    EXPECT_TRUE(s.IsFinishEnabled());
    faxtest::Click(s.Two()->CoverBox());
    EXPECT_FALSE(s.IsFinishEnabled());
    EXPECT_EQ(s.Two()->CoverCombo()->currentIndex(), 0);
    EXPECT_FALSE(s.Two()->CoverCombo()->isEnabled());
    // The first Next goes from the cover page to the attachments page, 3. The second is refused
    // there with a message, since there is no cover page, no file and no print item.
    Next(s);
    Next(s);
    EXPECT_EQ(s.CurrentIndex(), 3) << "nothing selected to send: the page stays";
    ASSERT_EQ(prompter_->messages.size(), 1u);
    EXPECT_EQ(prompter_->messages[0].caption, "Nothing selected to send");
    Cancel(s);
  });
}

// Follows one fax through the five pages and compares the complete list of calls that reaches the
// fax program, as well as the summary shown before it.
TEST_F(WizardTest, TypedRecipientWithCoverAttachmentsAndScheduleIsSubmittedInOrder) {
  std::string a = fx_.MakeFile("a.txt"), b = fx_.MakeFile("b.txt");
  // Answers are queued before Run, because the sheet asks for them while the script is running:
  // one choice of two files and one delivery dialog.
  prompter_->files.push_back({a, b});
  prompter_->dialogs.push_back([](QDialog& d) {
    // The cast to a reference throws if a different dialog comes up, so these clicks can't land in
    // the wrong one.
    auto& delivery = dynamic_cast<pagewing::CDeliveryDialog&>(d);
    faxtest::Click(delivery.OptionButton(1));
    EXPECT_TRUE(delivery.TimeControl()->isEnabled());
    // Cleared first, so that the typed keys don't mix with a value already in the field.
    delivery.TimeControl()->clear();
    QTest::keyClicks(delivery.TimeControl(), "0:00");
    delivery.DateControl()->clear();
    // Short and US forms are typed on purpose. The summary shows 0:00 and 12/24/2031 as "00:00:00
    // on 2031-12-24", while the fax program gets 12/24/31 and 00:00:00 in two calls.
    QTest::keyClicks(delivery.DateControl(), "12/24/2031");
    // No click on OK is needed: RunDialog passes this code to done(), which closes the dialog.
    return QDialog::Accepted;
  });
  int result = Run(0, [&](CFxWizSheet& s) {
    TypeRecipient(s, "Ann Smith", "555-0100");
    Next(s);
    QTest::keyClicks(s.Two()->SubjectEdit(), "Plans");
    faxtest::Click(s.Two()->CoverBox());
    // Entry 1 is the cover page written by the fixture; it shows up in the calls as
    // 43("formal.cov").
    s.Two()->CoverCombo()->setCurrentIndex(1);
    Next(s);
    faxtest::Click(s.Three()->AddButton());
    EXPECT_EQ(s.Three()->List()->count(), 2);
    faxtest::Click(s.Three()->DeliveryButton());
    Next(s);
    pagewing::CPageFour* four = s.Four();
    EXPECT_EQ(four->SummaryLabel(pagewing::CPageFour::kTo)->text().toStdString(), "Ann Smith");
    EXPECT_EQ(four->SummaryLabel(pagewing::CPageFour::kNumber)->text().toStdString(), "555-0100");
    EXPECT_EQ(four->SummaryLabel(pagewing::CPageFour::kSubject)->text().toStdString(), "Plans");
    EXPECT_EQ(four->SummaryLabel(pagewing::CPageFour::kDeliveryTime)->text(),
              "00:00:00 on 2031-12-24");
    EXPECT_EQ(four->SummaryLabel(pagewing::CPageFour::kAttachments)->text().toStdString(), "2");
    EXPECT_FALSE(s.IsNextEnabled());
    Finish(s);
  });
  EXPECT_EQ(result, 1);
  ASSERT_EQ(prompter_->fileRequests.size(), 1u);
  EXPECT_EQ(prompter_->fileRequests[0].title, "Select Attachment File(s)");
  EXPECT_TRUE(prompter_->fileRequests[0].multiple);
  // The whole list is compared, so the order counts too: subject and cover page, the two files as
  // chosen, the recipient's name and number, then the date before the time. A call added or moved
  // in the hand-over changes this list.
  EXPECT_EQ(LastCalls(true),
            (Calls{"1?", "options.5(1)", "28()", "13()", "6(\"Plans\")", "60(1)", "43(\"formal.cov\")",
                   "8(\" \")", "38(\"" + a + "\")", "38(\"" + b + "\")", "2(\"Ann Smith\")",
                   "4(\"555-0100\")", "21(\"12/24/31\")", "19(\"00:00:00\")", "69(0)", "14(?)",
                   "10()"}));
  ASSERT_EQ(prompter_->messages.size(), 1u);
  EXPECT_EQ(prompter_->messages[0].caption, "Fax sent");
  EXPECT_EQ(prompter_->messages[0].text, "Your fax to Ann Smith was recorded.");
}

// Picks the group in row 1 first and then the person in row 0, so the order of the clicks differs
// from that of the grid. The calls must follow the grid: Ann's 67() comes before the group's 66().
TEST_F(WizardTest, TwoPhonebookEntriesOffPeak) {
  EntryId ann = fx_.Phonebook().AddPerson(fx_.Folder(), "Ann", "", "", "555-0100");
  EntryId team = fx_.Phonebook().AddGroup(fx_.Folder(), "Team", {ann});
  prompter_->dialogs.push_back([](QDialog& d) {
    faxtest::Click(dynamic_cast<pagewing::CDeliveryDialog&>(d).OptionButton(2));
    return QDialog::Accepted;
  });
  Run(0, [](CFxWizSheet& s) {
    Next(s);
    QTableWidget* grid = s.One()->Grid();
    // A failed ASSERT leaves just this script and not the test. WhileModal then finds the sheet
    // still open, reports that as well and rejects it, so Run still returns.
    ASSERT_EQ(grid->rowCount(), 2);
    faxtest::ClickRow(grid, 1);
    EXPECT_EQ(s.One()->Kind(), pagewing::kPickedGroup);
    EXPECT_EQ(s.One()->ToEdit()->text().toStdString(), "Team");
    EXPECT_EQ(s.One()->NumberEdit()->text().toStdString(), "");
    // Ctrl adds the row to the selection instead of replacing it. The fields and Kind() then show
    // the row clicked last, here Ann, although the group is still selected.
    faxtest::ClickRow(grid, 0, Qt::ControlModifier);
    EXPECT_EQ(s.One()->Kind(), pagewing::kPickedPerson);
    EXPECT_EQ(s.One()->NumberEdit()->text().toStdString(), "555-0100");
    EXPECT_FALSE(s.One()->AddBox()->isEnabled()) << "picked recipients are in the phonebook";
    Next(s);
    faxtest::Click(s.Two()->CoverBox());
    Next(s);
    faxtest::Click(s.Three()->DeliveryButton());
    Next(s);
    EXPECT_EQ(s.Four()->Summary(pagewing::CPageFour::kDeliveryTime), "Off-peak");
    Finish(s);
  });
  Calls calls = LastCalls(true);
  auto count = [&](const std::string& call) { return std::count(calls.begin(), calls.end(), call); };
  EXPECT_EQ(count("48()"), 2);
  // Counts exact texts: with two selected entries the off-peak call must appear twice, not once
  // for the whole fax.
  EXPECT_EQ(count("23(1)"), 2) << "each entry gets its own delivery call";
  auto person = std::find(calls.begin(), calls.end(), "67()");
  auto group = std::find(calls.begin(), calls.end(), "66()");
  EXPECT_LT(person, group) << "the grid's order, top to bottom";
  ASSERT_EQ(fx_.Recorder().sent.size(), 1u);
  EXPECT_EQ(fx_.Recorder().sent[0].recipients.size(), 2u);
}

// Measures the columns twice, because an empty grid has just its headers to go by, while a filled
// one must also make room for the entries.
TEST_F(WizardTest, TheGridShowsEveryNameAndNumberWhole) {
  // First an empty folder (only the headers), then one with entries.
  for (bool filled : {false, true}) {
    SCOPED_TRACE(filled ? "entries" : "empty");
    if (filled) {
      fx_.Phonebook().AddPerson(fx_.Folder(), "Ann Smith", "", "617", "555-0100");
      fx_.Phonebook().AddPerson(fx_.Folder(), "Cy", "44", "20", "7946 0958");
    }
    Run(0, [](CFxWizSheet& s) {
      Next(s);
      QTableWidget* grid = s.One()->Grid();
      // The bound column + 1 leaves out the last column, whose width isn't checked.
      for (int column = 0; column + 1 < grid->columnCount(); ++column) {
        // A column must be at least as wide as its header asks for and, below, wider than the text
        // of each of its cells, measured in the cell's own font.
        EXPECT_GE(grid->columnWidth(column), grid->horizontalHeader()->sectionSizeHint(column))
            << grid->horizontalHeaderItem(column)->text().toStdString();
        for (int row = 0; row < grid->rowCount(); ++row) {
          QTableWidgetItem* item = grid->item(row, column);
          EXPECT_LT(QFontMetrics(item->font()).horizontalAdvance(item->text()),
                    grid->columnWidth(column))
              << item->text().toStdString();
        }
      }
      Cancel(s);
    });
  }
}

// Each case stretches one value: a name with blanks where it can wrap, a number and a subject
// without any, and a number of digits only. None of them may be cut off in the summary.
TEST_F(WizardTest, TheSummaryShowsLongValuesWhole) {
  struct Case {
    const char* name;
    const char* to;
    const char* number;
    const char* subject;
  } cases[] = {
      {"a long name", "Bartholomew Maximilian Featherstonehaugh-Cholmondeley of Upper Wallop",
       "555-0100", "Plans"},
      {"a number without blanks", "Ann", "9,,18005550100,,,4412345678901234567890#,,,1234567890",
       "Plans"},
      {"a subject of one word", "Ann", "555-0100", "Supercalifragilisticexpialidocious-and-more"},
      {"a number of digits only", "Ann", "180055501001234567890123456789012345678901234", "Plans"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Run(0, [&c](CFxWizSheet& s) {
      TypeRecipient(s, c.to, c.number);
      Next(s);
      QTest::keyClicks(s.Two()->SubjectEdit(), c.subject);
      faxtest::Click(s.Two()->CoverBox());
      Next(s);
      Next(s);
      // Lets pending layout work run first; geometry read before that could still belong to the
      // time before the texts were set.
      QApplication::processEvents();
      for (auto line : {pagewing::CPageFour::kTo, pagewing::CPageFour::kNumber,
                        pagewing::CPageFour::kSubject}) {
        QLabel* value = s.Four()->SummaryLabel(line);
        SCOPED_TRACE(value->text().toStdString());
        QFontMetrics metrics(value->font());
        // geometry() is given in the parent's coordinates, as is the parent's rect(), so the two
        // right edges can be compared directly.
        EXPECT_LE(value->geometry().right(), value->parentWidget()->rect().right());
        // Estimates the room as the label's width times the whole lines that fit its height. A
        // label 300 wide and 40 high with a line spacing of 16 has 40 / 16 = 2 lines, so room for
        // 600 pixels of text; the integer division drops the partial line.
        EXPECT_LE(metrics.horizontalAdvance(value->text()),
                  value->width() * (value->height() / metrics.lineSpacing()))
            << "more text than the label has room for";
      }
      Cancel(s);
    });
  }
}

// Ann is picked, Bob is added with Ctrl and then taken out with Ctrl again. The fields showed Bob
// as the latest pick and must fall back to Ann, the one that remains selected.
TEST_F(WizardTest, TheRecipientShownIsOneThatIsStillSelected) {
  fx_.Phonebook().AddPerson(fx_.Folder(), "Ann", "", "", "555-0100");
  fx_.Phonebook().AddPerson(fx_.Folder(), "Bob", "", "", "555-0199");
  Run(0, [](CFxWizSheet& s) {
    Next(s);
    QTableWidget* grid = s.One()->Grid();
    faxtest::ClickRow(grid, 0);
    faxtest::ClickRow(grid, 1, Qt::ControlModifier);
    EXPECT_EQ(s.One()->ToEdit()->text().toStdString(), "Bob");
    faxtest::ClickRow(grid, 1, Qt::ControlModifier);
    ASSERT_EQ(s.One()->PickedEntries().size(), 1u);
    EXPECT_EQ(s.One()->ToEdit()->text().toStdString(), "Ann")
        << "Bob is no longer selected, so the fax would not go to him";
    EXPECT_EQ(s.One()->NumberEdit()->text().toStdString(), "555-0100");
    Cancel(s);
  });
}

// When the last pick is lost, its name and number stay in the fields and count as typed. The fax
// must then go to what the page shows, Ann at 555-0100, whichever way the selection was lost.
TEST_F(WizardTest, APickThatLeavesTheSelectionIsSentAsShown) {
  fx_.Phonebook().AddPerson(fx_.Folder(), "Ann", "", "", "555-0100");
  fx_.Phonebook().CreateFolder("Work", kFolderAllowsNewEntries);
  struct Case {
    const char* name;
    std::function<void(CFxWizSheet&)> leave;
  } cases[] = {
      {"the row clicked out of the selection",
       [](CFxWizSheet& s) {
         faxtest::ClickRow(s.One()->Grid(), 0, Qt::ControlModifier);
       }},
      {"another folder opened",
       [](CFxWizSheet& s) {
         auto* folders = s.One()->findChild<QComboBox*>("phonebookFolders");
         ASSERT_EQ(folders->count(), 2);
         folders->setCurrentIndex(1);
         // QComboBox sends activated for a choice made by the user and not for setCurrentIndex, so
         // the test emits it by hand to act as the user.
         emit folders->activated(1);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Emptied for each round, so that a size of 1 and sent[0] below refer to this round's fax.
    fx_.Recorder().sent.clear();
    Run(0, [&c](CFxWizSheet& s) {
      Next(s);
      faxtest::ClickRow(s.One()->Grid(), 0);
      c.leave(s);
      EXPECT_TRUE(s.One()->PickedEntries().empty());
      EXPECT_EQ(s.One()->Kind(), pagewing::kTypedRecipient);
      Next(s);
      faxtest::Click(s.Two()->CoverBox());
      Finish(s);
    });
    ASSERT_EQ(fx_.Recorder().sent.size(), 1u) << "the fax goes to the recipient on the page";
    ASSERT_EQ(fx_.Recorder().sent[0].recipients.size(), 1u);
    EXPECT_EQ(fx_.Recorder().sent[0].recipients[0].name, "Ann");
    EXPECT_EQ(fx_.Recorder().sent[0].recipients[0].number, "555-0100");
  }
}

// A picked group passes without a number. One character typed into To turns it into a typed
// recipient, for whom the missing number matters, so the next click on Next brings the warning;
// kRedo keeps the sheet on page 1.
TEST_F(WizardTest, TypingAfterAPickMakesTheRecipientTypedAgain) {
  fx_.Phonebook().AddGroup(fx_.Folder(), "Team", {});
  Run(0, [this](CFxWizSheet& s) {
    Next(s);
    QTableWidget* grid = s.One()->Grid();
    faxtest::ClickRow(grid, 0);
    EXPECT_EQ(s.One()->Kind(), pagewing::kPickedGroup);
    Next(s);
    EXPECT_EQ(s.CurrentIndex(), 2) << "a group needs no number, so no warning";
    Back(s);
    QTest::keyClicks(s.One()->ToEdit(), "x");
    EXPECT_EQ(s.One()->Kind(), pagewing::kTypedRecipient);
    // Queued here and not before Run: should the first Next already bring a warning, it would find
    // no answer and be counted as unexpected.
    prompter_->dialogs.push_back([](QDialog&) { return pagewing::CNumberWarningDialog::kRedo; });
    Next(s);
    EXPECT_EQ(s.CurrentIndex(), 1);
    Cancel(s);
  });
  EXPECT_EQ(prompter_->unexpectedDialogs, 0);
}

// The warning is answered once, with its box ticked. The second Next from the same page must pass
// without a dialog, and the choice must be found in the settings.
TEST_F(WizardTest, TheNumberWarningCanBeTurnedOff) {
  prompter_->dialogs.push_back([](QDialog& d) {
    faxtest::Click(dynamic_cast<pagewing::CNumberWarningDialog&>(d).Box());
    // This nextButton belongs to the warning and not to the sheet. Its click sets the dialog's
    // result, which is returned so that RunDialog passes the same code on.
    faxtest::Click(d.findChild<QPushButton*>("nextButton"));
    return d.result();
  });
  Run(0, [](CFxWizSheet& s) {
    Next(s);
    Next(s);
    EXPECT_EQ(s.CurrentIndex(), 2) << "\"Next>\" in the warning leaves the page";
    Back(s);
    Next(s);
    EXPECT_EQ(s.CurrentIndex(), 2) << "and the warning does not come again";
    Cancel(s);
  });
  EXPECT_EQ(Setting(pagewing::kSuppressWarningsSection, pagewing::kNoNumberWarningKey), 1);
  // One answer was queued, so a second warning would have been rejected and counted here.
  EXPECT_EQ(prompter_->unexpectedDialogs, 0);
}

// Adds a dialing location with the outside prefix "9,". It is saved before a test opens the
// wizard, so the number field of the recipient page starts with that text.
class PrefixWizardTest : public WizardTest {
 protected:
  PrefixWizardTest() {
    CDialingLocation office;
    office.name = "Office";
    office.outsidePrefix = "9,";
    office.Save();
  }
};

// Each case starts from "9," with the cursor behind it and sends its keys. Afterwards the prefix
// must be whole and the cursor at 2 or further right, whatever the keys would do in a plain line
// edit.
TEST_F(PrefixWizardTest, ThePrefixCannotBeDamaged) {
  struct Case {
    const char* name;
    std::function<void(pagewing::CPrefixEdit*)> act;
    const char* text;
  } cases[] = {
      {"typing goes behind it", [](auto* e) { QTest::keyClicks(e, "555"); }, "9,555"},
      {"Home then typing",
       [](auto* e) {
         QTest::keyClicks(e, "555");
         // Home stops behind the prefix, at position 2. The 1 therefore goes in front of the
         // digits and gives 9,1555, not 19,555.
         QTest::keyClick(e, Qt::Key_Home);
         QTest::keyClicks(e, "1");
       },
       "9,1555"},
      {"Backspace at its end",
       [](auto* e) {
         e->setCursorPosition(2);
         QTest::keyClick(e, Qt::Key_Backspace);
       },
       "9,"},
      {"Left then Backspace",
       [](auto* e) {
         QTest::keyClicks(e, "5");
         // The cursor is at 3 in "9,5", so four steps would reach 0 in a plain field. Here it
         // stops at 2, and Backspace finds nothing that it may delete.
         for (int i = 0; i < 4; ++i) QTest::keyClick(e, Qt::Key_Left);
         QTest::keyClick(e, Qt::Key_Backspace);
       },
       "9,5"},
      {"select all and type",
       [](auto* e) {
         QTest::keyClicks(e, "555");
         // The selection may cover the prefix, but the typed 7 replaces just the 555 behind it.
         e->selectAll();
         QTest::keyClicks(e, "7");
       },
       "9,7"},
      {"select all and paste",
       [](auto* e) {
         QTest::keyClicks(e, "555");
         QApplication::clipboard()->setText("0100");
         e->selectAll();
         QTest::keyClick(e, Qt::Key_V, Qt::ControlModifier);
       },
       "9,0100"},
      {"cut everything",
       [](auto* e) {
         QTest::keyClicks(e, "555");
         // Selects the five characters of "9,555", prefix included; the cut may take the three
         // digits and no more.
         e->setSelection(0, 5);
         QTest::keyClick(e, Qt::Key_X, Qt::ControlModifier);
       },
       "9,"},
      {"a word delete",
       [](auto* e) {
         QTest::keyClicks(e, "555");
         QTest::keyClick(e, Qt::Key_Backspace, Qt::ControlModifier);
         // Pressed a second time, so that a word delete starting right behind the prefix is tried
         // too.
         QTest::keyClick(e, Qt::Key_Backspace, Qt::ControlModifier);
       },
       "9,"},
  };
  Run(0, [&](CFxWizSheet& s) {
    Next(s);
    pagewing::CPrefixEdit* edit = s.One()->NumberEdit();
    // One sheet serves all cases, so text, focus and cursor are set back before each of them;
    // otherwise a case would start with the digits of the one before.
    for (const Case& c : cases) {
      SCOPED_TRACE(c.name);
      edit->setText("9,");
      edit->setFocus();
      edit->setCursorPosition(2);
      c.act(edit);
      EXPECT_EQ(edit->text().toStdString(), c.text);
      EXPECT_GE(edit->cursorPosition(), 2);
    }
    Cancel(s);
  });
}

// The prefix is shown to the user but handed over separately. The summary reads 9,555-0100, the
// fax program gets 4("555-0100"), and the recorded fax carries "9," as its dialPrefix.
TEST_F(PrefixWizardTest, TheNumberReachesTheFaxProgramWithoutPrefix) {
  Run(0, [](CFxWizSheet& s) {
    Next(s);
    EXPECT_EQ(s.One()->NumberEdit()->text().toStdString(), "9,");
    QTest::keyClicks(s.One()->ToEdit(), "Ann");
    QTest::keyClicks(s.One()->NumberEdit(), "555-0100");
    Next(s);
    faxtest::Click(s.Two()->CoverBox());
    Next(s);
    Next(s);
    EXPECT_EQ(s.Four()->Summary(pagewing::CPageFour::kNumber), "9,555-0100")
        << "the summary shows the number as typed";
    Finish(s);
  });
  Calls calls = LastCalls(true);
  EXPECT_NE(std::find(calls.begin(), calls.end(), "49()"), calls.end());
  EXPECT_NE(std::find(calls.begin(), calls.end(), "4(\"555-0100\")"), calls.end());
  EXPECT_EQ(fx_.Recorder().sent.at(0).dialPrefix, "9,");
}

// The field already holds "9,", so a plain test for an empty text would take the prefix for a
// number. Both the add box and the warning have to look behind it.
TEST_F(PrefixWizardTest, OnlyThePrefixTypedMeansNoNumber) {
  prompter_->dialogs.push_back([](QDialog&) { return pagewing::CNumberWarningDialog::kRedo; });
  Run(0, [](CFxWizSheet& s) {
    Next(s);
    QTest::keyClicks(s.One()->ToEdit(), "Ann");
    EXPECT_FALSE(s.One()->AddBox()->isEnabled()) << "no number behind the prefix";
    Next(s);
    EXPECT_EQ(s.CurrentIndex(), 1);
    Cancel(s);
  });
  EXPECT_EQ(prompter_->unexpectedDialogs, 0);
  // RunDialog removes an answer when it is used, so an empty queue proves that the dialog came.
  EXPECT_TRUE(prompter_->dialogs.empty()) << "the warning was shown";
}

// The dialing dialog changes the prefix from "9," to "8w". In the field 9,555 must become 8w555:
// the old two characters go and the typed digits stay.
TEST_F(PrefixWizardTest, ANewPrefixReplacesTheOldOneAndKeepsTheRest) {
  prompter_->dialogs.push_back([](QDialog& d) {
    QLineEdit* prefix = d.findChild<QLineEdit*>("OutsidePrefix");
    prefix->clear();
    QTest::keyClicks(prefix, "8w");
    return QDialog::Accepted;
  });
  Run(0, [](CFxWizSheet& s) {
    Next(s);
    QTest::keyClicks(s.One()->NumberEdit(), "555");
    // The queued answer runs within this call, so the number field already holds the new prefix
    // when it is read on the next line.
    s.One()->OnDialingSetup();
    EXPECT_EQ(s.One()->NumberEdit()->text().toStdString(), "8w555");
    // Home puts the cursor behind "8w", and Backspace there must not take the w.
    QTest::keyClick(s.One()->NumberEdit(), Qt::Key_Home);
    QTest::keyClick(s.One()->NumberEdit(), Qt::Key_Backspace);
    EXPECT_EQ(s.One()->NumberEdit()->text().toStdString(), "8w555") << "the new prefix is guarded too";
    Cancel(s);
  });
}

// Both cases end above the 78 characters that may be typed. The longer prefix has 5 characters and
// gives 5 + 76 = 81; the picked number has 77 digits and gives 2 + 77 = 79. Neither text may lose
// its end.
TEST_F(PrefixWizardTest, ALongNumberIsNeverCutBehindThePrefix) {
  // 76 characters fill the field behind "9," to the field's limit.
  const std::string longNumber = std::string(38, '5') + std::string(38, '7');
  fx_.Phonebook().AddPerson(fx_.Folder(), "Ann", "", "", longNumber + "0");
  struct Case {
    const char* name;
    std::function<void(pagewing::CPageOne*)> act;
    std::string number;
  } cases[] = {
      {"a longer prefix in front of a full field",
       [&](pagewing::CPageOne* one) {
         QTest::keyClicks(one->NumberEdit(), longNumber.c_str());
         one->OnDialingSetup();
       },
       "9,,,," + longNumber},
      {"a picked person's long number",
       [](pagewing::CPageOne* one) {
         faxtest::ClickRow(one->Grid(), 0);
       },
       "9," + longNumber + "0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The first case leaves "9,,,," stored as the prefix, so it is set back to "9," for each
    // round. The dereference relies on the location that the fixture saved.
    CDialingLocation office = *CDialingLocation::Current();
    office.outsidePrefix = "9,";
    office.Save();
    prompter_->dialogs.push_back([](QDialog& d) {
      QLineEdit* prefix = d.findChild<QLineEdit*>("OutsidePrefix");
      prefix->clear();
      QTest::keyClicks(prefix, "9,,,,");
      return QDialog::Accepted;
    });
    Run(0, [&c](CFxWizSheet& s) {
      Next(s);
      c.act(s.One());
      EXPECT_EQ(s.One()->NumberEdit()->text().toStdString(), c.number);
      Cancel(s);
    });
    // The case with the picked person opens no dialing dialog, so its queued answer is left over
    // and is dropped here.
    prompter_->dialogs.clear();
  }
}

// The typed texts are split up on their way into the phonebook. "Smith, Ann" gives the last name
// before the comma and the first name behind it; "+1 (617) 555-0100" gives country 1, area 617 and
// the local number 555-0100.
TEST_F(WizardTest, ATypedRecipientCanBeKeptInTheOpenFolder) {
  Run(0, [](CFxWizSheet& s) {
    TypeRecipient(s, "Smith, Ann", "+1 (617) 555-0100");
    ASSERT_TRUE(s.One()->AddBox()->isEnabled());
    faxtest::Click(s.One()->AddBox());
    Next(s);
    faxtest::Click(s.Two()->CoverBox());
    Finish(s);
  });
  // Read back through the phonebook after the run and not from the page, so that the entry is
  // checked as it was stored.
  ContentsTable rows = *fx_.Phonebook().OpenEntry(fx_.Folder(), kIidContainer)->Contents();
  ASSERT_EQ(rows.size(), 1u);
  auto person = fx_.Phonebook().OpenEntry(std::get<EntryId>(FindTag(rows[0], kTagEntryId)->value),
                                          kIidPerson);
  ASSERT_TRUE(person);
  EXPECT_EQ(person->GetText(kTagFirstName), "Ann");
  EXPECT_EQ(person->GetText(kTagLastName), "Smith");
  EXPECT_EQ(person->GetText(kTagCountryCode), "1");
  EXPECT_EQ(person->GetText(kTagAreaCode), "617");
  EXPECT_EQ(person->GetText(kTagLocalNumber), "555-0100");
  EXPECT_EQ(std::get<int32_t>(*person->GetProperty(kTagEntryOrigin)), kOriginTypedRecipient);
}

// Opens the folder again on each call, so that a comparison of two results shows what was added in
// between.
size_t FolderEntries(faxtest::FaxFixture& fx) {
  return fx.Phonebook().OpenEntry(fx.Folder(), kIidContainer)->Contents()->size();
}

// A submission fails in two ways, through a picked entry without a usable number and through a
// back end that refuses. Both must leave the sheet open on the summary with its values, show one
// error and add nothing to the phonebook. Where the cause can be mended, a second Finish sends the
// same fax; otherwise the script cancels.
TEST_F(WizardTest, AFailedSubmissionKeepsTheWizardAndChangesNothing) {
  struct Case {
    const char* name;
    std::function<void(faxtest::FaxFixture&)> arrange;
    bool typed;            // a typed recipient, to be added to the phonebook
    const char* reason;    // in the message
    // Null where the case has no remedy; the script then cancels instead of trying again.
    std::function<void(faxtest::FaxFixture&)> mend;
  } cases[] = {
      {"a picked entry the fax program cannot dial",
       [](auto& fx) { fx.Phonebook().AddPerson(fx.Folder(), "Nobody", "", "", "call me"); },
       false, "has no fax number that can be dialled", nullptr},
      {"the back end refuses", [](auto& fx) { fx.Recorder().refuse = true; }, true,
       "the recorder was told to refuse", [](auto& fx) { fx.Recorder().refuse = false; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    faxtest::FaxFixture& fx = fx_;
    prompter_->messages.clear();
    c.arrange(fx);
    // Counted after arrange, which adds an entry of its own in the first case, so that later
    // differences come from the wizard.
    size_t entriesBefore = FolderEntries(fx);
    int result = faxtest::WhileModal<CFxWizSheet>(
        [&](CFxWizSheet& s) {
          Next(s);
          if (c.typed) {
            QTest::keyClicks(s.One()->ToEdit(), "Ann Smith");
            QTest::keyClicks(s.One()->NumberEdit(), "555-0100");
            faxtest::Click(s.One()->AddBox());
            ASSERT_TRUE(s.One()->AddBox()->isChecked());
          } else {
            faxtest::ClickRow(s.One()->Grid(), 0);
          }
          Next(s);
          QTest::keyClicks(s.Two()->SubjectEdit(), "Plans");
          faxtest::Click(s.Two()->CoverBox());
          // Clicked on the cover page, 2. The sheet must end up on the summary, 4, so the failure
          // is reported there and not on the page where Finish was pressed.
          Finish(s);
          ASSERT_TRUE(s.isVisible()) << "the wizard stays open";
          EXPECT_EQ(s.CurrentIndex(), 4) << "on the summary";
          ASSERT_EQ(prompter_->messages.size(), 1u);
          EXPECT_EQ(prompter_->messages[0].caption, "Error");
          EXPECT_NE(prompter_->messages[0].text.find(c.reason), std::string::npos)
              << prompter_->messages[0].text;
          // The add box is ticked in the second case, yet nothing may be stored before the fax has
          // gone; otherwise a second try would add the person twice.
          EXPECT_EQ(FolderEntries(fx), entriesBefore) << "the phonebook is as it was";
          EXPECT_TRUE(fx.Recorder().sent.empty());
          EXPECT_EQ(s.Two()->SubjectEdit()->text(), "Plans") << "every value is kept";
          EXPECT_EQ(s.Four()->Summary(pagewing::CPageFour::kSubject), "Plans");
          EXPECT_TRUE(s.IsFinishEnabled()) << "the user can try again";
          if (!c.mend) {
            Cancel(s);
            return;
          }
          c.mend(fx);
          Finish(s);
          EXPECT_FALSE(s.isVisible()) << "the second try went";
        },
        [&] { return ExecuteFaxWizard(&parent_, &fx.Phonebook(), 0); });
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(result, 1) << "the run itself ended normally";
    if (c.mend) {
      ASSERT_EQ(fx.Recorder().sent.size(), 1u);
      EXPECT_EQ(fx.Recorder().sent[0].subject, "Plans");
      EXPECT_EQ(FolderEntries(fx), entriesBefore + 1) << "added once the fax went";
      EXPECT_EQ(prompter_->messages.back().caption, "Fax sent");
    } else {
      EXPECT_EQ(FolderEntries(fx), entriesBefore);
      EXPECT_EQ(LastCalls(false).back(), "11()") << "the cancelled fax was discarded";
    }
  }
}

// Option 3 of the delivery dialog depends on what the fax program can do. Where it is shown,
// choosing it gives kHoldInOutbox; where it is hidden, the mode stays kSendNow.
TEST_F(WizardTest, HoldIsOfferedOnlyWhereTheFaxProgramCanHold) {
  for (bool canHold : {true, false}) {
    SCOPED_TRACE(canHold ? "can hold" : "cannot hold");
    fx_.Recorder().canHold = canHold;
    prompter_->dialogs.push_back([canHold](QDialog& d) {
      auto& delivery = dynamic_cast<pagewing::CDeliveryDialog&>(d);
      EXPECT_EQ(delivery.OptionButton(3)->isVisible(), canHold);
      if (canHold) faxtest::Click(delivery.OptionButton(3));
      return QDialog::Accepted;
    });
    Run(0, [&](CFxWizSheet& s) {
      TypeRecipient(s, "Ann", "555-0100");
      Next(s);
      faxtest::Click(s.Two()->CoverBox());
      Next(s);
      faxtest::Click(s.Three()->DeliveryButton());
      EXPECT_EQ(s.Three()->DeliveryMode(), canHold ? pagewing::kHoldInOutbox : pagewing::kSendNow);
      Cancel(s);
    });
  }
  // A fax program that cannot hold refuses the call with its reason.
  fx_.Recorder().canHold = false;
  // Uses the fax object without the wizard, to show that the refusal doesn't depend on the hidden
  // option: the call answers 1 and the report gives the reason.
  CDispatchDriver fax(CreateAutomationObject(kSendFaxProgId));
  EXPECT_EQ(fax.Call(kMemberHold, {int16_t{1}}).Short(), 1);
  EXPECT_NE(fax.Call(kMemberReport).Text().find("cannot hold"), std::string::npos);
}

// With wait set, the hand-over stays pending and Finish returns while the sheet is still open.
// Finish and Back are then disabled, and Cancel must stop the pending work: one hand-over
// cancelled, nothing sent and no message shown.
TEST_F(WizardTest, CancelWhileTheFaxProgramWorksStopsTheHandOver) {
  fx_.Recorder().wait = true;
  int result = Run(0, [this](CFxWizSheet& s) {
    TypeRecipient(s, "Ann", "555-0100");
    Next(s);
    faxtest::Click(s.Two()->CoverBox());
    Next(s);
    Next(s);
    Finish(s);
    EXPECT_TRUE(fx_.Recorder().Waiting());
    ASSERT_TRUE(s.isVisible());
    EXPECT_TRUE(s.IsWaiting());
    EXPECT_FALSE(faxtest::SheetButton(&s, "finishButton")->isEnabled());
    EXPECT_FALSE(faxtest::SheetButton(&s, "backButton")->isEnabled());
    EXPECT_TRUE(faxtest::SheetButton(&s, "cancelButton")->isEnabled());
    faxtest::SaveScreenshot(&s, "fax-wizard-handing-over");
    Cancel(s);
  });
  EXPECT_EQ(result, 1);
  EXPECT_EQ(fx_.Recorder().cancelled, 1) << "the hand-over was stopped";
  // Release lets a waiting hand-over go on; false tells that there was none.
  EXPECT_FALSE(fx_.Recorder().Release()) << "nothing is left waiting";
  EXPECT_TRUE(fx_.Recorder().sent.empty());
  EXPECT_TRUE(prompter_->messages.empty());
}

// The answer arrives after the click on Finish has returned. A sent fax closes the sheet with a
// confirmation; a refused one brings an error and leaves the sheet on the summary.
TEST_F(WizardTest, AHandOverThatEndsLaterIsConfirmedOrKeptForRetry) {
  for (bool refuse : {false, true}) {
    SCOPED_TRACE(refuse ? "refused" : "sent");
    fx_.Recorder().wait = true;
    fx_.Recorder().refuse = refuse;
    fx_.Recorder().sent.clear();
    prompter_->messages.clear();
    Run(0, [&](CFxWizSheet& s) {
      TypeRecipient(s, "Ann", "555-0100");
      Next(s);
      faxtest::Click(s.Two()->CoverBox());
      Finish(s);
      ASSERT_TRUE(s.IsWaiting());
      // Release runs from a timer, inside the event loop that WaitFor turns, so the answer comes
      // while the sheet is idle and not in the middle of the click.
      QTimer::singleShot(0, [this] { fx_.Recorder().Release(); });
      EXPECT_TRUE(faxtest::WaitFor([&] { return !s.IsWaiting(); }));
      EXPECT_EQ(s.isVisible(), refuse);
      // After a sent fax the sheet has already closed. In the refused round it must be cancelled,
      // because WhileModal reports a script that leaves the sheet open.
      if (s.isVisible()) {
        EXPECT_EQ(s.CurrentIndex(), 4);
        Cancel(s);
      }
    });
    ASSERT_EQ(prompter_->messages.size(), 1u);
    EXPECT_EQ(prompter_->messages[0].caption, refuse ? "Error" : "Fax sent");
    EXPECT_EQ(fx_.Recorder().sent.size(), refuse ? 0u : 1u);
  }
}

// qInstallMessageHandler takes a plain function pointer, so the handler's lambda can't capture
// anything and reaches the list through this function. The list outlives the test and is therefore
// cleared before use.
std::vector<std::string>& LoggedWarnings() {
  static std::vector<std::string> warnings;
  return warnings;
}

// One of two attached files disappears before Finish. The sheet must go back to the attachments
// page with that line selected, keep the other input and discard nothing. Once the line is
// removed, the second Finish sends b alone.
TEST_F(WizardTest, ALostAttachmentSendsTheUserBackWithEverythingKept) {
  std::string a = fx_.MakeFile("a.txt"), b = fx_.MakeFile("b.txt");
  prompter_->files.push_back({a, b});
  LoggedWarnings().clear();
  QtMessageHandler previous = qInstallMessageHandler(
      [](QtMsgType type, const QMessageLogContext&, const QString& text) {
        if (type == QtWarningMsg) LoggedWarnings().push_back(text.toStdString());
      });
  int result = Run(0, [&](CFxWizSheet& s) {
    TypeRecipient(s, "Ann", "555-0100");
    Next(s);
    QTest::keyClicks(s.Two()->SubjectEdit(), "Plans");
    Next(s);
    faxtest::Click(s.Three()->AddButton());
    Next(s);
    // Deleted after the file was added and its page left, so the loss can first show at Finish.
    QFile::remove(QString::fromStdString(a));
    Finish(s);
    ASSERT_TRUE(s.isVisible()) << "the wizard stays open";
    EXPECT_EQ(s.CurrentIndex(), 3) << "back on the attachments page";
    EXPECT_TRUE(s.IsNextEnabled());
    EXPECT_TRUE(fx_.Recorder().sent.empty());
    EXPECT_TRUE(fx_.Recorder().discarded.empty()) << "nothing was given up";
    ASSERT_EQ(prompter_->messages.size(), 1u);
    EXPECT_NE(prompter_->messages[0].text.find(a), std::string::npos)
        << "the message names the file: " << prompter_->messages[0].text;
    EXPECT_EQ(s.Three()->List()->count(), 2);
    EXPECT_EQ(s.Three()->List()->currentRow(), 0) << "the lost file's line is selected";
    EXPECT_EQ(s.One()->ToEdit()->text(), "Ann");
    EXPECT_EQ(s.Two()->SubjectEdit()->text(), "Plans");
    // The lost file's line is still selected, so this click removes exactly that one.
    faxtest::Click(s.Three()->RemoveButton());
    Finish(s);
  });
  // Put back before the ASSERT below, which would otherwise leave the test with this handler still
  // installed.
  qInstallMessageHandler(previous);
  EXPECT_EQ(result, 1);
  ASSERT_EQ(fx_.Recorder().sent.size(), 1u);
  EXPECT_EQ(fx_.Recorder().sent[0].attachments, std::vector<std::string>{b});
  EXPECT_EQ(fx_.Recorder().sent[0].subject, "Plans");
  bool logged = std::any_of(LoggedWarnings().begin(), LoggedWarnings().end(),
                            [&](const std::string& w) { return w.find(a) != std::string::npos; });
  EXPECT_TRUE(logged) << "the lost file is in the log";
}

// The number is checked on leaving its page, with Next as well as with Finish. The message quotes
// the text, the focus returns to the number field and the input stays there to be corrected.
TEST_F(WizardTest, AnUndiallableNumberIsRefusedOnItsPage) {
  const std::string bad = "call me maybe 12ab";
  struct Case {
    const char* name;
    // Plain function pointers are enough, since Next and Finish are static members of the fixture.
    void (*leave)(CFxWizSheet&);
  } cases[] = {{"Next", Next}, {"Finish", Finish}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    prompter_->messages.clear();
    fx_.Recorder().sent.clear();
    Run(0, [&](CFxWizSheet& s) {
      // A cover page first, so that Finish is open on the recipient page too.
      TypeRecipient(s, "Ann", "555");
      Next(s);
      faxtest::Click(s.Two()->CoverBox());
      Back(s);
      s.One()->NumberEdit()->clear();
      QTest::keyClicks(s.One()->NumberEdit(), bad.c_str());
      c.leave(s);
      ASSERT_TRUE(s.isVisible());
      EXPECT_EQ(s.CurrentIndex(), 1);
      EXPECT_TRUE(fx_.Recorder().discarded.empty());
      ASSERT_EQ(prompter_->messages.size(), 1u);
      EXPECT_NE(prompter_->messages[0].text.find(bad), std::string::npos)
          << prompter_->messages[0].text;
      EXPECT_EQ(QApplication::focusWidget(), s.One()->NumberEdit());
      EXPECT_EQ(s.One()->NumberEdit()->text().toStdString(), bad) << "the input is kept";
      s.One()->NumberEdit()->clear();
      QTest::keyClicks(s.One()->NumberEdit(), "555-0100");
      // Sent straight from the recipient page; the cover page ticked earlier is the content.
      Finish(s);
    });
    ASSERT_EQ(fx_.Recorder().sent.size(), 1u);
    EXPECT_EQ(fx_.Recorder().sent[0].recipients.at(0).number, "555-0100");
  }
}

TEST_F(WizardTest, AMissingCoverPageListIsReportedOnce) {
  // A new memory store replaces the one the constructor wrote to, so the cover page list is gone.
  // The wizard's settings are then registered once more, because the registration made in the
  // constructor came before this store.
  InstallSettingsStore(std::make_unique<CMemorySettingsStore>());
  pagewing::RegisterWizardSettings();
  Run(0, [](CFxWizSheet& s) {
    TypeRecipient(s, "Ann", "1");
    Next(s);
    // Three clicks tick the box, clear it and tick it again. The list is thus needed twice, but a
    // single warning may appear.
    faxtest::Click(s.Two()->CoverBox());
    faxtest::Click(s.Two()->CoverBox());
    faxtest::Click(s.Two()->CoverBox());
    EXPECT_EQ(s.Two()->CoverCombo()->count(), 1) << "only the quick cover page";
    EXPECT_EQ(s.Two()->CoverCombo()->itemText(0).toStdString(), "Quick Cover Page");
    Cancel(s);
  });
  ASSERT_EQ(prompter_->messages.size(), 1u);
  EXPECT_EQ(prompter_->messages[0].caption, "WARNING");
  const std::string& text = prompter_->messages[0].text;
  EXPECT_EQ(text.find("Windows"), std::string::npos) << text;
  EXPECT_NE(text.find("Wizard Cover Pages"), std::string::npos) << "what is missing: " << text;
  EXPECT_NE(text.find("start Faxtide again"), std::string::npos) << "how to mend it: " << text;
}

TEST_F(WizardTest, RemovingAttachmentsKeepsThePrintItem) {
  int job = RegisterPrintJob(fx_.MakeFile("p.ps"));
  prompter_->files.push_back({fx_.MakeFile("a"), fx_.MakeFile("b")});
  Run(job, [](CFxWizSheet& s) {
    TypeRecipient(s, "Ann", "1");
    Next(s);
    Next(s);
    pagewing::CPageThree* three = s.Three();
    faxtest::Click(three->AddButton());
    ASSERT_EQ(three->List()->count(), 3);
    EXPECT_TRUE(three->RemoveButton()->isEnabled());
    faxtest::Click(three->RemoveButton());
    EXPECT_EQ(three->List()->currentRow(), 1) << "with a print item line 1 is selected next";
    faxtest::Click(three->RemoveButton());
    EXPECT_EQ(three->List()->count(), 1);
    EXPECT_FALSE(three->RemoveButton()->isEnabled());
    three->List()->setCurrentRow(0);
    three->OnRemove();
    EXPECT_EQ(three->List()->count(), 1) << "the print item cannot be removed";
    Cancel(s);
  });
}

// Focus and selection are kept apart: Tab and the arrow keys may pass through the grid without
// changing the typed recipient, and a row is picked by Space or Return.
TEST_F(WizardTest, TheKeyboardMovesThroughTheGridWithoutPicking) {
  fx_.Phonebook().AddPerson(fx_.Folder(), "Ann", "", "", "555-0100");
  fx_.Phonebook().AddPerson(fx_.Folder(), "Bob", "", "", "555-0199");
  Run(0, [](CFxWizSheet& s) {
    Next(s);
    pagewing::CPageOne* one = s.One();
    QTableWidget* grid = one->Grid();
    one->ToEdit()->setFocus(Qt::TabFocusReason);
    // Keys go to the widget that has the focus and not to a named field, so a wrong tab order
    // would show in the texts.
    QTest::keyClicks(QApplication::focusWidget(), "Cy");
    faxtest::Press(Qt::Key_Tab);
    QTest::keyClicks(QApplication::focusWidget(), "555-0123");
    // The number of stops before the grid isn't part of the test. The bound of five ends the loop
    // if the grid can't be reached.
    for (int i = 0; i < 5 && QApplication::focusWidget() != grid; ++i) faxtest::Press(Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), grid) << "Tab reaches the grid";

    struct Way {
      const char* name;
      // Qt reports Shift+Tab as Key_Backtab, so the two backward ways use that key together with
      // the Shift modifier.
      Qt::Key key;
      Qt::KeyboardModifiers modifiers;
    } ways[] = {{"Tab", Qt::Key_Tab, {}},
                {"Shift+Tab", Qt::Key_Backtab, Qt::ShiftModifier},
                {"Ctrl+Tab", Qt::Key_Tab, Qt::ControlModifier},
                {"Ctrl+Shift+Tab", Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier}};
    // A Qt table uses Tab by default to go from cell to cell, which would hold the focus inside.
    // Here the four combinations have to leave the grid, and none of them may pick a row.
    for (const Way& way : ways) {
      SCOPED_TRACE(way.name);
      grid->setFocus(Qt::TabFocusReason);
      faxtest::Press(way.key, way.modifiers);
      EXPECT_NE(QApplication::focusWidget(), grid) << "the key leaves the grid";
      EXPECT_EQ(one->ToEdit()->text(), "Cy");
      EXPECT_EQ(one->NumberEdit()->text(), "555-0123");
      EXPECT_EQ(one->Kind(), pagewing::kTypedRecipient);
      EXPECT_TRUE(one->PickedEntries().empty());
    }

    grid->setFocus(Qt::TabFocusReason);
    faxtest::Press(Qt::Key_Down);
    EXPECT_EQ(grid->currentRow(), 1);
    EXPECT_EQ(one->ToEdit()->text(), "Cy") << "moving through the rows picks no one";
    faxtest::SaveScreenshot(&s, "fax-wizard-grid-focus-row");
    faxtest::Press(Qt::Key_Space);
    EXPECT_EQ(one->ToEdit()->text(), "Bob") << "Space picks the focus row";
    EXPECT_EQ(one->Kind(), pagewing::kPickedPerson);
    faxtest::Press(Qt::Key_Up);
    EXPECT_EQ(one->ToEdit()->text(), "Bob");
    // Return has two meanings in the grid. On a row that isn't picked yet it picks the row, and
    // the page stays; on the picked row it acts as the default button, so the second Return below
    // reaches page 2.
    faxtest::Press(Qt::Key_Return);
    EXPECT_EQ(one->ToEdit()->text(), "Ann") << "Return picks the focus row";
    EXPECT_EQ(one->PickedEntries().size(), 1u);
    EXPECT_EQ(s.CurrentIndex(), 1);
    faxtest::Press(Qt::Key_Return);
    EXPECT_EQ(s.CurrentIndex(), 2) << "Return on the picked row goes on, as the default button";
    Cancel(s);
  });
}

// Audits the wizard's pages and dialogs, then the host window and its send dialog, for letters
// used twice, controls without a name and buttons without a letter. In between it moves by
// Alt+letter, to show that the letters also work.
TEST_F(WizardTest, EachAltLetterReachesOneControlAndEveryControlHasAName) {
  fx_.Phonebook().AddPerson(fx_.Folder(), "Ann", "", "", "555-0100");
  std::string file = fx_.MakeFile("a.txt");
  prompter_->files.push_back({file});
  auto check = [](QWidget* window, const QString& shot) {
    SCOPED_TRACE(shot.toStdString());
    // The offenders are joined into one text and compared with an empty one, so a failure prints
    // which controls are at fault.
    EXPECT_EQ(faxtest::MnemonicClashes(window).join("; ").toStdString(), "");
    EXPECT_EQ(faxtest::UnnamedControls(window).join("; ").toStdString(), "");
    EXPECT_EQ(faxtest::ButtonsWithoutMnemonic(window).join("; ").toStdString(), "");
    faxtest::SaveScreenshot(window, shot);
  };
  auto walkDialog = [&](const QString& shot, int result) {
    // Copies the name and the result, because the answer runs later, when the parameters of
    // walkDialog are gone.
    prompter_->dialogs.push_back([=](QDialog& d) {
      check(&d, shot);
      return result;
    });
  };
  // The queue order must match the order in which the script opens the dialogs: the number
  // warning, the dialing setup, then the delivery options.
  walkDialog("fax-number-warning", pagewing::CNumberWarningDialog::kRedo);
  walkDialog("fax-dialing-setup", QDialog::Rejected);
  prompter_->dialogs.push_back([&](QDialog& d) {
    // Option 1 enables the time field. MnemonicClashes looks at enabled controls, so the dialog is
    // checked in this fuller state.
    faxtest::Click(dynamic_cast<pagewing::CDeliveryDialog&>(d).OptionButton(1));
    check(&d, "fax-delivery-options");
    return QDialog::Rejected;
  });
  Run(0, [&](CFxWizSheet& s) {
    check(&s, "fax-wizard-intro");
    Next(s);
    Next(s);  // no number yet: the warning
    s.One()->OnDialingSetup();
    s.One()->ToEdit()->setFocus(Qt::TabFocusReason);
    QTest::keyClicks(QApplication::focusWidget(), "Ann");
    faxtest::Press(Qt::Key_U, Qt::AltModifier);
    EXPECT_EQ(QApplication::focusWidget(), s.One()->NumberEdit()) << "Alt+U: the number";
    QTest::keyClicks(QApplication::focusWidget(), "555-0100");
    check(&s, "fax-wizard-recipient");
    faxtest::Press(Qt::Key_N, Qt::AltModifier);
    ASSERT_TRUE(faxtest::WaitFor([&] { return s.CurrentIndex() == 2; })) << "Alt+N: Next";
    faxtest::Click(s.Two()->CoverBox());
    check(&s, "fax-wizard-cover");
    faxtest::Press(Qt::Key_N, Qt::AltModifier);
    ASSERT_TRUE(faxtest::WaitFor([&] { return s.CurrentIndex() == 3; }));
    faxtest::Click(s.Three()->AddButton());
    faxtest::Click(s.Three()->DeliveryButton());
    check(&s, "fax-wizard-attachments");
    faxtest::Press(Qt::Key_N, Qt::AltModifier);
    ASSERT_TRUE(faxtest::WaitFor([&] { return s.CurrentIndex() == 4; }));
    check(&s, "fax-wizard-summary");
    Cancel(s);
  });
  EXPECT_TRUE(prompter_->dialogs.empty()) << "every dialog was walked";

  CFaxHost host(&fx_.Phonebook(), "", 0);
  host.show();
  check(&host, "fax-host");
  // Declared after the host, so it is destroyed before the window it was given.
  CSendDialog send(&host, 0);
  send.show();
  // This dialog is shown without a modal loop of WhileModal, which would have made it active, so
  // that is done here; otherwise the keys would go elsewhere.
  faxtest::Activate(&send);
  check(&send, "fax-send-dialog");
  send.findChild<QLineEdit*>("to")->setFocus(Qt::TabFocusReason);
  QTest::keyClicks(QApplication::focusWidget(), "Ann");
  // In this dialog Alt+N leads to the number and Alt+U to the subject, whereas in the wizard Alt+U
  // leads to the number and Alt+N presses Next.
  faxtest::Press(Qt::Key_N, Qt::AltModifier);
  QTest::keyClicks(QApplication::focusWidget(), "555-0100");
  faxtest::Press(Qt::Key_U, Qt::AltModifier);
  EXPECT_EQ(QApplication::focusWidget(), send.findChild<QLineEdit*>("subject")) << "Alt+U";
  QTest::keyClicks(QApplication::focusWidget(), "Hi");
  faxtest::Press(Qt::Key_S, Qt::AltModifier);
  EXPECT_TRUE(faxtest::WaitFor([&] { return !send.isVisible(); })) << "Alt+S: Send";
  ASSERT_EQ(fx_.Recorder().sent.size(), 1u);
  EXPECT_EQ(fx_.Recorder().sent[0].subject, "Hi");
  EXPECT_EQ(fx_.Recorder().sent[0].recipients.at(0).number, "555-0100");
}

// Looks at the pages as a screen reader does, through QAccessible: lists need a name, and a
// summary value must be tied to its label and come after it.
TEST_F(WizardTest, ListsAreNamedAndSummaryValuesReadAfterTheirLabels) {
  auto name = [](QWidget* w) {
    return QAccessible::queryAccessibleInterface(w)->text(QAccessible::Name);
  };
  Run(0, [&](CFxWizSheet& s) {
    TypeRecipient(s, "Ann", "555-0100");
    EXPECT_FALSE(name(s.One()->Grid()).isEmpty());
    Next(s);
    faxtest::Click(s.Two()->CoverBox());
    Next(s);
    EXPECT_EQ(name(s.Three()->List()), "Files to send:");
    Next(s);
    const char* labels[] = {"To:", "Number:", "Subject:", "Delivery time:", "Attachments:"};
    for (int line = 0; line < 5; ++line) {
      SCOPED_TRACE(labels[line]);
      // The cast relies on SummaryLine running from 0 to 4 in the order of the labels above.
      QLabel* value = s.Four()->SummaryLabel(static_cast<pagewing::CPageFour::SummaryLine>(line));
      QAccessibleInterface* valueFace = QAccessible::queryAccessibleInterface(value);
      // Gives pairs of an interface and its relation to the value. One pair is expected, and its
      // first part is the label.
      auto related = valueFace->relations(QAccessible::Label);
      ASSERT_EQ(related.size(), 1) << "the value is tied to its label";
      QAccessibleInterface* labelFace = related[0].first;
      EXPECT_EQ(labelFace->text(QAccessible::Name), labels[line]);
      QAccessibleInterface* page = valueFace->parent();
      // Compares positions among the children of the same parent, the order in which they are read
      // out.
      EXPECT_LT(page->indexOfChild(labelFace), page->indexOfChild(valueFace))
          << "the label is read first";
    }
    Cancel(s);
  });
  CSendDialog send(nullptr, 0);
  EXPECT_EQ(name(send.findChild<QListWidget*>("files")), "Files:");
}

// Each case spoils one of the two fields, for example with 30 February or with nothing at all. The
// dialog must stay open, show one message and put the focus on that field; after a correction the
// second OK closes it.
TEST_F(WizardTest, AScheduleThatIsNoTimeOrDateKeepsTheDialogOpen) {
  struct Case {
    const char* time;
    const char* date;
    const char* badField;
  } cases[] = {
      {"25:99:00", "2027-01-15", "time"},
      {"12:00:00", "1975-02-30", "date"},
      {"", "2027-01-15", "time"},
      {"12:00", "", "date"},
      {"12:00", "2108-01-01", "date"},
  };
  for (const Case& c : cases) {
    // Capturing c by reference is sound here, because it names an element of cases, which lives
    // until Run below has used the answers.
    prompter_->dialogs.push_back([this, &c](QDialog& d) {
      SCOPED_TRACE(std::string(c.time) + " " + c.date);
      auto& delivery = dynamic_cast<pagewing::CDeliveryDialog&>(d);
      faxtest::Click(delivery.OptionButton(1));
      delivery.TimeControl()->setText(c.time);
      delivery.DateControl()->setText(c.date);
      size_t before = prompter_->messages.size();
      // OK is clicked as a user would, since the values are checked on that way; merely returning
      // Accepted would show nothing about the checks.
      faxtest::Click(d.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok));
      EXPECT_TRUE(d.isVisible()) << "the dialog stays open";
      EXPECT_EQ(prompter_->messages.size(), before + 1);
      // An EXPECT goes on after a failure, so back() is guarded against an empty list.
      if (prompter_->messages.size() > before) {
        EXPECT_EQ(prompter_->messages.back().caption, "Delivery Options");
        // The empty time is left out, because an empty text is found in every message and the
        // check would prove nothing.
        if (*c.time && std::string(c.badField) == "time") {
          EXPECT_NE(prompter_->messages.back().text.find(c.time), std::string::npos);
        }
      }
      // The focused field's object name is compared with badField, so the case also tells which of
      // the two was found wrong.
      EXPECT_EQ(QApplication::focusWidget()->objectName().toStdString(), c.badField);
      delivery.TimeControl()->setText("23:30:00");
      delivery.DateControl()->setText("2027-01-15");
      faxtest::Click(d.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok));
      EXPECT_FALSE(d.isVisible());
      return d.result();
    });
  }
  Run(0, [&](CFxWizSheet& s) {
    TypeRecipient(s, "Ann", "555-0100");
    Next(s);
    faxtest::Click(s.Two()->CoverBox());
    Next(s);
    // One click per case, and each opens a dialog that uses up one queued answer. The corrected
    // values must arrive on the page each time.
    for (size_t i = 0; i < std::size(cases); ++i) {
      faxtest::Click(s.Three()->DeliveryButton());
      EXPECT_EQ(s.Three()->DeliveryMode(), 1);
      EXPECT_EQ(s.Three()->TimeText(), "23:30:00");
    }
    Next(s);
    EXPECT_EQ(s.Four()->Summary(pagewing::CPageFour::kDeliveryTime), "23:30:00 on 2027-01-15");
    Cancel(s);
  });
  EXPECT_EQ(prompter_->unexpectedDialogs, 0);
}

}  // namespace

namespace {

// The sheet's button that Return presses now.
QPushButton* DefaultButton(QWidget& sheet) {
  // isDefault() marks the button that a QDialog presses on Return. Without one the result is null,
  // which makes the caller's comparison fail instead of crashing.
  for (QPushButton* b : sheet.findChildren<QPushButton*>())
    if (b->isDefault()) return b;
  return nullptr;
}

}  // namespace

// Plays the wizard twice with the keyboard. The first run ends on the intro page; the second goes
// through to the summary and checks on the way which widget holds the focus and what Return does
// there.
TEST_F(WizardTest, ReturnAndTheFocusGoWhereTheUserExpects) {
  // Turned off from the intro page: Space ticks the box that has the focus, Return
  // finishes.
  Run(0, [](CFxWizSheet& s) {
    EXPECT_EQ(QApplication::focusWidget(), s.Intro()->DontShowBox());
    faxtest::Press(Qt::Key_Space);
    ASSERT_TRUE(s.Intro()->DontShowBox()->isChecked());
    EXPECT_EQ(DefaultButton(s), faxtest::SheetButton(&s, "finishButton"));
    faxtest::Press(Qt::Key_Return);
    EXPECT_FALSE(s.isVisible()) << "Return pressed Finish";
  });
  EXPECT_EQ(parent_.showSendDialogRequests, 1);

  // The first run stored 1. It is set back, because with the box ticked the intro page offers
  // Finish instead of Next, and Return would not lead to page 1.
  WriteSetting(pagewing::kSettingsStore, pagewing::kWizardOffSectionId, pagewing::kWizardOffKeyId, 0);
  prompter_->files.push_back({fx_.MakeFile("a.txt")});
  Run(0, [this](CFxWizSheet& s) {
    faxtest::Press(Qt::Key_Return);
    ASSERT_EQ(s.CurrentIndex(), 1);
    EXPECT_EQ(QApplication::focusWidget(), s.One()->ToEdit()) << "the recipient page opens on To";
    QTest::keyClicks(QApplication::focusWidget(), "Ann");
    faxtest::Press(Qt::Key_Tab);
    QTest::keyClicks(QApplication::focusWidget(), "555-0100");
    faxtest::Press(Qt::Key_Return);
    ASSERT_EQ(s.CurrentIndex(), 2);
    faxtest::Press(Qt::Key_Return);
    ASSERT_EQ(s.CurrentIndex(), 3);
    // On the attachments page the focus may rest on Add File; Return still goes on.
    faxtest::Press(Qt::Key_A, Qt::AltModifier);
    ASSERT_TRUE(faxtest::WaitFor([&] { return s.Three()->LineCount() == 1; })) << "Alt+A: Add File";
    // In a QDialog a focused button with autoDefault takes over Return. Add File must not do so,
    // as the unchanged count of one file request confirms below.
    s.Three()->AddButton()->setFocus();
    faxtest::Press(Qt::Key_Return);
    EXPECT_EQ(s.CurrentIndex(), 4) << "Return went to Next, not to the focused Add File";
    EXPECT_EQ(prompter_->fileRequests.size(), 1u);
    Cancel(s);
  });
}

// The number is left out on purpose and the warning passed with its own Next, so the summary is
// reached while Finish is closed. The hint must then speak of the number and of Back instead of
// inviting a click on Finish.
TEST_F(WizardTest, TheSummarySaysWhyFinishIsClosedAndWhereToGo) {
  prompter_->dialogs.push_back([](QDialog& d) {
    faxtest::Click(d.findChild<QPushButton*>("nextButton"));
    return d.result();
  });
  Run(0, [](CFxWizSheet& s) {
    Next(s);
    Next(s);  // no number: the warning's Next goes on
    faxtest::Click(s.Two()->CoverBox());
    Next(s);
    Next(s);
    ASSERT_EQ(s.CurrentIndex(), 4);
    EXPECT_FALSE(s.IsFinishEnabled());
    QString hint = s.Four()->FinishHint()->text();
    EXPECT_FALSE(hint.contains("click Finish")) << hint.toStdString();
    EXPECT_TRUE(hint.contains("number") && hint.contains("Back")) << hint.toStdString();
    faxtest::SaveScreenshot(&s, "fax-wizard-summary-no-number");
    // Nothing was entered for these four lines. Their accessible name must be "none", so that a
    // reader hears a value and not silence.
    for (auto line : {pagewing::CPageFour::kTo, pagewing::CPageFour::kNumber,
                      pagewing::CPageFour::kSubject, pagewing::CPageFour::kAttachments}) {
      QAccessibleInterface* value =
          QAccessible::queryAccessibleInterface(s.Four()->SummaryLabel(line));
      EXPECT_EQ(value->text(QAccessible::Name), "none") << "an empty value is read as empty";
    }
    // Three steps lead from the summary, 4, to the recipient page, 1. With the number filled in,
    // three steps lead back, and the hint changes.
    Back(s);
    Back(s);
    Back(s);
    QTest::keyClicks(s.One()->NumberEdit(), "555-0100");
    Next(s);
    Next(s);
    Next(s);
    EXPECT_EQ(s.Four()->FinishHint()->text(), "To send your fax, click Finish.");
    EXPECT_TRUE(s.IsFinishEnabled());
    Cancel(s);
  });
}

// The field accepts a text that is too long and the page refuses it, so the user sees the whole
// input. 200 characters are reported with their length and the limit; exactly 78 pass.
TEST_F(WizardTest, ATypedNumberOverTheLimitIsRefusedWithItsLength) {
  const std::string longNumber(200, '5');
  Run(0, [&](CFxWizSheet& s) {
    // The empty number types nothing, so the field is still empty when the long one is pasted.
    TypeRecipient(s, "Ann", "");
    QApplication::clipboard()->setText(QString::fromStdString(longNumber));
    s.One()->NumberEdit()->setFocus();
    faxtest::Press(Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(s.One()->NumberEdit()->text().size(), 200) << "nothing is cut without a word";
    Next(s);
    EXPECT_EQ(s.CurrentIndex(), 1);
    ASSERT_EQ(prompter_->messages.size(), 1u);
    EXPECT_NE(prompter_->messages[0].text.find("200 characters"), std::string::npos);
    EXPECT_NE(prompter_->messages[0].text.find("78"), std::string::npos);
    s.One()->NumberEdit()->setText(QString(78, '5'));
    Next(s);
    EXPECT_EQ(s.CurrentIndex(), 2) << "78 characters are fine";
    Cancel(s);
  });
  // The fax program keeps the same limit.
  CDispatchDriver fax(CreateAutomationObject(kSendFaxProgId));
  // Passed to the fax object directly, without the page's check in front of it: the call answers 1
  // and the report names the limit.
  EXPECT_EQ(fax.Call(kMemberRecipientNumber, {longNumber}).Short(), 1);
  EXPECT_NE(fax.Call(kMemberReport).Text().find("at most 78"), std::string::npos);
}

// Both dates are valid but lie in the past. The dialog must refuse them with a message that quotes
// the date as typed, and leave the field as it is instead of moving it to a later day.
TEST_F(WizardTest, AScheduleInThePastIsRefusedAndNeverChanged) {
  struct Case {
    const char* date;
    const char* time;
  } cases[] = {{"1970-01-01", "12:00:00"}, {"2001-05-06", "08:00:00"}};
  for (const Case& c : cases) {
    prompter_->dialogs.push_back([this, c](QDialog& d) {
      SCOPED_TRACE(c.date);
      auto& delivery = dynamic_cast<pagewing::CDeliveryDialog&>(d);
      faxtest::Click(delivery.OptionButton(1));
      delivery.TimeControl()->setText(c.time);
      delivery.DateControl()->setText(c.date);
      size_t before = prompter_->messages.size();
      faxtest::Click(d.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok));
      EXPECT_TRUE(d.isVisible()) << "refused";
      EXPECT_EQ(prompter_->messages.size(), before + 1);
      EXPECT_NE(prompter_->messages.back().text.find(c.date), std::string::npos)
          << "the message names the date as typed: " << prompter_->messages.back().text;
      EXPECT_EQ(delivery.DateControl()->text().toStdString(), c.date) << "the date is not changed";
      // Rejected drops what was chosen in the dialog, so the page keeps kSendNow although option 1
      // was clicked.
      return static_cast<int>(QDialog::Rejected);
    });
  }
  Run(0, [&](CFxWizSheet& s) {
    TypeRecipient(s, "Ann", "555-0100");
    Next(s);
    faxtest::Click(s.Two()->CoverBox());
    Next(s);
    for (size_t i = 0; i < std::size(cases); ++i) faxtest::Click(s.Three()->DeliveryButton());
    EXPECT_EQ(s.Three()->DeliveryMode(), pagewing::kSendNow);
    Cancel(s);
  });
  EXPECT_EQ(prompter_->unexpectedDialogs, 0);
}

TEST_F(WizardTest, TheAttachmentDialogOffersEveryFileFirst) {
  Run(0, [](CFxWizSheet& s) {
    TypeRecipient(s, "Ann", "555-0100");
    Next(s);
    faxtest::Click(s.Two()->CoverBox());
    Next(s);
    // No files are queued, so the prompter records the request and returns an empty list, as if
    // the user had chosen nothing.
    faxtest::Click(s.Three()->AddButton());
    EXPECT_EQ(s.Three()->RemoveButton()->text(), "&Remove") << "no trailing blank";
    Cancel(s);
  });
  ASSERT_EQ(prompter_->fileRequests.size(), 1u);
  // The filter is one flat text divided by bars, a description followed by its pattern. kinds[0]
  // and kinds[1] thus belong together, and ten parts make five kinds of file.
  QStringList kinds = QString::fromStdString(prompter_->fileRequests[0].filter).split('|');
  ASSERT_GE(kinds.size(), 10);
  EXPECT_EQ(kinds[0], "All Files (*)");
  EXPECT_EQ(kinds[1], "*");
  QString all = kinds.join('|');
  for (const char* pattern : {"*.pdf", "*.ps", "*.tif", "*.txt"})
    EXPECT_TRUE(all.contains(pattern)) << pattern;
}

// The entry lies in country 44 and the location in country 1. The test doesn't say how such a
// number is written, just that the grid and the number field write it the same way.
TEST_F(WizardTest, ThePhonebookListAndTheNumberFieldReadAlike) {
  CDialingLocation home;
  home.name = "Home";
  home.countryCode = "1";
  home.areaCode = "617";
  home.internationalPrefix = "011";
  home.Save();
  fx_.Phonebook().AddPerson(fx_.Folder(), "Cy", "44", "20", "7946 0958");
  Run(0, [](CFxWizSheet& s) {
    Next(s);
    QTableWidget* grid = s.One()->Grid();
    // The column is found by its header, so the test doesn't depend on the column order; -1 left
    // over means that there is no such header.
    int numberColumn = -1;
    for (int c = 0; c < grid->columnCount(); ++c)
      if (grid->horizontalHeaderItem(c)->text() == "Fax Number") numberColumn = c;
    ASSERT_GE(numberColumn, 0);
    faxtest::ClickRow(grid, 0);
    EXPECT_EQ(grid->item(0, numberColumn)->text(), s.One()->NumberEdit()->text());
    auto* folders = s.One()->findChild<QComboBox*>("phonebookFolders");
    EXPECT_EQ(QAccessible::queryAccessibleInterface(folders)->text(QAccessible::Name), "Phonebook:")
        << "named by its label, not by its content";
    Cancel(s);
  });
}

// Attaches a text, a picture, a PDF and a PostScript file and ticks the preview box. The preview
// then comes up at Finish: rejecting it keeps the wizard open without an error, and accepting it
// on the second try sends the fax.
TEST_F(WizardTest, ThePreviewShowsTheFilledCoverAndTheFirstPagesBeforeTheFaxGoes) {
  std::string notes = fx_.MakeFile("notes.txt", "Figures for the first quarter\n");
  std::string chart = fx_.Dir() + "/chart.png";
  QImage picture(60, 40, QImage::Format_RGB32);
  picture.fill(Qt::darkBlue);
  ASSERT_TRUE(picture.save(QString::fromStdString(chart)));
  std::string pdf = fx_.Dir() + "/letter.pdf";
  {
    // The block ends the painter first and then the writer, so the PDF is complete on disk before
    // the wizard reads it.
    QPdfWriter writer(QString::fromStdString(pdf));
    QPainter painter(&writer);
    painter.drawText(200, 200, "A letter");
  }
  std::string postscript = fx_.MakeFile("drawing.ps", "%!PS-Adobe-3.0\nshowpage\n");
  prompter_->files.push_back({notes, chart, pdf, postscript});
  // Queues the same checks twice, since the preview is opened by both clicks on Finish: the first
  // answer holds the fax back and the second lets it go.
  for (int answer : {QDialog::Rejected, QDialog::Accepted}) {
    prompter_->dialogs.push_back([answer](QDialog& d) -> int {
      auto& preview = dynamic_cast<CFaxPreview&>(d);
      // The cover comes first and the files follow in the order they were attached. PostScript has
      // a page that isn't drawn; for the PDF, CanDrawPdf() decides both that and the caption.
      struct Expected {
        const char* caption;
        bool drawn;
      } expected[] = {{"Cover page", true},
                      {"notes.txt: first page", true},
                      {"chart.png: first page", true},
                      {CanDrawPdf() ? "letter.pdf: first page" : "letter.pdf", CanDrawPdf()},
                      {"drawing.ps", false}};
      const std::vector<PreviewPage>& pages = preview.Pages();
      EXPECT_EQ(pages.size(), std::size(expected));
      // Left early, because indexing with a different length would run past expected. An ASSERT
      // can't be used here, as it returns no value from a function that must give an int.
      if (pages.size() != std::size(expected)) return answer;
      for (size_t i = 0; i < pages.size(); ++i) {
        EXPECT_EQ(pages[i].caption.toStdString(), expected[i].caption);
        EXPECT_EQ(pages[i].drawn, expected[i].drawn) << expected[i].caption;
        // Checked for pages that aren't drawn as well: they too have an image of the full page
        // size.
        EXPECT_EQ(pages[i].image.size(), PreviewPageSize());
      }
      // The first four values were entered by the script. "Facsimile" was not, so it has to come
      // from the cover page itself.
      for (const char* value : {"Ann Smith", "555-0100", "Plans", "See the figures.", "Facsimile"})
        EXPECT_TRUE(pages[0].text.contains(value)) << value;
      EXPECT_EQ(faxtest::MnemonicClashes(&d).join("; ").toStdString(), "");
      EXPECT_EQ(faxtest::UnnamedControls(&d).join("; ").toStdString(), "");
      EXPECT_EQ(faxtest::ButtonsWithoutMnemonic(&d).join("; ").toStdString(), "");
      faxtest::SaveScreenshot(&d, "fax-preview");
      return answer;
    });
  }
  int result = Run(0, [this](CFxWizSheet& s) {
    TypeRecipient(s, "Ann Smith", "555-0100");
    Next(s);
    QTest::keyClicks(s.Two()->SubjectEdit(), "Plans");
    faxtest::Click(s.Two()->CoverBox());
    s.Two()->CoverCombo()->setCurrentIndex(1);
    QTest::keyClicks(s.Two()->MessageEdit(), "See the figures.");
    Next(s);
    faxtest::Click(s.Three()->AddButton());
    Next(s);
    faxtest::Click(s.Four()->PreviewBox());
    // Answered with Rejected from the queue. The sheet must still be on the summary with nothing
    // sent, so that the Finish below can try again.
    Finish(s);
    ASSERT_TRUE(s.isVisible()) << "Cancel in the preview keeps the wizard";
    EXPECT_EQ(s.CurrentIndex(), 4);
    EXPECT_TRUE(fx_.Recorder().sent.empty());
    EXPECT_TRUE(prompter_->messages.empty()) << "holding the fax back is no error";
    Finish(s);
  });
  EXPECT_EQ(result, 1);
  EXPECT_TRUE(prompter_->dialogs.empty()) << "the preview came twice";
  ASSERT_EQ(fx_.Recorder().sent.size(), 1u);
  EXPECT_TRUE(fx_.Recorder().sent[0].preview);
  EXPECT_EQ(fx_.Recorder().sent[0].attachments.size(), 4u);
}
