// Shows each widget of the text view family with sample content and saves what it drew
// under build/screenshots/, for a person to look at.
#include "framework/listctrl/BaseListCtrl.h"
#include "framework/ping/PingDialog.h"
#include "framework/settings/SettingsKey.h"
#include "framework/textview/TextView.h"
#include "ftp/app/log/MainCommLog.h"
#include "tests/support/LoopHelpers.h"
#include "tests/support/Screenshot.h"
#include "tests/unit/framework/TempSettings.h"
#include "tests/unit/textview/FakeEchoSource.h"
#include "tests/widgets/textview/FakeTextViewPrompter.h"

#include <arpa/inet.h>

#include <QApplication>
#include <QContextMenuEvent>
#include <QDir>
#include <QHeaderView>
#include <QLineEdit>
#include <QPainter>
#include <QStyle>
#include <QTreeView>

#include <gtest/gtest.h>

namespace framework {
namespace {

using namespace std::chrono_literals;

void Save(const QPixmap& shot, const QString& name) { testing_support::SaveScreenshot(shot, name); }

const std::string kEsc = "\x1b";

// Nothing is checked here beyond saving the picture; each line added below brings one drawing case
// into it.
TEST(ScreenshotTest, TextViewWithColoursSelectionAndFind) {
  CTextView view;
  FakeTextViewPrompter prompter;
  view.SetPrompter(&prompter);
  view.resize(640, 300);
  // The "Plan:" line below is longer than 70 columns, so it is the one that shows wrapping.
  view.SetWrapWidth(70);
  view.show();
  view.AddLine("Login: guest           Name: Guest Account");
  view.AddLine("Directory: /home/guest Shell: /bin/sh");
  view.AddLine(kEsc + "[1;32mOn since Mon Dec 21 08:12" + kEsc + "[0m on pts/0 from " + kEsc +
               "[1;34mftp.alpha.beta" + kEsc + "[0m");
  // The line ends with a background colour followed by an erase to the end of the line and no
  // further text, which tries how the rest of a row is coloured.
  view.AddLine(kEsc + "[41;1;33m WARNING " + kEsc + "[0m disk quota at 93%" + kEsc + "[44m" +
               kEsc + "[K");
  view.AddLine("Plan: mirror ftp://ftp.alpha.beta/pub/ nightly; mail guest@alpha.beta with "
               "questions about the archive layout, which is long enough to wrap.");
  // The accented letter takes two bytes of UTF-8, the currency sign and the dash three each, and
  // 0xff can never occur in UTF-8, so the picture shows how a byte that cannot be decoded is
  // drawn.
  view.AddLine("caf\xc3\xa9 \xe2\x82\xac 12 \xe2\x80\x94 and a broken byte: \xff.");
  for (int i = 0; i < 3; ++i) view.AddLine("line " + std::to_string(i) + ": \tTab\tstops\tat\teight");
  // The block is given as left, top, right, bottom: column boundaries 5 and 22 over rows 0 and 1.
  view.SetSelection({5, 0, 22, 1});
  view.SetFindSettings({"quota"});
  view.FindNext();
  // Running the loop lets pending layout and paint events be handled before the picture is taken.
  testing_support::RunLoopFor(20ms);
  Save(view.grab(), "textview");
}

TEST(ScreenshotTest, FindDialog) {
  CTextView view;
  view.AddLine("something to find");
  view.SetFindSettings({"find", true, true, false});
  view.show();
  // The command returns with the dialog still open, which is why the test can resize and grab it
  // afterwards, and closes it itself with reject() at the end.
  view.Run(CTextView::kFind);
  ASSERT_NE(view.OpenFindDialog(), nullptr);
  view.OpenFindDialog()->adjustSize();
  testing_support::RunLoopFor(20ms);
  Save(view.OpenFindDialog()->grab(), "find_dialog");
  view.OpenFindDialog()->reject();
}

// Takes the picture inside RunMenu, because the menu is only handed over for the length of that
// call. It uses show(), which returns at once, where exec() would wait for a user; the answer is
// then left to the base class.
class MenuGrabber : public FakeTextViewPrompter {
 public:
  QAction* RunMenu(QMenu& menu, const QPoint& pos) override {
    menu.adjustSize();
    menu.show();
    shot = menu.grab();
    menu.hide();
    return FakeTextViewPrompter::RunMenu(menu, pos);
  }
  QPixmap shot;
};

// Gives the same two candidates and the same host for whatever word is asked, so the menu's
// content does not depend on any registry.
class OneAddressLookup : public CHandlerLookup {
 public:
  HandlerLookupResult FindHandlers(const std::string&) override {
    return {{{"{ftp}", "Browse FTP Site"}, {"{ftp}", "Download File"}}, false, "alpha.beta"};
  }
  bool LaunchHandler(const std::string&, const std::string&) override { return true; }
};

TEST(ScreenshotTest, ContextMenuOnAnAddress) {
  CTextView view;
  MenuGrabber grabber;
  OneAddressLookup lookup;
  view.SetPrompter(&grabber);
  view.SetHandlerLookup(&lookup);
  view.resize(500, 120);
  view.show();
  view.AddLine("get ftp://alpha.beta/pub/file.txt today");
  // The address starts at column 4, after "get ", so column 10 is the first letter of its host;
  // half a cell height puts the point in the middle of row 0.
  const QPoint at(10 * view.CellSize().width(), view.CellSize().height() / 2);
  QContextMenuEvent event(QContextMenuEvent::Mouse, at, view.viewport()->mapToGlobal(at));
  // sendEvent handles the event before it returns, so the grabber already holds its picture on the
  // next line.
  QApplication::sendEvent(view.viewport(), &event);
  Save(grabber.shot, "context_menu");
}

TEST(ScreenshotTest, SessionLog) {
  TempSettings settings;
  CSettingsKey::SetProgramTitle("FTP");
  MainCommLog log;
  log.resize(640, 260);
  log.show();
  // The category is set before the text because it applies to what is written next.
  auto write = [&](LogCategory category, const std::string& text) {
    log.LogCategory(category);
    log.LogWrite(text);
  };
  write(LogCategory::Info, "Connecting to ftp.alpha.beta, port: 21\r\n");
  // The reply code carries no line end, so code and message share one line in two categories:
  // "220" here, then the rest of the line with its CR LF.
  write(LogCategory::Code, "220");
  write(LogCategory::Message, " ftp.alpha.beta FTP server ready.\r\n");
  write(LogCategory::Client, "USER anonymous\r\n");
  write(LogCategory::Code, "331");
  write(LogCategory::Message, " Guest login ok, send your complete e-mail address as password.\r\n");
  write(LogCategory::Client, "PASS ********\r\n");
  write(LogCategory::Code, "230");
  write(LogCategory::Message, " Guest login ok, access restrictions apply.\r\n");
  write(LogCategory::Client, "CWD /pub/private\r\n");
  write(LogCategory::Error, "550 /pub/private: Permission denied.\r\n");
  write(LogCategory::Info, "Connection closed\r\n");
  testing_support::RunLoopFor(20ms);
  Save(log.grab(), "session_log");
}

// The outline of a 13 by 13 rectangle at (1, 1) reaches pixel 14, which leaves a transparent
// margin of one pixel on every side of the 16 pixel icon.
QIcon SquareIcon(const QColor& colour) {
  QPixmap pixmap(16, 16);
  pixmap.fill(Qt::transparent);
  QPainter painter(&pixmap);
  painter.setBrush(colour);
  painter.drawRect(1, 1, 13, 13);
  return QIcon(pixmap);
}

// The columns add up to 400 pixels and fit the 460 pixel controls below, but the third name is far
// too long for its 170, so the pictures show how a cut-off name looks.
void FillList(CBaseListCtrl& list) {
  list.SetSmallIconSize({16, 16});
  list.AddColumn("Name", 170);
  list.AddColumn("Size", 80, Qt::AlignRight);
  list.AddColumn("Type", 60, Qt::AlignHCenter);
  list.AddColumn("Modified", 90);
  const std::vector<std::vector<QString>> rows = {
      {"pub", "", "Folder", "Dec 20 2026"},
      {"README", "1 KB", "Text", "Dec 18 2026"},
      {"a-file-with-a-rather-long-name-that-does-not-fit.tar.gz", "20,480 KB", "Archive", "Nov 2 2026"},
      {"incoming", "", "Folder", "Jan 1 2026"},
      {"index.html", "3 KB", "HTML", "Dec 21 2026"},
  };
  for (const auto& row : rows) {
    // The icon goes to the index InsertItem returns, so it stays with its row whatever position
    // that row was given.
    const int item = list.InsertItem(-1, row);
    list.SetItemImage(item, SquareIcon(row[2] == "Folder" ? QColor(0xE0, 0xB0, 0x40) : QColor(0x70, 0x90, 0xD0)));
  }
  list.SetItemBold(3, true);
  list.SelectItem(1, true, true);
}

TEST(ScreenshotTest, ListControlDetails) {
  CBaseListCtrl list;
  list.resize(460, 160);
  FillList(list);
  list.show();
  // The focus goes to the inner details view and not to the control around it, since a selected
  // row can look different with and without focus.
  list.DetailsView()->setFocus();
  testing_support::RunLoopFor(20ms);
  Save(list.grab(), "list_details");
  // Only this setting changes between the two pictures, so any difference between them comes from
  // it.
  list.SetPlainText(true);
  Save(list.grab(), "list_details_plain_text");
}

TEST(ScreenshotTest, ListControlMessagePane) {
  CBaseListCtrl list;
  list.resize(460, 160);
  FillList(list);
  list.show();
  // The rows are put in first, so the picture shows what the pane does to a list that already
  // holds items.
  list.ShowMessagePane(false, "This directory is inaccessible.");
  testing_support::RunLoopFor(20ms);
  Save(list.grab(), "list_message_pane");
}

TEST(ScreenshotTest, PingDialog) {
  auto source = std::make_shared<FakeEchoSource>();
  // The key must be the host name the dialogs are given; inet_addr returns the address in network
  // byte order.
  source->names["alpha.beta"] = {inet_addr("127.0.0.1"), "host.alpha.beta"};
  CPingDialog dialog(nullptr, "alpha.beta", false, source, {5ms, 50ms});
  dialog.show();
  // Waits for a state and not for a fixed time: the picture is taken once the dialog shows 7 ms,
  // and the test stops here if it never does.
  ASSERT_TRUE(testing_support::RunLoopUntil([&] { return dialog.LastTimeText() == "7 ms"; }));
  Save(dialog.grab(), "ping_dialog");

  // Starts with an empty host and fills the field without pressing anything, so the picture shows
  // the dialog while a host is being entered.
  CPingDialog entry(nullptr, "", true, source, {5ms, 50ms});
  entry.show();
  entry.HostEdit()->setText("alpha.beta");
  testing_support::RunLoopFor(20ms);
  Save(entry.grab(), "ping_dialog_host_entry");
}

}  // namespace
}  // namespace framework
