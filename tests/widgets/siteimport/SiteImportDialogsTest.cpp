// The Import Sites checklist and the Export Sites dialog, driven as a user drives them.
#include "ftp/app/siteimportui/SiteExportDialog.h"
#include "ftp/app/siteimportui/SiteImportDialog.h"
#include "tests/support/Screenshot.h"
#include "tests/support/WhatsThisWalker.h"
#include "tests/unit/siteimport/ImportRig.h"

#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

using namespace siteimport;
using siteimport_test::FixturePath;
using siteimport_test::ImportRig;

// Answers both dialogs' questions with preset values and records each one, so that no message box
// blocks a test. The lists are not cleared between dialogs, which makes their sizes running totals
// when one prompter serves several.
class CScriptedImportPrompter final : public CImportPrompter {
 public:
  ExistingFile AskExisting(QWidget*, const std::string& path) override {
    existingAsked.push_back(path);
    return existingAnswer;
  }
  bool AskReplace(QWidget*, const std::string& path) override {
    replaceAsked.push_back(path);
    return replaceAnswer;
  }
  void Report(QWidget*, const QString& text, bool failed) override { reports.push_back({text.toStdString(), failed}); }

  ExistingFile existingAnswer = ExistingFile::KeepBoth;
  bool replaceAnswer = false;
  std::vector<std::string> existingAsked, replaceAsked;
  std::vector<std::pair<std::string, bool>> reports;
};

// Searches the top-level rows for the exact name in column 0 and gives nullptr when there is none.
// Where a test uses the result at once, the fixture must hold that name.
QTreeWidgetItem* Row(QTreeWidget* sites, const char* name) {
  const auto found = sites->findItems(QString::fromUtf8(name), Qt::MatchExactly, 0);
  return found.isEmpty() ? nullptr : found.front();
}

TEST(SiteImportDialog, TheTickedSitesAreMadeAndTheRestAreNot) {
  ImportRig rig;
  CScriptedImportPrompter prompter;
  CSiteImportDialog dialog(rig.maker, {FixturePath("sitemanager.xml")}, prompter);
  dialog.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));

  QTreeWidget* sites = dialog.Sites();
  ASSERT_EQ(sites->topLevelItemCount(), 6);
  QTreeWidgetItem* shell = Row(sites, "Shell");
  ASSERT_NE(shell, nullptr);
  EXPECT_EQ(shell->checkState(0), Qt::Checked);
  EXPECT_EQ(shell->text(1), "SFTP (SSH)");
  EXPECT_NE(Row(sites, "Legacy")->text(4).indexOf("account"), -1);
  // Column 3 shows where the site file will go: the folder, then the site's name with .ftp added.
  EXPECT_EQ(Row(sites, "Files (explicit TLS)")->text(3), "Work/Files (explicit TLS).ftp");
  EXPECT_NE(dialog.Messages()->toPlainText().indexOf("WebDAV"), -1);
  sites->setFocus();
  // Arrow keys change the current row, and Details has to follow it without a click or a tick. The
  // three steps depend on the order of the sites in the fixture.
  QTest::keyClick(sites, Qt::Key_Down);
  QTest::keyClick(sites, Qt::Key_Down);
  QTest::keyClick(sites, Qt::Key_Down);
  EXPECT_EQ(sites->currentItem(), Row(sites, "Legacy"));
  EXPECT_NE(dialog.Details()->text().indexOf("Work/Customers/Legacy.ftp"), -1);
  EXPECT_NE(dialog.Details()->text().indexOf("the account"), -1);
  testing_support::SaveScreenshot(dialog, "site-import");
  // Comparing with an empty list, and not just testing for emptiness, makes a failure print the
  // controls concerned.
  EXPECT_EQ(testing_support::ControlsWithoutWhatsThis(&dialog), QStringList());

  // The other five rows are left as they came up, ticked: 6 - 1 = 5 sites in the report and in the
  // book.
  Row(sites, "Guarded")->setCheckState(0, Qt::Unchecked);
  QTest::mouseClick(dialog.ImportButton(), Qt::LeftButton);
  ASSERT_EQ(prompter.reports.size(), 1u);
  EXPECT_FALSE(prompter.reports[0].second);
  EXPECT_NE(prompter.reports[0].first.find("5 sites were made"), std::string::npos) << prompter.reports[0].first;
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
  // The book is read back, so the test does not rest on the report's wording alone.
  const auto opened = rig.Opened();
  EXPECT_EQ(opened.size(), 5u);
  EXPECT_EQ(opened.count("Guarded.ftp"), 0u);
}

