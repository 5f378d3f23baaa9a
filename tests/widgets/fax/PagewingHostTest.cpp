// The fax program stand-in loads libPagewing.so with dlopen, runs the wizard over its
// window offscreen, and the fax it sends lands as a job file in the outbox.

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <unistd.h>

#include "faxhost/automation/SendFaxObject.h"
#include "faxhost/host/FaxHost.h"
#include "faxhost/host/HostOptions.h"
#include "faxhost/host/SendDialog.h"
#include "faxhost/settings/FaxtideSettings.h"
#include "faxhost/settings/RegistrySettingsStore.h"
#include "tests/widgets/fax/WizardDriver.h"

using namespace faxtide;

namespace {

template <typename T>
T* Child(QWidget* parent, const char* name) {
  // A missing child is recorded as a failure and null is returned, since a fatal assertion cannot
  // be used in a function that returns a value. The callers use the pointer at once, so the names
  // must match the dialog's object names.
  T* child = parent->findChild<T*>(name);
  EXPECT_TRUE(child) << name;
  return child;
}

// A picture of each page for a person to look at; not compared with anything.
void SaveScreenshot(QWidget& sheet, int page) {
  faxtest::SaveScreenshot(&sheet, QString("fax-wizard-page%1").arg(page));
}

// Each test runs the real wizard library over a host window, with settings, phonebook and outbox
// in a temporary folder. The prompter stands in for the user in file choices, messages and further
// dialogs: answers are queued before the step that asks for them.
class PagewingHostTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The host keeps its settings in the suite's store; here a file of the test's own.
    qputenv("VELMORA_REGISTRY", dir_.filePath("registry.db").toUtf8());
    UseSuiteSettingsStore();
    RegisterFaxtideSettings();
    // Zero keeps the wizard on. The test that ticks the box against it relies on this start, and
    // so does every test that expects a wizard from SendFax.
    WriteSetting(kWizardStore, kWizardOffSection, kWizardOffKey, 0);
    SettingsStore().WriteText("Software\\Velmora\\Faxtide\\7.0\\Wizard Cover Pages", "formal.cov",
                              "Formal");

    HostOptions options;
    std::string error;
    outbox_ = dir_.filePath("outbox").toStdString();
    ASSERT_TRUE(ParseHostOptions({"--backend", "outbox", "--outbox", outbox_}, &options, &error))
        << error;
    InstallFaxBackEnd(MakeBackEnd(options));
    phonebook_ = CPhonebook::Open(dir_.filePath("phonebook.db").toStdString(), &error);
    ASSERT_TRUE(phonebook_) << error;
    StartSendFaxServer({phonebook_.get()});
    // An empty entry id opens the root of the phonebook. Its first row is the folder that the
    // tests fill, and only that folder's id is kept.
    auto root = phonebook_->OpenEntry({}, kIidContainer);
    folder_ = std::get<EntryId>(FindTag(root->Contents()->at(0), kTagEntryId)->value);

    auto prompter = std::make_unique<faxtest::ScriptedPrompter>();
    // The pointer is taken before ownership passes to InstallPrompter. It serves to queue answers
    // and read messages, and is valid only until TearDown installs null.
    prompter_ = prompter.get();
    InstallPrompter(std::move(prompter));
    host_ = std::make_unique<CFaxHost>(phonebook_.get(), PAGEWING_LIBRARY, 0);
    host_->show();
  }
  void TearDown() override {
    // The host goes first, while the prompter, the back end and the phonebook it was given still
    // exist. The server is then started with no phonebooks, since it held a plain pointer to one
    // that dies with the fixture.
    host_.reset();
    InstallPrompter(nullptr);
    InstallFaxBackEnd(nullptr);
    StartSendFaxServer({});
  }
  std::string MakeFile(const char* name) {
    QFile f(dir_.filePath(name));
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("page one\n");
    return dir_.filePath(name).toStdString();
  }
  // The one job file in the outbox.
  QJsonObject OnlyJob() {
    QDir outbox(QString::fromStdString(outbox_));
    QStringList files = outbox.entryList({"*.json"}, QDir::Files);
    // Every file is counted and not only the JSON ones, so a temporary file left beside the job
    // fails the test. A missing folder counts as empty.
    EXPECT_EQ(outbox.entryList(QDir::Files).size(), 1) << "one job file and nothing else";
    // An empty object lets the caller's later lookups yield defaults instead of indexing into an
    // empty list.
    if (files.size() != 1) return {};
    QFile f(outbox.filePath(files[0]));
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    return QJsonDocument::fromJson(f.readAll()).object();
  }
  // SendFax blocks in the wizard's modal loop, so the script has to run from inside that loop. The
  // script must close the sheet, or SendFax does not return; the result is SendFax's own.
  int SendFaxWhile(std::function<void(QDialog&)> script) {
    return faxtest::WhileModal<QDialog>(std::move(script), [this] { return host_->SendFax(); });
  }

  // Declared first and so destroyed last: the phonebook closes its file before the folder is
  // removed.
  QTemporaryDir dir_;
  std::string outbox_;
  std::unique_ptr<CPhonebook> phonebook_;
  EntryId folder_;
  faxtest::ScriptedPrompter* prompter_ = nullptr;
  std::unique_ptr<CFaxHost> host_;
};

