/*
 * Checks how the session log and the transfer log take their colours from the site options and
 * their font from a stored appearance item. Each log is given a callback that returns the
 * fixture's options, so a test changes those and calls RefreshAll() to have them read again. Text
 * is written under the category set last, and a line is kept as runs that hold a start column and
 * a colour number, which ForegroundColour() turns into a colour. The remaining tests cover
 * cutting, clearing, Tab order and the context menu.
 */
#include "ftp/app/log/MainCommLog.h"

#include "framework/settings/SettingsKey.h"
#include "ftp/app/log/LogAppearance.h"
#include "tests/unit/framework/TempSettings.h"
#include "tests/widgets/textview/FakeTextViewPrompter.h"

#include <QApplication>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using framework::ColourRun;

// Colours are written as 0xRRGGBB. Only Error can be varied, so the refresh test can tell new
// options from old ones.
SiteSettings Options(uint32_t error = 0xFF0000) {
  SiteSettings options;
  options.logColours = {0xFFFFF0, error, 0x101010, 0x202020, 0x303030, 0x404040};
  return options;
}

class MainCommLogTest : public ::testing::Test {
 protected:
  void SetUp() override { CSettingsKey::SetProgramTitle("FTP"); }
  void SetAppearance(const char* key, const char* value) {
    CSettingsKey programKey(CSettingsKey::Root::CurrentUser);
    // The key is made before the value is written, so that the value lands under Appearance.
    programKey.CreateKey("\\Appearance");
    programKey.SetString(key, value);
  }
  // The test framework builds a new fixture for each test, so an item stored by one test is not
  // seen by the next.
  TempSettings settings;
  // The logs reach this through a lambda that captures the fixture, so an assignment here is what
  // the next call returns.
  SiteSettings current = Options();
};

TEST_F(MainCommLogTest, CategoriesShowInTheirOptionColours) {
  MainCommLog log(nullptr, [this] { return current; });
  log.LogCategory(LogCategory::Client);
  log.LogWrite("USER anonymous\r\n");
  log.LogCategory(LogCategory::Code);
  log.LogWrite("230");
  log.LogCategory(LogCategory::Message);
  log.LogWrite(" Guest login ok\r\n");
  log.LogCategory(LogCategory::Error);
  log.LogWrite("550 No such file\r\n");
  log.LogCategory(static_cast<LogCategory>(7));  // unknown: the style stays
  log.LogWrite("still an error\r\n");

  const auto& lines = log.Lines();
  ASSERT_EQ(lines.LineCount(), 4u);
  // Gives a colour number and not a colour, so two lines can be compared by style without looking
  // at the options.
  auto firstForeground = [&](size_t line) { return lines.Runs(line)[0].foreground; };
  // The options hold background, Error, Message, Code, Client, Info.
  EXPECT_EQ(log.ForegroundColour(firstForeground(0)), QColor(0x30, 0x30, 0x30));
  // The cell after the text keeps the colour the line started in.
  EXPECT_EQ(std::vector<ColourRun>(lines.Runs(1).begin(), lines.Runs(1).end()),
            (std::vector<ColourRun>{{0, 4, 0}, {3, 3, 0}, {18, 4, 0}}));
  EXPECT_EQ(log.ForegroundColour(4), QColor(0x20, 0x20, 0x20));
  EXPECT_EQ(log.ForegroundColour(3), QColor(0x10, 0x10, 0x10));
  EXPECT_EQ(log.ForegroundColour(firstForeground(2)), QColor(0xFF, 0, 0));
  EXPECT_EQ(firstForeground(3), firstForeground(2));
  EXPECT_EQ(log.BackgroundColour(), QColor(0xFF, 0xFF, 0xF0));
}

TEST_F(MainCommLogTest, FontComesFromTheMessageItem) {
  // A stored item reads face, size, colour. An empty face falls back to Courier New, and a size
  // that is empty, 0 or -1 falls back to 9 points; a damaged colour does not spoil the face.
  struct Case {
    const char* name;
    const char* stored;  // nullptr: nothing stored
    QString family;
    int points;
  } cases[] = {
      {"nothing stored", nullptr, "Courier New", 9},
      {"defaults written out", ",-1,-1", "Courier New", 9},
      {"face and size", "DejaVu Sans Mono,12,255", "DejaVu Sans Mono", 12},
      {"empty size field", "Monospace,,", "Monospace", 9},
      {"damaged size", "Monospace,0,x", "Monospace", 9},
  };
  // The cases share one settings store and nothing removes an item from it, so the case with
  // nothing stored has to stay first.
  for (const Case& c : cases) {
    if (c.stored) SetAppearance("Message", c.stored);
    MainCommLog log(nullptr, [this] { return current; });
    EXPECT_EQ(log.font().family(), c.family) << c.name;
    EXPECT_EQ(log.font().pointSize(), c.points) << c.name;
  }
}