TEST(SiteImportDialog, AnExistingSiteFileIsReplacedOnlyAfterTheQuestion) {
  ImportRig rig;
  CScriptedImportPrompter prompter;
  // The rounds build on each other, as they share the book and the prompter. The second asks 3
  // times and adds 3 files to the 3 there; the third asks 3 more times, 6 in all, and the book
  // stays at 6. Their order must not change.
  const struct {
    ExistingFile answer;
    std::size_t questions;  // so far
    std::size_t files;      // in the book afterwards
  } rounds[] = {
      {ExistingFile::KeepBoth, 0, 3},  // nothing there yet: no question
      {ExistingFile::KeepBoth, 3, 6},  // each kept, each site made again under a new name
      {ExistingFile::Replace, 6, 6},   // each replaced in place
  };
  for (const auto& round : rounds) {
    CSiteImportDialog dialog(rig.maker, {FixturePath("bookmarks")}, prompter);
    // The answer has to be in place before the click, because the questions come while the import
    // runs.
    prompter.existingAnswer = round.answer;
    QTest::mouseClick(dialog.ImportButton(), Qt::LeftButton);
    EXPECT_EQ(prompter.existingAsked.size(), round.questions);
    EXPECT_EQ(rig.Opened().size(), round.files);
  }
  // The second round made this name by putting a number before the extension; the third replaced
  // files without adding another.
  EXPECT_EQ(rig.Opened().count("mirror (2).ftp"), 1u);
}

TEST(SiteExportDialog, PasswordsGoAlongOnlyWhenTickedAndAfterTheWarning) {
  ImportRig rig;
  CScriptedImportPrompter prompter;
  {
    // This import only fills the book, so that there are sites with a password to export.
    CSiteImportDialog importer(rig.maker, {FixturePath("sitemanager.xml")}, prompter);
    QTest::mouseClick(importer.ImportButton(), Qt::LeftButton);
  }
  QTemporaryDir elsewhere;
  const QString target = elsewhere.filePath("sitemanager.xml");
  // The export without passwords comes first, so the second one meets an existing file, has to
  // ask, and has to tighten that file's mode.
  for (const bool withPasswords : {false, true}) {
    SCOPED_TRACE(withPasswords);
    CSiteExportDialog dialog(rig.maker, prompter);
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    EXPECT_FALSE(dialog.PasswordWarning()->isVisible());
    if (withPasswords) {
      // The click lands near the left edge, on the tick itself, because the widget can be wider
      // than its text and a click at its centre could miss.
      QTest::mouseClick(dialog.PasswordsBox(), Qt::LeftButton, {}, QPoint(4, dialog.PasswordsBox()->height() / 2));
      EXPECT_TRUE(dialog.PasswordWarning()->isVisible());
      testing_support::SaveScreenshot(dialog, "site-export");
      EXPECT_EQ(testing_support::ControlsWithoutWhatsThis(&dialog), QStringList());
    }
    dialog.FileEdit()->setText(target);
    // The prompter refuses by default, which would keep the second export from replacing the file.
    prompter.replaceAnswer = true;
    QTest::mouseClick(dialog.ExportButton(), Qt::LeftButton);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    QFile file(target);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray xml = file.readAll();
    // The XML holds passwords in Base64, so the encoded form is searched for; the plain text would
    // not be found even when the password is there.
    EXPECT_EQ(xml.contains(QByteArray("s3cr3t w0rd").toBase64()), withPasswords);
    EXPECT_TRUE(xml.contains("<Host>files.example.com</Host>"));
    struct stat st {};
    ASSERT_EQ(stat(target.toLocal8Bit().constData(), &st), 0);
    // The mask drops the file type bits from st_mode. A file with passwords is for its owner only,
    // 0600, although the file it replaces was 0644.
    EXPECT_EQ(st.st_mode & 0777, withPasswords ? 0600u : 0644u);
  }
  // The second export asked before it replaced the first one's file.
  EXPECT_EQ(prompter.replaceAsked.size(), 1u);
}

}  // namespace
