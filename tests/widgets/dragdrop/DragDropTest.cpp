// Files between the site and the desktop in the running program, offscreen, against
// pyftpdlib: drops made of synthesised events and data, drags whose data is asked for as a
// drop target asks, and Copy and Paste through the process's clipboard.

#include "framework/history/SummaryWnd.h"
#include "framework/listctrl/BaseListCtrl.h"
#include "framework/settings/SettingsKey.h"
#include "ftp/app/commands/CommandIds.h"
#include "ftp/app/dragdrop/DragDrop.h"
#include "ftp/app/frame/MainFrame.h"
#include "ftp/app/frame/TransferNotices.h"
#include "ftp/app/log/MainCommLog.h"
#include "ftp/app/program/FtpApp.h"
#include "ftp/app/sitecommands/SiteTransferReports.h"
#include "ftp/app/transferui/SiteTransferDialog.h"
#include "ftp/app/views/DList.h"
#include "ftp/app/views/DLView.h"
#include "ftp/app/views/FLView.h"
#include "ftp/app/views/FileRowModel.h"
#include "tests/fixtures/QuietDocPrompter.h"
#include "tests/fixtures/RealFtpServers.h"
#include "tests/support/FileBytes.h"
#include "tests/support/LoopHelpers.h"
#include "tests/support/Screenshot.h"
#include "tests/unit/framework/TempSettings.h"

#include <QApplication>
#include <QPushButton>
#include <QClipboard>
#include <QDir>
#include <QDropEvent>
#include <QItemSelectionModel>
#include <QMimeData>
#include <QScrollBar>
#include <QTimer>
#include <QTreeView>
#include <QUrl>

#include <gtest/gtest.h>

#include <filesystem>

namespace {

using namespace ftpcmd;
using testing_support::RunLoopUntil;
namespace fs = std::filesystem;

// What a drop event's handler decided.
struct DropOutcome {
  // The enter and the drop are recorded apart, because a handler can take one and refuse the
  // other. Qt creates these events ignored, so true means that the handler accepted the event
  // itself.
  bool enterAccepted = false;
  bool dropAccepted = false;
  Qt::DropAction action = Qt::IgnoreAction;
};

// Drags `data` into `viewport` at `pos` and drops it there, as the desktop would; the
// Shift key asks for a move.
DropOutcome DropOn(QWidget* viewport, const QPoint& pos, const QMimeData& data,
                   Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
  // Both actions are offered, so the target is free to choose. With Shift held Qt proposes a move,
  // and a copy in the outcome is then the handler's own decision.
  const Qt::DropActions offered = Qt::CopyAction | Qt::MoveAction;
  DropOutcome outcome;
  // The order matters: QApplication passes a move or a drop on only to a widget that accepted the
  // enter before it. After a refused enter the other two reach no handler, and the drop stays
  // unaccepted.
  QDragEnterEvent enter(pos, offered, &data, Qt::NoButton, modifiers);
  QCoreApplication::sendEvent(viewport, &enter);
  outcome.enterAccepted = enter.isAccepted();
  QDragMoveEvent move(pos, offered, &data, Qt::NoButton, modifiers);
  QCoreApplication::sendEvent(viewport, &move);
  QDropEvent drop(QPointF(pos), offered, &data, Qt::NoButton, modifiers);
  QCoreApplication::sendEvent(viewport, &drop);
  outcome.dropAccepted = drop.isAccepted();
  outcome.action = drop.dropAction();
  return outcome;
}

// Each test gets its own server folder, settings and program. SetUp only prepares them; the
// program starts in StartAt, so that a test can first put more files on the server and find them
// in the first listing.
class DragDrop : public ::testing::Test {
 protected:
  void SetUp() override {
    // A skip in SetUp also keeps the test body from running, so a machine that cannot start the
    // server reports a skip with its reason and not a failure.
    if (!server_.Start()) GTEST_SKIP() << server_.Error();
    fs::create_directories(server_.Root() + "/pub/incoming");
    WriteWhole(server_.Root() + "/pub/readme.txt", "read me first\n");
    std::string binary;
    // 7 shares no factor with 256, so each run of 256 bytes holds every byte value once: 0, 7, 14
    // and so on, with i = 38 giving 266 & 0xFF = 10, a line feed. A transfer that altered line
    // ends would change this file.
    for (int i = 0; i < 70000; ++i) binary += static_cast<char>((i * 7) & 0xFF);
    WriteWhole(server_.Root() + "/pub/data.bin", binary);
    local_ = settings_.Folder() + "/local";
    fs::create_directories(local_);
    downloads_ = settings_.Folder() + "/downloads";
    QDir().mkpath(QString::fromStdString(downloads_));
    // The settings are written before StartApplication runs. The download path leads to an empty
    // folder of the test's own, where a test can see that a drag's files did not go there.
    CSettingsKey general(CSettingsKey::Root::CurrentUser, CSettingsKey::kGeneral);
    general.SetString("DownloadPath", downloads_);
    general.SetDword("ScanFiles", 0);
    general.SetDword("DisplayTransferHistory", 1);
    general.SetDword("AutoLaunchDownload", 0);
    general.SetDword("NotifyPlaySound", 0);
    // The clipboard belongs to the process and outlives a test. Files left on it by an earlier
    // test would enable Paste where a test expects it to be disabled.
    QGuiApplication::clipboard()->clear();
  }