TEST_F(PagewingHostTest, TheWizardSendsEveryRecipientSubjectCoverAttachmentsAndTime) {
  phonebook_->AddPerson(folder_, "Ann Smith", "", "617", "555-0100");
  EntryId cy = phonebook_->AddPerson(folder_, "Cy", "44", "20", "7946 0958");
  EntryId dee = phonebook_->AddPerson(folder_, "Dee", "", "", "555-0199");
  // A group is one row in the grid but two people in the job. Selecting Ann and Team therefore
  // gives three recipients.
  phonebook_->AddGroup(folder_, "Team", {cy, dee});
  std::string a = MakeFile("report.txt"), b = MakeFile("chart.fx1");
  prompter_->files.push_back({a, b});
  // Queued now, run later, when the click on the delivery button opens that dialog. The return
  // value serves as the dialog's result.
  prompter_->dialogs.push_back([](QDialog& delivery) {
    faxtest::Click(Child<QRadioButton>(&delivery, "schedule"));
    auto* time = Child<QLineEdit>(&delivery, "time");
    auto* date = Child<QLineEdit>(&delivery, "date");
    // The fields are cleared first because typed keys are added to the text already there.
    time->clear();
    QTest::keyClicks(time, "23:30");
    date->clear();
    QTest::keyClicks(date, "2027-01-15");
    return QDialog::Accepted;
  });

  int result = SendFaxWhile([](QDialog& sheet) {
    int page = 0;
    // Takes the picture before leaving the page, so the numbers follow the pages from 1. Four
    // calls give pages 1 to 4; the fifth has Finish instead and is pictured by hand.
    auto next = [&] {
      SaveScreenshot(sheet, ++page);
      faxtest::Click(faxtest::SheetButton(&sheet, "nextButton"));
    };
    EXPECT_EQ(sheet.windowTitle(), "Faxtide PRO Send Fax Wizard ");
    next();
    auto* grid = Child<QTableWidget>(&sheet, "phonebookGrid");
    ASSERT_EQ(grid->rowCount(), 4);
    faxtest::ClickRow(grid, 0);
    // Control adds this row to the selection; a plain click would drop Ann, chosen the line
    // before.
    faxtest::ClickRow(grid, 3, Qt::ControlModifier);
    next();
    QTest::keyClicks(Child<QLineEdit>(&sheet, "subject"), "Quarterly figures");
    faxtest::Click(Child<QCheckBox>(&sheet, "sendCover"));
    // Index 1 is the page registered in SetUp, as the job's formal.cov confirms below.
    Child<QComboBox>(&sheet, "coverPages")->setCurrentIndex(1);
    QTest::keyClicks(Child<QPlainTextEdit>(&sheet, "message"), "Two pages follow.");
    next();
    faxtest::Click(Child<QPushButton>(&sheet, "addFile"));
    faxtest::Click(Child<QPushButton>(&sheet, "delivery"));
    next();
    // The time was typed as 23:30; the summary and the job both carry it with seconds added.
    EXPECT_EQ(Child<QLabel>(&sheet, "summaryDelivery")->text(), "23:30:00 on 2027-01-15");
    SaveScreenshot(sheet, ++page);
    faxtest::Click(faxtest::SheetButton(&sheet, "finishButton"));
  });
  EXPECT_EQ(result, 1) << host_->LastError();
  QJsonObject job = OnlyJob();
  ASSERT_EQ(prompter_->messages.size(), 1u);
  EXPECT_EQ(prompter_->messages[0].caption, "Fax sent");
  EXPECT_NE(prompter_->messages[0].text.find(outbox_ + "/fax-"), std::string::npos)
      << "the confirmation names the job file: " << prompter_->messages[0].text;

  EXPECT_EQ(job["origin"].toString(), "wizard");
  EXPECT_EQ(job["subject"].toString(), "Quarterly figures");
  QJsonObject cover = job["cover"].toObject();
  EXPECT_TRUE(cover["send"].toBool());
  EXPECT_EQ(cover["page"].toString(), "formal.cov");
  EXPECT_EQ(cover["message"].toString(), "Two pages follow.");
  QJsonArray attachments = job["attachments"].toArray();
  ASSERT_EQ(attachments.size(), 2);
  EXPECT_EQ(attachments[0].toString().toStdString(), a);
  EXPECT_EQ(attachments[1].toString().toStdString(), b);
  QJsonArray recipients = job["recipients"].toArray();
  ASSERT_EQ(recipients.size(), 3) << "Ann, and Team's two members";
  QStringList names;
  for (const QJsonValue& r : recipients) {
    names << r.toObject()["name"].toString();
    QJsonObject delivery = r.toObject()["delivery"].toObject();
    // The schedule was entered once for the whole fax, yet the job repeats it for each recipient,
    // so it is checked in every one.
    EXPECT_EQ(delivery["mode"].toString(), "scheduled");
    EXPECT_EQ(delivery["date"].toString(), "2027-01-15");
    EXPECT_EQ(delivery["time"].toString(), "23:30:00");
  }
  EXPECT_EQ(names, (QStringList{"Ann Smith", "Cy", "Dee"}));
  EXPECT_EQ(recipients[1].toObject()["group"].toString(), "Team");
  // The number is put together from the three parts given to AddPerson: 44, 20 and 7946 0958
  // become +44 20 7946 0958.
  EXPECT_EQ(recipients[1].toObject()["number"].toString(), "+44 20 7946 0958");
}

