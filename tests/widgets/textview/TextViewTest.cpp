/*
 * Drives the text view through real mouse, key and context menu events and checks what can be seen
 * from outside: selection, highlight, scroll position, painted pixels, clipboard, printout and
 * drag data. The fixture puts a scripted prompter and a recording lookup in place of menus, beeps
 * and handler programs, so a word can be followed from the click through the lookup to the launch
 * without anything being started. Positions are given in cells and turned into viewport pixels
 * from the current scroll position. Where the view acts later, from the event loop, the tests run
 * that loop until the state is reached or a short time has passed.
 */
#include "framework/textview/TextView.h"

#include "tests/support/LoopHelpers.h"
#include "tests/widgets/textview/FakeTextViewPrompter.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPdfWriter>
#include <QTemporaryDir>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTest>
#include <QUrl>

#include <gtest/gtest.h>

namespace framework {
namespace {

// Answers from the results a test fills in and records every question and launch in order. A word
// without an entry gives an empty result and is still recorded, so a test can tell a word not
// found from one never asked about.
class FakeLookup : public CHandlerLookup {
 public:
  HandlerLookupResult FindHandlers(const std::string& word) override {
    asked.push_back(word);
    auto it = results.find(word);
    return it == results.end() ? HandlerLookupResult{} : it->second;
  }
  bool LaunchHandler(const std::string& identifier, const std::string& word) override {
    launched.push_back(identifier + " " + word);
    return true;
  }
  std::map<std::string, HandlerLookupResult> results;
  std::vector<std::string> asked;
  std::vector<std::string> launched;
};

class TextViewTest : public ::testing::Test {
 protected:
  // The cell size is read once and serves all the position helpers, so a test must not change the
  // font afterwards.
  void SetUp() override {
    view.SetPrompter(&prompter);
    view.SetHandlerLookup(&lookup);
    view.resize(620, 220);
    view.show();
    cell = view.CellSize();
  }

  // The viewport position of the middle of a cell.
  QPoint CellCentre(int column, int row) const {
    // Taking off the scroll position lets tests name columns and rows of the whole text. With
    // cells 8 pixels wide and LeftColumn() at 2, column 5 has its middle at 3 * 8 + 4 = 28.
    return {(column - view.LeftColumn()) * cell.width() + cell.width() / 2,
            (row - view.TopRow()) * cell.height() + cell.height() / 2};
  }
  // The viewport position of the boundary left of a column.
  QPoint Boundary(int column, int row) const {
    // Only x lies on the edge between two cells; y stays in the middle of the row, so the row is
    // never in doubt.
    return {(column - view.LeftColumn()) * cell.width(),
            (row - view.TopRow()) * cell.height() + cell.height() / 2};
  }
  // The button stays down during the move, which is what makes it a drag; the release at the same
  // point ends it.
  void Drag(QPoint from, QPoint to) {
    QWidget* port = view.viewport();
    QTest::mousePress(port, Qt::LeftButton, Qt::NoModifier, from);
    QTest::mouseMove(port, to);
    QTest::mouseRelease(port, Qt::LeftButton, Qt::NoModifier, to);
  }
  // sendEvent returns only when the view has dealt with the event, so the prompter has recorded
  // the menu by then.
  void OpenContextMenu(QPoint viewportPos) {
    QContextMenuEvent event(QContextMenuEvent::Mouse, viewportPos,
                            view.viewport()->mapToGlobal(viewportPos));
    QApplication::sendEvent(view.viewport(), &event);
  }
  void AddLines(std::initializer_list<const char*> lines) {
    for (const char* line : lines) view.AddLine(line);
  }