  // Returns once the folder is listed and the connection is quiet. The folder has to hold
  // readme.txt, since that name marks the listing as arrived. A failed assertion here leaves only
  // this helper, and the test body goes on.
  void StartAt(const std::string& folder) {
    ASSERT_TRUE(app_.StartApplication({"ftp://127.0.0.1:" + std::to_string(server_.Port()) + folder}));
    ASSERT_TRUE(app_.StartProgram());
    app_.SetDocPrompter(&prompter_);
    app_.Frame()->resize(900, 600);
    ASSERT_TRUE(RunLoopUntil([&] { return Shows("readme.txt") && Idle(); }));
  }

  bool Shows(const std::string& name) const { return app_.Document()->Model().Files().IndexOf(name).has_value(); }
  // Both conditions are needed for a quiet program: the engine runs no command, and Refresh can be
  // given again. It says nothing about transfers on connections of their own, so a test that sends
  // a folder also looks at the files.
  bool Idle() {
    return app_.Document()->Engine().Current() == nullptr && app_.Commands().QueryCommand(kViewRefresh).enabled;
  }
  // A folder without a path gives an empty string, so a wait that compares paths simply goes on.
  std::string ShownPath() const {
    const CFolderModel& model = app_.Document()->Model();
    return model.Tree().FullPath(model.ShownFolder(), 1024).value_or(std::string());
  }