TEST_F(PagewingHostTest, TurningTheWizardOffBringsTheHostsOwnSendDialog) {
  // This answer is for the host's own dialog, which opens only after the wizard has closed, so it
  // has to be queued before SendFax is called.
  prompter_->dialogs.push_back([](QDialog& send) {
    QTest::keyClicks(Child<QLineEdit>(&send, "to"), "Ann");
    QTest::keyClicks(Child<QLineEdit>(&send, "number"), "555-0100");
    QTest::keyClicks(Child<QLineEdit>(&send, "subject"), "Hi");
    for (QPushButton* b : send.findChildren<QPushButton*>())
      if (b->text() == "&Send") faxtest::Click(b);
    // The click on Send has already set the dialog's result, and the script passes it on
    // unchanged.
    return send.result();
  });
  int result = SendFaxWhile([](QDialog& sheet) {
    faxtest::Click(Child<QCheckBox>(&sheet, "dontShowWizard"));
    faxtest::Click(faxtest::SheetButton(&sheet, "finishButton"));
  });
  EXPECT_EQ(result, 1);
  // Delivers whatever is still queued when SendFax returns, so that the count and the job are read
  // after the send dialog has done its work.
  QCoreApplication::sendPostedEvents();
  EXPECT_EQ(host_->SendDialogsShown(), 1);
  QJsonObject job = OnlyJob();
  EXPECT_EQ(job["subject"].toString(), "Hi");
  EXPECT_EQ(job["recipients"].toArray()[0].toObject()["number"].toString(), "555-0100");

  // From now on the command goes straight to the send dialog.
  prompter_->dialogs.push_back([](QDialog&) { return QDialog::Rejected; });
  // No wizard script is needed any more: the stored setting skips the sheet. The rejected dialog
  // gives -1, and no second job is sent.
  EXPECT_EQ(host_->SendFax(), -1);
  EXPECT_EQ(host_->SendDialogsShown(), 2);
}

