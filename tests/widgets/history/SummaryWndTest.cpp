// The transfer history window: entries for files that are there and that are gone, the
// marks of failed and flagged transfers, renaming on disk, moving to the trash.

#include "framework/history/SummaryWnd.h"
#include "framework/listctrl/BaseListCtrl.h"
#include "tests/support/FileBytes.h"
#include "tests/support/Screenshot.h"
#include "tests/unit/framework/RecordingOpener.h"
#include "tests/unit/framework/TempSettings.h"

#include <QAccessible>
#include <QFileInfo>
#include <QMimeData>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeView>

#include <gtest/gtest.h>

namespace {

// Drives a transfer history window over real files in a temporary folder and checks the disk as
// well as the list. The fixture gives the window an opener whose opened paths can be read back and
// a prompter that answers from a flag, so no question waits for a user. A test writes its files,
// adds them as entries, acts through the list, its model or a command, and then compares rows,
// files and recorded calls. Rows count from 0 in the order the entries were added.
class ScriptedPrompter : public CHistoryPrompter {
 public:
  // The count is noted before the answer is given, so questions that are refused are recorded too.
  bool ConfirmMoveToTrash(QWidget*, int count) override {
    asked.push_back(count);
    return agree;
  }
  void ShowError(QWidget*, const std::string& text) override { errors.push_back(text); }
  // Consent is the default; a test that wants a refusal sets this to false before the command.
  bool agree = true;
  std::vector<int> asked;
  std::vector<std::string> errors;
};

class SummaryWndTest : public ::testing::Test {
 protected:
  // The data folder is redirected before the window is built, so nothing the window does can reach
  // the user's own trash.
  SummaryWndTest() {
    // The trash lives in the data folder; keep it inside the test's own folder.
    qputenv("XDG_DATA_HOME", dir_.filePath("data").toUtf8());
    main_.resize(800, 500);
    main_.show();
    window_ = std::make_unique<CSummaryWnd>(&main_, opener_, prompter_);
  }
  ~SummaryWndTest() override { qunsetenv("XDG_DATA_HOME"); }

  // Writes the bytes under the test's folder and returns the full path in the form AddEntry takes.
  std::string File(const std::string& name, const std::string& bytes) {
    const std::string path = dir_.filePath(QString::fromStdString(name)).toStdString();
    WriteWhole(path, bytes);
    return path;
  }
  // The tests read column 0 as the file name, 1 as the folder and 2 as the size.
  QString Text(int entry, int column) { return window_->List()->ColumnText(entry, column); }
  void Select(int entry) { window_->List()->SelectItem(entry, true, true); }