  CTextView view;
  FakeTextViewPrompter prompter;
  FakeLookup lookup;
  QSize cell;
};

TEST_F(TextViewTest, DragSelectsTheSameBlockEitherWayAndCopiesRowsJoinedByCrLf) {
  AddLines({"alpha one", "beta", "gamma three"});
  // A drag from boundary 0 to boundary 5 takes columns 0 to 4 of rows 0 to 2: right is a boundary,
  // while bottom is the last row included. "beta" has only four characters and is copied without
  // padding.
  Drag(Boundary(0, 0), Boundary(5, 2));
  EXPECT_EQ(view.Selection(), (CellBlock{0, 0, 5, 2}));
  Drag(Boundary(5, 2), Boundary(0, 0));
  EXPECT_EQ(view.Selection(), (CellBlock{0, 0, 5, 2}));
  ASSERT_TRUE(view.CanRun(CTextView::kCopy));
  view.Run(CTextView::kCopy);
  EXPECT_EQ(QGuiApplication::clipboard()->text().toStdString(), "alpha\r\nbeta\r\ngamma");
}

TEST_F(TextViewTest, DraggingBelowTheWindowScrollsAndExtendsTheSelection) {
  for (int i = 0; i < 200; ++i) view.AddLine("row " + std::to_string(i));
  QTest::keyClick(&view, Qt::Key_Home, Qt::ControlModifier);
  QWidget* port = view.viewport();
  QTest::mousePress(port, Qt::LeftButton, Qt::NoModifier, Boundary(0, 0));
  // The pointer is moved once and then stays 20 pixels below the viewport, so the scrolling that
  // follows has to come from the view itself while the loop runs. Its x lies on boundary 3, which
  // becomes the right edge of the block.
  const QPoint below(3 * cell.width(), port->height() + 20);
  QTest::mouseMove(port, below);
  ASSERT_TRUE(testing_support::RunLoopUntil([&] { return view.TopRow() >= 3; }));
  QTest::mouseRelease(port, Qt::LeftButton, Qt::NoModifier, below);
  const int top = view.TopRow();
  // Leaves time for further scroll steps, which would show if the release had not stopped them.
  testing_support::RunLoopFor(std::chrono::milliseconds(150));
  EXPECT_EQ(view.TopRow(), top) << "scrolling stops with the button";
  EXPECT_EQ(view.Selection().top, 0);
  // The last selected row lies beyond the first screenful, so the block grew with the scrolling.
  EXPECT_GE(view.Selection().bottom, view.VisibleRows());
  EXPECT_EQ(view.Selection().right, 3);
}

TEST_F(TextViewTest, ContextMenuKeyOpensTheMenuOnTheSelection) {
  AddLines({"alpha one", "beta"});
  lookup.results["alpha"] = {{{"{x}", "Finger User"}}, true, ""};
  view.SetSelection({0, 0, 5, 0});
  // A menu opened by key carries no usable position, so both points are empty; the word then has
  // to come from the selection. The event goes to the view itself, not to its viewport as with the
  // mouse.
  QContextMenuEvent event(QContextMenuEvent::Keyboard, QPoint(), QPoint());
  QApplication::sendEvent(&view, &event);
  ASSERT_EQ(prompter.menus.size(), 1u);
  EXPECT_EQ(lookup.asked, std::vector<std::string>{"alpha"});
  EXPECT_EQ(prompter.menus[0].front(), (MenuItemSeen{"Finger User", true, true}));
}

TEST_F(TextViewTest, SelectAllThenInvertSelectsNothing) {
  AddLines({"alpha one", "beta"});
  EXPECT_FALSE(view.CanRun(CTextView::kCopy));
  QTest::keyClick(&view, Qt::Key_A, Qt::ControlModifier);
  // The block reaches to column 9, the length of the longest row, and inverting it leaves nothing.
  EXPECT_EQ(view.Selection(), (CellBlock{0, 0, 9, 1}));
  view.Run(CTextView::kInvertSelection);
  EXPECT_TRUE(view.Selection().Empty());
}

TEST_F(TextViewTest, PaintsRunColoursSelectionAndBackground) {
  view.AddLine("\x1b[31mRRRRRRRR\x1b[0m plain");
  view.AddLine("ab");
  // Columns 4 to 7 are selected in a row whose text ends after column 2, so the block holds no
  // characters at all.
  view.SetSelection({4, 1, 8, 1});
  const QImage image = view.viewport()->grab().toImage();
  // Counts the pixels in one cell that have exactly the given colour. It walks the image in cell
  // units, which is right only when one image pixel stands for one widget pixel.
  auto cellPixels = [&](int column, int row, QColor colour) {
    int count = 0;
    for (int y = row * cell.height(); y < (row + 1) * cell.height(); ++y) {
      for (int x = column * cell.width(); x < (column + 1) * cell.width(); ++x) {
        count += QColor(image.pixel(x, y)) == colour;
      }
    }
    return count;
  };
  const QColor red(0xA8, 0, 0);
  // A letter fills only part of its cell, so some red is all that can be asked for. The cells
  // tested for highlight and background below hold no letter, so there every pixel must match.
  EXPECT_GT(cellPixels(0, 0, red), 0) << "ESC[31m text in palette red";
  EXPECT_EQ(cellPixels(10, 0, red), 0);
  const QColor highlight = view.palette().color(QPalette::Highlight);
  EXPECT_EQ(cellPixels(5, 1, highlight), cell.width() * cell.height())
      << "the block is filled beyond the row's text";
  EXPECT_EQ(cellPixels(2, 1, highlight), 0);
  EXPECT_EQ(cellPixels(30, 3, view.BackgroundColour()), cell.width() * cell.height());
}

TEST_F(TextViewTest, FollowsTheEndOnlyWhileTheEndIsVisible) {
  for (int i = 0; i < 100; ++i) view.AddLine("line " + std::to_string(i));
  EXPECT_TRUE(view.LastRowVisible());
  // The 100 rows are numbered 0 to 99, so this sum means that the last row is the last one shown.
  EXPECT_EQ(view.TopRow() + view.VisibleRows(), 100);

  QTest::keyClick(&view, Qt::Key_Home, Qt::ControlModifier);
  EXPECT_EQ(view.TopRow(), 0);
  view.AddLine("while reading the top");
  EXPECT_EQ(view.TopRow(), 0);

  QTest::keyClick(&view, Qt::Key_End, Qt::ControlModifier);
  view.AddLine("at the end again");
  EXPECT_TRUE(view.LastRowVisible());

  // The view stands at its end here, where it would otherwise follow, so only this setting can
  // hold it in place.
  view.SetFollowEnd(false);
  const int top = view.TopRow();
  view.AddLine("not followed");
  EXPECT_EQ(view.TopRow(), top);
}

TEST_F(TextViewTest, ScrollBarShowsOnlyWhenThereIsSomethingToScroll) {
  view.AddLine("one line");
  // The scroll bar may appear or vanish only after the event loop has run, so its state is read
  // after a wait.
  testing_support::RunLoopFor(std::chrono::milliseconds(10));
  EXPECT_FALSE(view.verticalScrollBar()->isVisible());
  for (int i = 0; i < 100; ++i) view.AddLine("line " + std::to_string(i));
  EXPECT_TRUE(testing_support::RunLoopUntil([&] { return view.verticalScrollBar()->isVisible(); }));
  view.ClearText();
  EXPECT_TRUE(testing_support::RunLoopUntil([&] { return !view.verticalScrollBar()->isVisible(); }));
}

TEST_F(TextViewTest, KeysScrollWithinTheRange) {
  // Lines of 200 characters stay below this width, so each is one row, and wider than the window,
  // which gives the Left and Right keys something to scroll.
  view.SetWrapWidth(300);
  for (int i = 0; i < 100; ++i) view.AddLine(std::string(200, 'x'));
  QTest::keyClick(&view, Qt::Key_Home, Qt::ControlModifier);
  QTest::keyClick(&view, Qt::Key_PageDown);
  EXPECT_EQ(view.TopRow(), view.VisibleRows());
  QTest::keyClick(&view, Qt::Key_Up);
  EXPECT_EQ(view.TopRow(), view.VisibleRows() - 1);
  // Already at column 0, so the key must change nothing.
  QTest::keyClick(&view, Qt::Key_Left);
  EXPECT_EQ(view.LeftColumn(), 0);
  QTest::keyClick(&view, Qt::Key_Right);
  EXPECT_EQ(view.LeftColumn(), 1);
  // With Shift the top row stays where it is, unlike the plain key above.
  QTest::keyClick(&view, Qt::Key_PageDown, Qt::ShiftModifier);
  EXPECT_EQ(view.TopRow(), view.VisibleRows() - 1);
}

TEST_F(TextViewTest, FitTheWindowWrapsToTheClientWidthButNoNarrowerThanFive) {
  view.SetWrapWidth(CTextView::kFitWindow);
  view.AddLine(std::string(100, 'x'));
  EXPECT_EQ(view.EffectiveWrapWidth(), view.viewport()->width() / cell.width());
  // Leaves room for only about three cells beside the scroll bar. The wrap width stops at the
  // minimum of five, so the 100 characters take 20 rows.
  view.resize(3 * cell.width() + view.verticalScrollBar()->sizeHint().width() + 4, 200);
  EXPECT_EQ(view.EffectiveWrapWidth(), CTextLines::kMinimumWrapWidth);
  EXPECT_EQ(view.Lines().RowCount(), 20u);
}

TEST_F(TextViewTest, AppendTextKeepsAnUnfinishedLinePending) {
  view.AppendText("a\r\nb");
  EXPECT_EQ(view.Lines().LineCount(), 1u);
  view.AppendText("\n");
  EXPECT_EQ(view.Lines().LineCount(), 1u);
  view.AppendText("c");
  ASSERT_EQ(view.Lines().LineCount(), 2u);
  EXPECT_EQ(view.Lines().LineText(1), "b");
}

TEST_F(TextViewTest, ClearTextForgetsSelectionHighlightAndFindPosition) {
  AddLines({"find me", "and me"});
  view.SetFindSettings({"me"});
  view.FindNext();
  view.SelectAll();
  view.ClearText();
  EXPECT_EQ(view.Lines().RowCount(), 0u);
  EXPECT_TRUE(view.Selection().Empty());
  EXPECT_FALSE(view.Highlight().Active());
  view.AddLine("me again");
  view.FindNext();
  EXPECT_EQ(view.Highlight(), (WordHighlight{0, 0, 2}));
}

TEST_F(TextViewTest, FindDialogSearchesWithItsOptions) {
  AddLines({"220 Welcome", "USER anonymous", "welcome again, Welcomers"});
  EXPECT_FALSE(view.CanRun(CTextView::kFindNext));
  struct Case {
    const char* name;
    const char* text;
    bool up, matchCase, wholeWord;
    std::vector<WordHighlight> matches;  // one per press of Find Next, then not found
  } cases[] = {
      {"down any case", "welcome", false, false, false, {{0, 4, 7}, {2, 0, 7}, {2, 15, 7}}},
      {"down match case", "Welcome", false, true, false, {{0, 4, 7}, {2, 15, 7}}},
      {"whole word", "welcome", false, false, true, {{0, 4, 7}, {2, 0, 7}}},
      {"up", "welcome", true, false, false, {{2, 15, 7}, {2, 0, 7}, {0, 4, 7}}},
  };
  for (const Case& c : cases) {
    // The prompter adds to this list, so reports from the case before must go first.
    prompter.notFound.clear();
    view.Run(CTextView::kFind);
    CFindDialog* dialog = view.OpenFindDialog();
    ASSERT_NE(dialog, nullptr) << c.name;
    dialog->TextEdit()->clear();
    QTest::keyClicks(dialog->TextEdit(), c.text);
    dialog->MatchCaseBox()->setChecked(c.matchCase);
    dialog->WholeWordBox()->setChecked(c.wholeWord);
    (c.up ? dialog->UpButton() : dialog->DownButton())->setChecked(true);
    // The button closes the dialog and finds the first match itself, which is why F3 is pressed
    // only from the second match on.
    QTest::mouseClick(dialog->FindButton(), Qt::LeftButton);
    EXPECT_EQ(view.OpenFindDialog(), nullptr) << c.name;
    for (size_t i = 0; i < c.matches.size(); ++i) {
      if (i > 0) QTest::keyClick(&view, Qt::Key_F3);
      EXPECT_EQ(view.Highlight(), c.matches[i]) << c.name << " match " << i;
    }
    EXPECT_TRUE(prompter.notFound.empty()) << c.name;
    // One more press after the last match: the search does not wrap around but reports the text.
    QTest::keyClick(&view, Qt::Key_F3);
    EXPECT_EQ(prompter.notFound, std::vector<std::string>{c.text}) << c.name;
    EXPECT_EQ(view.Highlight(), c.matches.back()) << c.name << ": the highlight stays";
  }
}

TEST_F(TextViewTest, FindScrollsTheMatchIntoView) {
  // Wider than the longest line, so nothing wraps and the match can be reached only by scrolling
  // sideways as well.
  view.SetWrapWidth(200);
  for (int i = 0; i < 200; ++i) view.AddLine(std::string(150, '.'));
  view.AddLine(std::string(140, '.') + "needle");
  QTest::keyClick(&view, Qt::Key_Home, Qt::ControlModifier);
  view.SetFindSettings({"needle"});
  view.FindNext();
  const int row = int(view.Lines().RowCount()) - 1;
  EXPECT_GE(row, view.TopRow());
  EXPECT_LT(row, view.TopRow() + view.VisibleRows());
  // "needle" fills columns 140 to 145, and the view scrolls just far enough to make 145 its last
  // visible column.
  EXPECT_EQ(view.LeftColumn() + view.VisibleColumns() - 1, 145);
}

TEST_F(TextViewTest, CancellingTheFindDialogKeepsTheOldSearch) {
  AddLines({"one two"});
  view.SetFindSettings({"two"});
  view.Run(CTextView::kFind);
  // The text is changed in the dialog only; reject() must neither take it over nor start a search.
  view.OpenFindDialog()->TextEdit()->setText("one");
  view.OpenFindDialog()->reject();
  EXPECT_EQ(view.FindSettings().text, "two");
  EXPECT_FALSE(view.Highlight().Active());
}

TEST_F(TextViewTest, DoubleClickLaunchesOffersOrBeeps) {
  AddLines({"see ftp.alpha.beta or ftp://alpha.beta/pub/file.txt for nothing"});
  lookup.results["ftp.alpha.beta"] = {{{"{ftp}", "Browse FTP Site"}}, true, "ftp.alpha.beta"};
  lookup.results["ftp://alpha.beta/pub/file.txt"] = {
      {{"{ftp}", "Browse FTP Site"}, {"{ftp}", "Download File"}}, false, "alpha.beta"};
  prompter.choose = "Download File";
  QWidget* port = view.viewport();

  // Column 6 is in the host, which fills columns 4 to 17. Its result has one candidate and the
  // flag set, so it is launched without a menu.
  QTest::mouseDClick(port, Qt::LeftButton, Qt::NoModifier, CellCentre(6, 0));
  EXPECT_EQ(lookup.launched, std::vector<std::string>{"{ftp} ftp.alpha.beta"});

  // Column 30 is in the address, which fills columns 22 to 50. The flag is not set, so the user is
  // asked; the launch then gets the whole word, not the host that came with the result.
  QTest::mouseDClick(port, Qt::LeftButton, Qt::NoModifier, CellCentre(30, 0));
  ASSERT_EQ(prompter.menus.size(), 1u);
  EXPECT_EQ(prompter.menus[0], (std::vector<MenuItemSeen>{{"Browse FTP Site"}, {"Download File"}}));
  EXPECT_EQ(lookup.launched.back(), "{ftp} ftp://alpha.beta/pub/file.txt");

  // Column 58 is in "nothing", for which the lookup has no entry, so the view beeps.
  QTest::mouseDClick(port, Qt::LeftButton, Qt::NoModifier, CellCentre(58, 0));
  EXPECT_EQ(lookup.asked.back(), "nothing");
  EXPECT_EQ(prompter.beeps, 1);

  // Column 3 is the blank after "see"; the last question is still the one before, so the lookup
  // was not asked again.
  QTest::mouseDClick(port, Qt::LeftButton, Qt::NoModifier, CellCentre(3, 0));
  EXPECT_EQ(lookup.asked.back(), "nothing") << "a blank is no word";
}

TEST_F(TextViewTest, ContextMenuOrdersCandidatesBestFirstWithPing) {
  AddLines({"get <URL:ftp://alpha.beta/pub/file.txt> now."});
  // The lookup lists "Download File" last, yet the menu shows it first and marked. The host in the
  // third field is what the ping entry works on.
  lookup.results["<URL:ftp://alpha.beta/pub/file.txt>"] = {
      {{"{ftp}", "Browse FTP Site"}, {"{ftp}", "Download File"}}, true, "alpha.beta"};
  std::string wordWhileOpen;
  WordHighlight highlightWhileOpen;
  // The popup word and its highlight exist only around the menu, so they have to be read while it
  // is open.
  prompter.whileOpen = [&] {
    wordWhileOpen = view.PopupWord();
    highlightWhileOpen = view.Highlight();
  };
  std::vector<std::string> pinged;
  view.SetPingStarter([&](QWidget*, const std::string& host) { pinged.push_back(host + " " + view.PopupWord()); });
  prompter.choose = "&Ping Host";
  OpenContextMenu(CellCentre(10, 0));

  ASSERT_EQ(prompter.menus.size(), 1u);
  EXPECT_EQ(prompter.menus[0], (std::vector<MenuItemSeen>{{"Download File", true, true},
                                                           {"Browse FTP Site"},
                                                           {"-"},
                                                           {"&Ping Host"},
                                                           {"-"},
                                                           {"&Copy"}}));
  EXPECT_EQ(wordWhileOpen, "<URL:ftp://alpha.beta/pub/file.txt>");
  EXPECT_EQ(highlightWhileOpen, (WordHighlight{0, 4, 35}));
  EXPECT_FALSE(view.Highlight().Active()) << "the earlier highlight comes back";
  EXPECT_EQ(pinged, std::vector<std::string>{"alpha.beta <URL:ftp://alpha.beta/pub/file.txt>"})
      << "the popup word lives until the command has run";
  // The word is given up later, from the event loop, because the ping command above still reads
  // it.
  testing_support::RunLoopUntil([&] { return view.PopupWord().empty(); });
  EXPECT_TRUE(view.PopupWord().empty());
}

TEST_F(TextViewTest, ContextMenuOnPlainWordOrEmptySpace) {
  AddLines({"plain words here."});
  auto openMenuAt = [&](QPoint pos) { OpenContextMenu(pos); };
  prompter.choose = "&Copy";
  openMenuAt(CellCentre(13, 0));
  // Nothing is selected and no handler is known, so Copy is the only entry, and it takes the word
  // under the pointer.
  EXPECT_EQ(prompter.menus.back(), (std::vector<MenuItemSeen>{{"&Copy"}}));
  EXPECT_EQ(QGuiApplication::clipboard()->text(), "here") << "the full stop is dropped";

  // Right of and below all text there is no word either; Copy is still listed, but disabled.
  openMenuAt(CellCentre(40, 3));
  EXPECT_EQ(prompter.menus.back(), (std::vector<MenuItemSeen>{{"&Copy", false}}));
}

TEST_F(TextViewTest, HighlightClearedWhileTheMenuWasOpenIsDropped) {
  AddLines({"find the word"});
  view.SetFindSettings({"word"});
  view.FindNext();
  ASSERT_TRUE(view.Highlight().Active());
  prompter.whileOpen = [&] {
    view.ClearText();
    view.AddLine("x");
  };
  OpenContextMenu(CellCentre(1, 0));
  EXPECT_FALSE(view.Highlight().Active());
  view.grab();  // painting after the menu must not touch the vanished line
}

TEST_F(TextViewTest, PrintsEveryRowOnAsManyPagesAsItNeeds) {
  for (int i = 0; i < 300; ++i) view.AddLine("printed line " + std::to_string(i));
  QTemporaryDir folder;
  QPdfWriter pdf(folder.filePath("log.pdf"));
  pdf.setPageSize(QPageSize(QPageSize::A4));
  const int pages = view.PrintTo(pdf);
  // The page count depends on the fonts at hand, so only wide limits are checked: more than one
  // page for 300 rows, but nowhere near a page for every few rows.
  EXPECT_GT(pages, 1);
  EXPECT_LT(pages, 20);
  EXPECT_GT(QFileInfo(folder.filePath("log.pdf")).size(), 1000);
  EXPECT_TRUE(view.CanRun(CTextView::kPrint));
}

TEST_F(TextViewTest, DraggedTextOffersTextAndAFileMadeOnRequest) {
  AddLines({"alpha one", "beta"});
  view.SelectAll();
  // The caller owns the drag data.
  std::unique_ptr<QMimeData> data(view.CreateDragData());
  EXPECT_TRUE(data->hasText());
  EXPECT_EQ(data->text(), "alpha one\r\nbeta");
  const QList<QUrl> urls = data->urls();
  ASSERT_EQ(urls.size(), 1);
  // Opens the file behind the offered URL to check that it holds the same text as the drag, CR LF
  // included. The test removes it afterwards, so none is left behind.
  QFile file(urls[0].toLocalFile());
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  EXPECT_EQ(file.readAll(), "alpha one\r\nbeta");
  file.remove();
}

}  // namespace
}  // namespace framework