  // The rows are looked up at the time of the call, so the names must be listed already. The
  // selection is applied in one step at the end; an unknown name leaves the earlier selection as
  // it was.
  void SelectInList(const std::vector<std::string>& names) {
    FLView& list = *app_.ListView();
    QItemSelection selection;
    for (const std::string& name : names) {
      const std::optional<std::size_t> row = app_.Document()->Model().Files().IndexOf(name);
      ASSERT_TRUE(row.has_value()) << name;
      const QModelIndex index = list.RowModel()->index(static_cast<int>(*row), 0);
      selection.select(index, index);
    }
    // Only column 0 is put into the selection; the Rows flag widens it to whole rows, and
    // ClearAndSelect drops what was selected before.
    list.ListCtrl()->SelectionModel()->select(selection, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
  }

  // Searches the whole tree for the exact text and gives the first match, or null when there is
  // none. The tree keeps ownership of the item.
  QTreeWidgetItem* TreeItem(const std::string& text) {
    const QList<QTreeWidgetItem*> found =
        app_.TreeView()->Tree()->findItems(QString::fromStdString(text), Qt::MatchExactly | Qt::MatchRecursive);
    return found.isEmpty() ? nullptr : found.front();
  }
  QPoint CentreOf(QTreeWidgetItem* item) {
    DList& tree = *app_.TreeView()->Tree();
    // The scroll comes first, because visualItemRect answers in viewport coordinates and these
    // change with the scroll position. The item must not be null.
    tree.scrollToItem(item);
    return tree.visualItemRect(item).center();
  }

  std::string LogText() {
    MainCommLog& log = *app_.Log();
    log.SelectAll();
    return log.SelectedText();
  }

  // A history entry tells of a finished-file notice.
  std::size_t Notices() {
    // No history window counts as no entries, so a check for zero also holds when no window
    // exists.
    CSummaryWnd* window = app_.Frame()->Notices().History().Window();
    return window ? static_cast<std::size_t>(window->EntryCount()) : 0;
  }

  // Members are destroyed in reverse order: the program goes first, while its prompter, the server
  // and the settings still exist. Keep app_ last and settings_ first.
  TempSettings settings_;
  test_servers::PyftpdlibServer server_;
  std::string local_;
  std::string downloads_;
  QuietDocPrompter prompter_;
  CFtpApp app_;
};

TEST_F(DragDrop, AFolderDroppedOnATreeFolderArrivesThereWholeWithoutItsLinks) {
  StartAt("/pub");
  const std::string album = local_ + "/album";
  fs::create_directories(album + "/older");
  WriteWhole(album + "/a.txt", "alpha\n");
  // The length is given because the first byte is zero; without it the string would end there and
  // the file would be empty.
  WriteWhole(album + "/b.bin", std::string("\x00\x01\x02\xff", 4));
  WriteWhole(album + "/older/c.txt", "sent with its folder\n");
  WriteWhole(local_ + "/secret.txt", "outside the folder\n");
  fs::create_symlink(local_ + "/secret.txt", album + "/link.txt");
  WriteWhole(local_ + "/single.txt", "a file beside the folder\n");

  QTreeWidgetItem* incoming = TreeItem("incoming");
  ASSERT_NE(incoming, nullptr);
  QMimeData data;
  // Two local paths and one web address travel together. The address must not make the whole drop
  // fail, and the two local entries still have to arrive.
  data.setUrls({QUrl::fromLocalFile(QString::fromStdString(album)),
                QUrl::fromLocalFile(QString::fromStdString(local_ + "/single.txt")),
                QUrl(QStringLiteral("https://example.com/elsewhere.txt"))});
  // Shift asks the file manager's move: the drop is taken as a copy all the same, so that
  // the source keeps its files.
  const DropOutcome outcome =
      DropOn(app_.TreeView()->Tree()->viewport(), CentreOf(incoming), data, Qt::ShiftModifier);
  EXPECT_TRUE(outcome.enterAccepted);
  ASSERT_TRUE(outcome.dropAccepted);
  EXPECT_EQ(outcome.action, Qt::CopyAction);

  const std::string there = server_.Root() + "/pub/incoming";
  // A file can exist on the server before all its bytes are there, so the wait compares contents
  // and not names alone.
  ASSERT_TRUE(RunLoopUntil([&] {
    // The folder goes over connections of its own: its files are whole once they read so.
    return fs::exists(there + "/single.txt") && fs::exists(there + "/album/older/c.txt") &&
           ReadWhole(there + "/single.txt") == "a file beside the folder\n" &&
           ReadWhole(there + "/album/b.bin").size() == 4 && ReadWhole(there + "/album/a.txt") == "alpha\n" &&
           ReadWhole(there + "/album/older/c.txt") == "sent with its folder\n" && Idle();
  }));
  EXPECT_EQ(ReadWhole(there + "/album/a.txt"), "alpha\n");
  EXPECT_EQ(ReadWhole(there + "/album/b.bin"), std::string("\x00\x01\x02\xff", 4));
  EXPECT_EQ(ReadWhole(there + "/single.txt"), "a file beside the folder\n");
  EXPECT_FALSE(fs::exists(there + "/album/link.txt")) << "a link is not followed out of the folder";
  EXPECT_EQ(ReadWhole(there + "/album/older/c.txt"), "sent with its folder\n");
  EXPECT_TRUE(fs::exists(album + "/a.txt") && fs::exists(local_ + "/single.txt"));
  const std::string log = LogText();
  // The link is left out but not silently: the log names it by its path from the dropped folder
  // on.
  EXPECT_NE(log.find("album/link.txt: a link, not sent"), std::string::npos) << log;
  EXPECT_EQ(Notices(), 0u) << "a send from a drop gives no finished-file notice";
}

TEST_F(DragDrop, ADropOnTheHostOrOnAFileGoesToTheCurrentFolderAndDataWithoutLocalFilesIsRefused) {
  StartAt("/pub");
  WriteWhole(local_ + "/note.txt", "dropped on a file row\n");
  QMimeData files;
  files.setUrls({QUrl::fromLocalFile(QString::fromStdString(local_ + "/note.txt"))});
  QMimeData missing;
  // This address is local, but its file is never made, so the refusal has to come from looking at
  // the disk and not from the form of the address.
  missing.setUrls({QUrl::fromLocalFile(QString::fromStdString(local_ + "/gone.txt"))});

  // Text, and addresses of other machines, never land.
  QMimeData text;
  text.setText(QStringLiteral("just words"));
  QMimeData remote;
  remote.setUrls({QUrl(QStringLiteral("ftp://example.com/file.txt"))});
  QWidget* treeViewport = app_.TreeView()->Tree()->viewport();
  // Plain text is already refused at the enter. For the other two only the drop's answer is
  // checked, which leaves open when the handler turns them down.
  EXPECT_FALSE(DropOn(treeViewport, CentreOf(TreeItem("/")), text).enterAccepted);
  EXPECT_FALSE(DropOn(treeViewport, CentreOf(TreeItem("/")), remote).dropAccepted);
  EXPECT_FALSE(DropOn(treeViewport, CentreOf(TreeItem("/")), missing).dropAccepted) << "nothing there to send";

  // The file list: over a file row the drop goes to the current folder.
  FLView& list = *app_.ListView();
  const std::optional<std::size_t> row = app_.Document()->Model().Files().IndexOf("readme.txt");
  ASSERT_TRUE(row.has_value());
  QAbstractItemView* view = list.ListCtrl()->ActiveView();
  const QRect rect = view->visualRect(list.RowModel()->index(static_cast<int>(*row), 0));
  const DropOutcome outcome = DropOn(view->viewport(), rect.center(), files);
  ASSERT_TRUE(outcome.dropAccepted);
  // The file's existence alone may mean a send that is still under way; Idle adds that the command
  // has ended, so the content read next is complete.
  ASSERT_TRUE(RunLoopUntil([&] { return fs::exists(server_.Root() + "/pub/note.txt") && Idle(); })) << LogText();
  EXPECT_EQ(ReadWhole(server_.Root() + "/pub/note.txt"), "dropped on a file row\n");
}

TEST_F(DragDrop, ADragOverThePanesMarksTheFolderAndScrollsNearTheEdges) {
  // The folders, folder100 to folder139, are made before the start so that the first listing holds
  // them. Together with the low window they make both panes long enough to scroll.
  for (int i = 0; i < 40; ++i) fs::create_directories(server_.Root() + "/pub/folder" + std::to_string(100 + i));
  StartAt("/pub");
  app_.Frame()->resize(700, 360);
  WriteWhole(local_ + "/note.txt", "hovering\n");
  QMimeData data;
  data.setUrls({QUrl::fromLocalFile(QString::fromStdString(local_ + "/note.txt"))});
  DList& tree = *app_.TreeView()->Tree();
  QWidget* viewport = tree.viewport();
  tree.expandAll();
  // The scroll range follows from the layout, which may be done only when the event loop runs, so
  // the test waits for it before it relies on the bottom edge.
  ASSERT_TRUE(RunLoopUntil([&] { return tree.verticalScrollBar()->maximum() > 0; }, std::chrono::seconds(2)))
      << "the tree needs to scroll: " << viewport->height() << " high, " << tree.topLevelItemCount() << " hosts";
  tree.verticalScrollBar()->setValue(0);

  // Over a folder near the bottom edge: the folder is the target, and the tree moves down.
  QTreeWidgetItem* bottom = tree.itemAt(QPoint(40, viewport->height() - 4));
  ASSERT_NE(bottom, nullptr);
  // The height stays 4 pixels above the edge and is not the row's centre, because nearness to the
  // edge is what starts the scrolling.
  const QPoint nearBottom(tree.visualItemRect(bottom).center().x(), viewport->height() - 4);
  QDragEnterEvent enter(nearBottom, Qt::CopyAction, &data, Qt::NoButton, Qt::NoModifier);
  QCoreApplication::sendEvent(viewport, &enter);
  ASSERT_TRUE(enter.isAccepted());
  QDragMoveEvent move(nearBottom, Qt::CopyAction, &data, Qt::NoButton, Qt::NoModifier);
  QCoreApplication::sendEvent(viewport, &move);
  EXPECT_TRUE(move.isAccepted());
  EXPECT_EQ(bottom->background(0).color(), tree.palette().color(QPalette::Highlight));
  // No further event is sent here, so the tree has to scroll by itself while the pointer rests and
  // the loop runs.
  ASSERT_TRUE(RunLoopUntil([&] { return tree.verticalScrollBar()->value() >= 2; }));
  testing_support::SaveScreenshot(*app_.Frame(), "drop-target-in-the-folder-tree");

  // Near the top it climbs back, one step at a time.
  const int before = tree.verticalScrollBar()->value();
  QDragMoveEvent top(QPoint(40, 2), Qt::CopyAction, &data, Qt::NoButton, Qt::NoModifier);
  QCoreApplication::sendEvent(viewport, &top);
  ASSERT_TRUE(RunLoopUntil([&] { return tree.verticalScrollBar()->value() < before; }));

  QDragLeaveEvent leave;
  QCoreApplication::sendEvent(viewport, &leave);
  EXPECT_EQ(bottom->background(0).style(), Qt::NoBrush) << "the mark goes with the drag";
  const int after = tree.verticalScrollBar()->value();
  // A scroll timer that outlived the drag would get time to move the tree here; an immediate
  // comparison could not notice it.
  testing_support::RunLoopFor(std::chrono::milliseconds(250));
  EXPECT_EQ(tree.verticalScrollBar()->value(), after) << "no scrolling once the drag has left";

  // The file list moves on near its bottom edge as well.
  QAbstractItemView* list = app_.ListView()->ListCtrl()->ActiveView();
  ASSERT_GT(list->verticalScrollBar()->maximum(), 0);
  list->verticalScrollBar()->setValue(0);
  const QPoint listBottom(20, list->viewport()->height() - 2);
  QDragEnterEvent listEnter(listBottom, Qt::CopyAction, &data, Qt::NoButton, Qt::NoModifier);
  QCoreApplication::sendEvent(list->viewport(), &listEnter);
  ASSERT_TRUE(listEnter.isAccepted());
  ASSERT_TRUE(RunLoopUntil([&] { return list->verticalScrollBar()->value() >= 2; }));
  // Ends this drag too, so that the list is not left scrolling while the fixture is taken down.
  QDragLeaveEvent listLeave;
  QCoreApplication::sendEvent(list->viewport(), &listLeave);
}

TEST_F(DragDrop, DraggedFilesAreFetchedWhenTheTargetAsksAndAMoveLeavesThemOnTheSite) {
  StartAt("/pub");
  SelectInList({"readme.txt", "data.bin", "incoming"});

  // The runner works inside StartDrag and owns the data only until it returns, so the answers are
  // copied out here and checked afterwards.
  QByteArray uriList;
  QByteArray askedAgain;
  std::optional<QByteArray> askedMeanwhile;
  DropOutcome onOurTree;
  DropOutcome onOurList;
  app_.DragDrop()->SetDragRunner([&](std::unique_ptr<CFileDropData> data) {
    // The program's own drag is refused over both of its panes, before any data is made.
    onOurTree = DropOn(app_.TreeView()->Tree()->viewport(), CentreOf(TreeItem("incoming")), *data);
    onOurList = DropOn(app_.ListView()->ListCtrl()->ActiveView()->viewport(), QPoint(5, 5), *data);
    // A target that asks again while the files are on their way gets nothing.
    QTimer::singleShot(0, [&] { askedMeanwhile = data->data(QStringLiteral("text/uri-list")); });
    uriList = data->data(QStringLiteral("text/uri-list"));
    askedAgain = data->data(QStringLiteral("text/uri-list"));
    return Qt::MoveAction;
  });
  // As the list's views begin a drag once the mouse has moved far enough.
  ASSERT_TRUE(app_.ListView()->ListCtrl()->StartDrag());
  ASSERT_FALSE(uriList.isEmpty());
  EXPECT_FALSE(onOurTree.dropAccepted || onOurTree.enterAccepted);
  EXPECT_FALSE(onOurList.dropAccepted || onOurList.enterAccepted);

  // The list ends its lines with CR LF. "a\r\nb\r\n" is trimmed to "a\r\nb" and splits into "a\r"
  // and "b"; without the trim an empty third entry would appear. Two lines for three selected rows
  // show that the folder was left out. The remaining CR is trimmed for each line below.
  const QList<QByteArray> lines = uriList.trimmed().split('\n');
  ASSERT_EQ(lines.size(), 2) << uriList.toStdString();
  EXPECT_EQ(askedAgain, uriList) << "a second request is answered from the files already fetched";
  ASSERT_TRUE(askedMeanwhile.has_value());
  EXPECT_TRUE(askedMeanwhile->isEmpty());
  std::map<std::string, std::string> fetched;
  std::string folder;
  for (const QByteArray& line : lines) {
    const QUrl url = QUrl::fromEncoded(line.trimmed());
    ASSERT_TRUE(url.isLocalFile()) << line.toStdString();
    const fs::path path(url.toLocalFile().toStdString());
    fetched[path.filename().string()] = ReadWhole(path.string());
    folder = path.parent_path().string();
  }
  EXPECT_EQ(fetched["readme.txt"], ReadWhole(server_.Root() + "/pub/readme.txt"));
  EXPECT_EQ(fetched["data.bin"], ReadWhole(server_.Root() + "/pub/data.bin"));
  // The mask leaves the nine permission bits, and the result must be exactly 0700: everything for
  // the owner, nothing for the group or others.
  EXPECT_EQ(fs::status(folder).permissions() & fs::perms::all, fs::perms::owner_all) << "a private folder";
  EXPECT_FALSE(fs::exists(downloads_ + "/readme.txt"));

  // Waiting for quiet first gives a deletion that followed the move time to show, both on the disk
  // and as DELE, the FTP command for it, in the log.
  ASSERT_TRUE(RunLoopUntil([&] { return Idle(); }));
  EXPECT_TRUE(fs::exists(server_.Root() + "/pub/readme.txt") && fs::exists(server_.Root() + "/pub/data.bin"))
      << "a move never deletes remote files";
  EXPECT_EQ(LogText().find("DELE"), std::string::npos);
  EXPECT_EQ(Notices(), 0u) << "files fetched as a drag's data give no finished-file notice";
  EXPECT_FALSE(app_.DragDrop()->Busy());
  EXPECT_FALSE(app_.Document()->DragInProgress());
}

TEST_F(DragDrop, CancelDuringADragsFetchGivesTheTargetNothing) {
  // Eight megabytes keep the fetch going long enough for the timer to find the dialog and press
  // Cancel.
  std::string big(8 * 1024 * 1024, 'x');
  WriteWhole(server_.Root() + "/pub/big.bin", big);
  StartAt("/pub");
  // StartAt waits only for readme.txt, so the big file's row needs a wait of its own before it can
  // be selected.
  ASSERT_TRUE(RunLoopUntil([&] { return Shows("big.bin"); }));
  SelectInList({"big.bin", "readme.txt"});

  // Cancel as soon as the transfer dialog shows the first file.
  CSiteTransferDialog& dialog = *app_.TransferDialog();
  QTimer presser;
  presser.setInterval(1);
  QObject::connect(&presser, &QTimer::timeout, [&] {
    if (!dialog.isVisible()) return;
    // The timer stops before the screenshot and the click, so that Cancel is pressed once even if
    // either of them runs the event loop.
    presser.stop();
    testing_support::SaveScreenshot(dialog, "transfer-dialog-fetching-a-drag");
    dialog.CancelButton()->click();
  });
  std::optional<QByteArray> answer;
  std::optional<QByteArray> later;
  app_.DragDrop()->SetDragRunner([&](std::unique_ptr<CFileDropData> data) {
    // Started just before the request, because the click has to come from the event loop that runs
    // during the fetch.
    presser.start();
    answer = data->data(QStringLiteral("text/uri-list"));
    later = data->data(QStringLiteral("text/uri-list"));
    return Qt::CopyAction;
  });
  // True tells that a drag was run, not that its files arrived; the empty answers below tell of
  // the Cancel.
  ASSERT_TRUE(app_.DragDrop()->DragSelectedFiles());
  ASSERT_TRUE(answer.has_value() && later.has_value());
  EXPECT_TRUE(answer->isEmpty()) << answer->toStdString();
  EXPECT_TRUE(later->isEmpty()) << "a cancelled fetch is not tried again";
  ASSERT_TRUE(RunLoopUntil([&] { return Idle(); }));
  EXPECT_FALSE(app_.DragDrop()->Busy());
}

TEST_F(DragDrop, ADragOfFoldersAloneOffersNothing) {
  StartAt("/pub");
  SelectInList({"incoming"});
  bool ran = false;
  app_.DragDrop()->SetDragRunner([&](std::unique_ptr<CFileDropData>) {
    ran = true;
    return Qt::IgnoreAction;
  });
  // Folders are not offered as drag data, so nothing is left to drag here: the call answers false
  // and the runner is not reached.
  EXPECT_FALSE(app_.DragDrop()->DragSelectedFiles());
  EXPECT_FALSE(ran);
}

TEST_F(DragDrop, CopiedFilesArePastedIntoAnotherFolder) {
  StartAt("/pub");
  EXPECT_FALSE(app_.Commands().QueryCommand(kEditPaste).enabled) << "the clipboard holds no files";
  SelectInList({"readme.txt"});
  ASSERT_TRUE(app_.Commands().QueryCommand(kEditCopy).enabled);
  ASSERT_TRUE(app_.Commands().SendCommand(kEditCopy));
  EXPECT_FALSE(app_.Commands().QueryCommand(kEditCopy).enabled) << "while the Copy's files arrive";

  QClipboard& clipboard = *QGuiApplication::clipboard();
  // Copy returns before its files are fetched. The clipboard has its data only later, and Busy
  // must have ended as well before the test goes on.
  ASSERT_TRUE(RunLoopUntil([&] { return IsOwnFileData(clipboard.mimeData()) && !app_.DragDrop()->Busy(); }));
  // The clipboard owns this object, so the reference holds only until its content changes; it is
  // not used after the Paste.
  const QMimeData& copied = *clipboard.mimeData();
  const std::vector<std::string> paths = LocalFilePaths(copied);
  ASSERT_EQ(paths.size(), 1u);
  EXPECT_EQ(ReadWhole(paths.front()), "read me first\n");
  const QByteArray gnome = copied.data(QStringLiteral("x-special/gnome-copied-files"));
  // The format is the word copy, a line feed and the encoded address, with no line feed at the
  // end.
  EXPECT_EQ(gnome, "copy\n" + QUrl::fromLocalFile(QString::fromStdString(paths.front())).toEncoded());
  EXPECT_EQ(Notices(), 0u);

  app_.TreeView()->Tree()->setCurrentItem(TreeItem("incoming"));
  // Paste sends to the current folder, so the test first waits until the tree's new choice is
  // shown and listed.
  ASSERT_TRUE(RunLoopUntil([&] { return ShownPath() == "/pub/incoming" && Idle(); }));
  ASSERT_TRUE(app_.Commands().QueryCommand(kEditPaste).enabled);
  ASSERT_TRUE(app_.Commands().SendCommand(kEditPaste));
  // The model now lists the incoming folder, which was empty, so readme.txt can appear only
  // through the listing that follows the Paste.
  ASSERT_TRUE(RunLoopUntil([&] { return Shows("readme.txt") && Idle(); })) << "a Paste always lists the folder again";
  EXPECT_EQ(ReadWhole(server_.Root() + "/pub/incoming/readme.txt"), "read me first\n");
  EXPECT_EQ(Notices(), 0u) << "a send from a Paste gives no finished-file notice";
}

}  // namespace