TEST_F(MainCommLogTest, AppearanceItemsParse) {
  // -1 stands for a field that is empty, absent or out of range. 16711680 is 0xFF0000 and fits in
  // 24 bits; 99999999 is above 0xFFFFFF, or 16777215, and is dropped while the face and size stay.
  struct Case {
    const char* value;
    ftp_log::AppearanceItem item;
  } cases[] = {
      {",-1,-1", {"", -1, -1}},
      {"Courier New,10,16711680", {"Courier New", 10, 16711680}},
      {"Mono,,", {"Mono", -1, -1}},
      {"Mono", {"Mono", -1, -1}},
      {"Mono,8,99999999", {"Mono", 8, -1}},
  };
  for (const Case& c : cases) {
    const ftp_log::AppearanceItem item = ftp_log::ParseAppearanceItem(c.value);
    EXPECT_EQ(item.face, c.item.face) << c.value;
    EXPECT_EQ(item.size, c.item.size) << c.value;
    EXPECT_EQ(item.colour, c.item.colour) << c.value;
  }
}

TEST_F(MainCommLogTest, RefreshGivesEveryLogTheNewColours) {
  MainCommLog mainLog(nullptr, [this] { return current; });
  BkTrnLog transferLog(nullptr, [this] { return current; });
  // The cast is needed because the elements of the braced list must share one type, and the second
  // log is of a derived class.
  for (MainCommLog* log : {&mainLog, static_cast<MainCommLog*>(&transferLog)}) {
    log->LogCategory(LogCategory::Error);
    log->LogWrite("530 Login incorrect\r\n");
  }
  current = Options(0x00AA00);
  MainCommLog::RefreshAll();
  for (MainCommLog* log : {&mainLog, static_cast<MainCommLog*>(&transferLog)}) {
    // The text was written before the change. Its run holds only a number, so it shows in the new
    // colour without being written again.
    EXPECT_EQ(log->ForegroundColour(log->Lines().Runs(0)[0].foreground), QColor(0, 0xAA, 0));
  }
}

TEST_F(MainCommLogTest, FormattedTextIsCutToTheLineArea) {
  MainCommLog log(nullptr, [this] { return current; });
  const std::string longName(150, 'n');
  // Uncut, this line would have 14 + 150 + 10 = 174 characters. Numbered placeholders and %s are
  // both filled from the list.
  log.LogFormat("Connecting to %1, port: %2", {longName, "21"});
  log.LogFormat("Attempting logon retry %s", {"2"});
  ASSERT_EQ(log.Lines().LineCount(), 2u);
  EXPECT_EQ(log.Lines().Cells(0).size(), 97u);
  EXPECT_EQ(log.Lines().LineText(1), "Attempting logon retry 2");
  log.Reset();
  EXPECT_EQ(log.Lines().LineCount(), 0u);
}

TEST_F(MainCommLogTest, TabMovesBetweenThePanes) {
  QWidget frame;
  auto* tree = new QWidget(&frame);
  auto* list = new QWidget(&frame);
  auto* log = new MainCommLog(&frame, [this] { return current; });
  for (QWidget* pane : {tree, list}) pane->setFocusPolicy(Qt::StrongFocus);
  // The first neighbour is where Tab goes, the second where Shift+Tab goes.
  log->SetNeighbours(tree, list);
  frame.show();
  QApplication::setActiveWindow(&frame);
  int activations = 0;
  QObject::connect(log, &MainCommLog::Activated, [&] { ++activations; });
  log->setFocus();
  EXPECT_EQ(activations, 1);
  QTest::keyClick(log, Qt::Key_Tab);
  EXPECT_EQ(QApplication::focusWidget(), tree);
  log->setFocus();
  // Qt reports Shift+Tab as Key_Backtab, so a plain Key_Tab with Shift would not be the event a
  // user causes.
  QTest::keyClick(log, Qt::Key_Backtab, Qt::ShiftModifier);
  EXPECT_EQ(QApplication::focusWidget(), list);
}

TEST_F(MainCommLogTest, TransferLogMenuHasNoCopy) {
  BkTrnLog log(nullptr, [this] { return current; });
  framework::FakeTextViewPrompter prompter;
  log.SetPrompter(&prompter);
  log.resize(300, 100);
  log.AddLine("ftp.alpha.beta");
  QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(5, 5), log.viewport()->mapToGlobal(QPoint(5, 5)));
  QApplication::sendEvent(log.viewport(), &event);
  // The prompter records the menu instead of running it. This stops the test before it reads the
  // first menu if none was asked for.
  ASSERT_EQ(prompter.menus.size(), 1u);
  for (const framework::MenuItemSeen& item : prompter.menus[0]) EXPECT_NE(item.text, "&Copy");
}

}  // namespace