TEST_F(PagewingHostTest, TheSendDialogRefusesANumberThatCannotBeDialled) {
  CSendDialog send(host_.get(), 0);
  // The text holds digits as well as letters, so finding some digits is not enough to accept it.
  // The message has to quote the entry as typed.
  QTest::keyClicks(Child<QLineEdit>(&send, "number"), "call me maybe 12ab");
  EXPECT_FALSE(send.Send());
  ASSERT_EQ(prompter_->messages.size(), 1u);
  EXPECT_NE(prompter_->messages[0].text.find("call me maybe 12ab"), std::string::npos);
  EXPECT_TRUE(QDir(QString::fromStdString(outbox_)).entryList(QDir::Files).isEmpty());
}

TEST_F(PagewingHostTest, AMissingWizardLibraryIsReported) {
  // A second host with a library path that leads nowhere; its wizard is started directly, and the
  // failure must come back as -1 with a message.
  CFaxHost host(phonebook_.get(), dir_.filePath("libNoSuchWizard.so").toStdString(), 0);
  EXPECT_EQ(host.RunWizard(), -1);
  ASSERT_EQ(prompter_->messages.size(), 1u);
  EXPECT_NE(prompter_->messages[0].text.find("cannot be started"), std::string::npos);
}

// Types Ann as a new phonebook entry, a subject and a cover page, and presses Finish.
void FillAndFinish(QDialog& sheet) {
  // Expects the sheet on its first page. Finish is pressed on the subject page, without visiting
  // the attachments.
  faxtest::Click(faxtest::SheetButton(&sheet, "nextButton"));
  QTest::keyClicks(Child<QLineEdit>(&sheet, "to"), "Ann Smith");
  QTest::keyClicks(Child<QLineEdit>(&sheet, "number"), "555-0100");
  // Asks for a phonebook entry, so that the callers can tell from the number of entries whether a
  // submission went through.
  faxtest::Click(Child<QCheckBox>(&sheet, "addToPhonebook"));
  faxtest::Click(faxtest::SheetButton(&sheet, "nextButton"));
  QTest::keyClicks(Child<QLineEdit>(&sheet, "subject"), "Plans");
  faxtest::Click(Child<QCheckBox>(&sheet, "sendCover"));
  faxtest::Click(faxtest::SheetButton(&sheet, "finishButton"));
}

size_t Entries(CPhonebook& phonebook, const EntryId& folder) {
  return phonebook.OpenEntry(folder, kIidContainer)->Contents()->size();
}