  TempSettings settings_;
  QTemporaryDir dir_;
  QWidget main_;
  RecordingOpener opener_;
  ScriptedPrompter prompter_;
  // Declared last and so destroyed first, while the main window, opener and prompter it was given
  // still exist. If the main window went first and owned this one as a Qt parent, it would be
  // deleted twice.
  std::unique_ptr<CSummaryWnd> window_;
};

TEST_F(SummaryWndTest, ShowsEachFileWithItsFolderSizeAndMarks) {
  const std::string present = File("report.txt", std::string(3000, 'x'));
  window_->AddEntry(present, CheckResult::Clean, true);
  window_->AddEntry(File("eicar.com", "x"), CheckResult::Found, true);
  // Only the path is made up here; no such file is written. Row 2 thus stands for a transfer that
  // failed and left nothing on disk.
  window_->AddEntry(dir_.filePath("gone.zip").toStdString(), CheckResult::Clean, false);

  EXPECT_TRUE(window_->isVisible()) << "the first entry shows the window";
  EXPECT_TRUE(window_->testAttribute(Qt::WA_ShowWithoutActivating)) << "without taking the keyboard";
  ASSERT_EQ(window_->EntryCount(), 3);
  EXPECT_EQ(Text(0, 0), "report.txt");
  EXPECT_EQ(Text(0, 1), dir_.path());
  EXPECT_FALSE(Text(0, 2).isEmpty());
  EXPECT_FALSE(Text(0, 4).isEmpty());
  EXPECT_TRUE(Text(2, 2).isEmpty()) << "a missing file has no size";
  // Row 1 is the entry added with CheckResult::Found; its mark is an icon with a tool tip in the
  // name column.
  const QModelIndex flagged = window_->List()->Model()->index(1, 0);
  EXPECT_FALSE(flagged.data(Qt::DecorationRole).value<QIcon>().isNull());
  EXPECT_FALSE(flagged.data(Qt::ToolTipRole).toString().isEmpty());
  testing_support::SaveScreenshot(*window_, "transfer-history");

  // A window of its own to a screen reader, named by its title, with the list inside.
  QAccessibleInterface* face = QAccessible::queryAccessibleInterface(window_.get());
  ASSERT_NE(face, nullptr);
  EXPECT_EQ(face->role(), QAccessible::Window);
  EXPECT_EQ(face->text(QAccessible::Name), window_->windowTitle());
  EXPECT_GT(face->childCount(), 0);
}

TEST_F(SummaryWndTest, EnterOpensTheSelectedFiles) {
  const std::string path = File("a.txt", "a");
  window_->AddEntry(path, CheckResult::Clean, true);
  Select(0);
  window_->activateWindow();
  // The key goes to the inner view, which is where the keyboard is when a user presses Enter on a
  // row.
  QTest::keyClick(window_->List()->DetailsView(), Qt::Key_Return);
  // Comparing the whole list also catches a file that is opened twice.
  EXPECT_EQ(opener_.opened, std::vector<std::string>{path});
}

TEST_F(SummaryWndTest, RenamingAFileRenamesItOnDiskButNeverOverAnother) {
  const std::string path = File("old.txt", "keep me");
  const std::string other = File("taken.txt", "other file");
  window_->AddEntry(path, CheckResult::Clean, true);
  QAbstractItemModel* model = window_->List()->Model();

  // Setting the model's data is what an edit in the row does when it is committed. The name is
  // taken, so one error is shown, the other file keeps its bytes and the row goes back to its old
  // name.
  model->setData(model->index(0, 0), "taken.txt");
  EXPECT_EQ(prompter_.errors.size(), 1u);
  EXPECT_EQ(ReadWhole(other), "other file");
  EXPECT_EQ(Text(0, 0), "old.txt");

  model->setData(model->index(0, 0), "new.txt");
  const std::string renamed = dir_.filePath("new.txt").toStdString();
  // The old bytes under the new name and nothing under the old one show that the file was moved
  // and not copied.
  EXPECT_EQ(ReadWhole(renamed), "keep me");
  EXPECT_FALSE(QFileInfo::exists(QString::fromStdString(path)));
  // The entry has to follow the file, or later commands on this row would act on a path that is
  // gone.
  EXPECT_EQ(window_->EntryPath(0), renamed);
}

TEST_F(SummaryWndTest, DeleteAsksThenMovesTheFilesToTheTrash) {
  const std::string a = File("a.txt", "a");
  const std::string b = File("b.txt", "b");
  window_->AddEntry(a, CheckResult::Clean, true);
  window_->AddEntry(b, CheckResult::Clean, true);
  // From row 0, column 0 to row 1, column 4: both rows in full width.
  window_->List()->SelectionModel()->select(
      QItemSelection(window_->List()->Model()->index(0, 0), window_->List()->Model()->index(1, 4)),
      QItemSelectionModel::Select);

  // The refusal comes first, while there is still something to lose: files and entries must both
  // stay.
  prompter_.agree = false;
  window_->RunCommand(CSummaryWnd::kDelete);
  EXPECT_TRUE(QFileInfo::exists(QString::fromStdString(a)));
  EXPECT_EQ(window_->EntryCount(), 2);

  prompter_.agree = true;
  window_->RunCommand(CSummaryWnd::kDelete);
  // One question for each command, each naming two files: the refused one and the accepted one.
  EXPECT_EQ(prompter_.asked, (std::vector<int>{2, 2}));
  EXPECT_FALSE(QFileInfo::exists(QString::fromStdString(a)));
  EXPECT_FALSE(QFileInfo::exists(QString::fromStdString(b)));
  // Into the home trash of the data folder, even though that folder did not exist yet.
  EXPECT_TRUE(QFileInfo::exists(dir_.filePath("data/Trash/files/a.txt")));
  // The desktop trash keeps the file under files/ and a record of where it came from under info/,
  // so both halves are checked.
  EXPECT_TRUE(QFileInfo::exists(dir_.filePath("data/Trash/info/b.txt.trashinfo")));
  EXPECT_EQ(window_->EntryCount(), 0);
  EXPECT_TRUE(prompter_.errors.empty());
}

TEST_F(SummaryWndTest, DraggedEntriesCarryTheirFilesAsUris) {
  const std::string a = File("a file.txt", "a");
  const std::string gone = File("gone.txt", "g");
  const std::string b = File("b.txt", "b");
  window_->AddEntry(a, CheckResult::Clean, true);
  window_->AddEntry(gone, CheckResult::Clean, true);
  window_->AddEntry(b, CheckResult::Clean, true);
  // Removed only after it was added, so its row is still in the list and becomes part of the
  // selection below.
  QFile::remove(QString::fromStdString(gone));
  EXPECT_EQ(window_->DragDataOfSelection(), nullptr) << "nothing selected, nothing dragged";

  window_->List()->SelectionModel()->select(
      QItemSelection(window_->List()->Model()->index(0, 0), window_->List()->Model()->index(2, 4)),
      QItemSelectionModel::Select);
  // The test takes ownership of the returned data and must free it, as no drag is started that
  // would.
  std::unique_ptr<QMimeData> data(window_->DragDataOfSelection());
  ASSERT_NE(data, nullptr);
  EXPECT_TRUE(data->hasFormat("text/uri-list"));
  // A file that has gone is left out; a space in a name is escaped as file URIs want.
  std::vector<QString> uris;
  for (const QUrl& url : data->urls()) uris.push_back(url.toString(QUrl::FullyEncoded));
  // Sorting makes the comparison independent of the order in the drag data. It also puts
  // "a%20file.txt" in front of "b.txt", which the last check relies on.
  std::sort(uris.begin(), uris.end());
  EXPECT_EQ(uris, (std::vector<QString>{QUrl::fromLocalFile(QString::fromStdString(a)).toString(QUrl::FullyEncoded),
                                        QUrl::fromLocalFile(QString::fromStdString(b)).toString(QUrl::FullyEncoded)}));
  EXPECT_TRUE(uris.front().contains("a%20file.txt"));
}

TEST_F(SummaryWndTest, ASettingsChangeDropsEntriesWhoseFileHasGone) {
  const std::string a = File("a.txt", "a");
  window_->AddEntry(a, CheckResult::Clean, true);
  window_->AddEntry(File("b.txt", "b"), CheckResult::Clean, true);
  QFile::remove(QString::fromStdString(a));
  // Deleting the file does not by itself remove the row; this call does. The rows then close up,
  // so b.txt moves from row 1 to row 0.
  window_->RefreshEntries();
  ASSERT_EQ(window_->EntryCount(), 1);
  EXPECT_EQ(Text(0, 0), "b.txt");
}

}  // namespace