TEST_F(PagewingHostTest, AnOutboxThatCannotBeWrittenKeepsTheWizardOpen) {
  struct Case {
    const char* name;
    std::function<std::string()> outbox;  // empty: the case does not apply here
  } cases[] = {
      {"a read-only folder",
       [this]() -> std::string {
         // Permissions do not bind the superuser.
         if (geteuid() == 0) return {};
         // The folder can be read and entered but not written to, so the outbox below it cannot be
         // created.
         QDir().mkpath(dir_.filePath("locked"));
         QFile::setPermissions(dir_.filePath("locked"), QFile::ReadOwner | QFile::ExeOwner);
         return dir_.filePath("locked/outbox").toStdString();
       }},
      {"a file where the folder should be",
       [this] {
         // A plain file takes the place of the parent folder, so no outbox can be made under it,
         // whatever the permissions.
         MakeFile("taken");
         return dir_.filePath("taken/outbox").toStdString();
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string outbox = c.outbox();
    if (outbox.empty()) continue;
    InstallFaxBackEnd(std::make_unique<COutboxBackEnd>(outbox));
    // The cases share one prompter; without this the message of the first case would be counted in
    // the second.
    prompter_->messages.clear();
    size_t before = Entries(*phonebook_, folder_);
    int result = SendFaxWhile([&](QDialog& sheet) {
      FillAndFinish(sheet);
      ASSERT_TRUE(sheet.isVisible()) << "the wizard stays open";
      ASSERT_EQ(prompter_->messages.size(), 1u);
      // Cuts the last path part, so ".../locked/outbox" is looked for as ".../locked", the folder
      // that is the cause.
      EXPECT_NE(prompter_->messages[0].text.find(outbox.substr(0, outbox.rfind('/'))),
                std::string::npos)
          << "the reason names the folder: " << prompter_->messages[0].text;
      EXPECT_EQ(Entries(*phonebook_, folder_), before) << "nobody was added to the phonebook";
      EXPECT_EQ(Child<QLineEdit>(&sheet, "subject")->text(), "Plans");
      faxtest::SaveScreenshot(&sheet, "fax-wizard-after-failed-submission");
      faxtest::Click(faxtest::SheetButton(&sheet, "cancelButton"));
    });
    // The result is 1 after a Cancel as well, so it does not tell that a fax was sent. The
    // messages and the phonebook show that.
    EXPECT_EQ(result, 1);
  }
}

class SendfaxHostTest : public PagewingHostTest {
 protected:
  void SetUp() override {
    // The base comes first: it makes the temporary folder used for the log and installs the outbox
    // back end, which is then replaced.
    PagewingHostTest::SetUp();
    log_ = dir_.filePath("sendfax.log").toStdString();
    qputenv("STANDIN_SENDFAX_LOG", QByteArray::fromStdString(log_));
    InstallFaxBackEnd(std::make_unique<CSendfaxBackEnd>(STANDIN_SENDFAX, 20000));
  }
  void TearDown() override {
    // Environment variables belong to the process and would carry over into later tests.
    qunsetenv("STANDIN_SENDFAX");
    qunsetenv("STANDIN_SENDFAX_LOG");
    PagewingHostTest::TearDown();
  }
  std::string log_;
};

TEST_F(SendfaxHostTest, SendfaxRunsWithoutHoldingTheWindowAndItsAnswerReachesTheUser) {
  struct Case {
    const char* mode;
    const char* message;  // in the one message the user sees; empty: none
    bool added;           // Ann went into the phonebook
  } cases[] = {
      {"", "handed to " STANDIN_SENDFAX " as job", true},
      {"fail", "Can not reach server", false},
      {"hang", "", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(*c.mode ? c.mode : "queued");
    // Set before the wizard runs, because the program started for the fax inherits the environment
    // of that moment.
    qputenv("STANDIN_SENDFAX", c.mode);
    prompter_->messages.clear();
    size_t before = Entries(*phonebook_, folder_);
    int result = SendFaxWhile([&](QDialog& sheet) {
      FillAndFinish(sheet);
      // Finish came back while sendfax runs: the window is the user's.
      ASSERT_TRUE(sheet.isVisible());
      auto* note = Child<QLabel>(&sheet, "waitNote");
      EXPECT_TRUE(note->isVisible());
      EXPECT_TRUE(faxtest::SheetButton(&sheet, "cancelButton")->isEnabled());
      bool ticked = false;
      // The tick can come only from a running event loop, so it proves that waiting for sendfax
      // does not block the window.
      QTimer::singleShot(20, [&] { ticked = true; });
      EXPECT_TRUE(faxtest::WaitFor([&] { return ticked; })) << "the event loop runs";
      if (std::string(c.mode) == "hang") {
        faxtest::SaveScreenshot(&sheet, "fax-wizard-waiting-for-sendfax");
        faxtest::Click(faxtest::SheetButton(&sheet, "cancelButton"));
        EXPECT_FALSE(sheet.isVisible()) << "Cancel works while sendfax waits";
        return;
      }
      // The note disappears when sendfax has answered. After a success the sheet may be closed
      // already; after a failure it stays open with its fields kept, and Cancel ends it.
      ASSERT_TRUE(faxtest::WaitFor([&] { return !note->isVisible(); }));
      if (sheet.isVisible()) {
        EXPECT_EQ(Child<QLineEdit>(&sheet, "subject")->text(), "Plans");
        faxtest::Click(faxtest::SheetButton(&sheet, "cancelButton"));
      }
    });
    EXPECT_EQ(result, 1);
    if (*c.message) {
      ASSERT_EQ(prompter_->messages.size(), 1u);
      EXPECT_NE(prompter_->messages[0].text.find(c.message), std::string::npos)
          << prompter_->messages[0].text;
    } else {
      EXPECT_TRUE(prompter_->messages.empty());
    }
    // The entry is added only once sendfax has taken the job: the count grows by one in the first
    // case and stays the same after a failure or a Cancel.
    EXPECT_EQ(Entries(*phonebook_, folder_), before + (c.added ? 1 : 0));
  }
  QFile log(QString::fromStdString(log_));
  ASSERT_TRUE(log.open(QIODevice::ReadOnly));
  // The option and its value stand on lines of their own, and the recipient is passed as
  // name@number.
  EXPECT_TRUE(log.readAll().contains("-d\nAnn Smith@555-0100\n"));
}

}  // namespace
