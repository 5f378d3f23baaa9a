// What a screen reader gets from the text view: the text by offsets, pieces of it by
// character, word, row and line, the caret, the selection both ways, geometry, colours,
// and the events that tell it the text or the selection changed.
#include "framework/textview/TextView.h"
#include "framework/textview/TextViewAccessible.h"

#include <QAccessible>
#include <QAccessibleTextInterface>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace framework {
namespace {

// What position and text mean depends on the type: for an insertion or removal they are the offset
// and the text, for a caret move only position is set, and for a selection text holds the end
// offset in decimal. Other types leave -1 and an empty text.
struct Recorded {
  QAccessible::Event type;
  int position = -1;
  QString text;
};

// Copies the values out, because the listener is handed only a reference to the event. The type is
// tested before each cast, as it alone tells which event class the object really is.
Recorded Record(QAccessibleEvent* event) {
  Recorded recorded{event->type(), -1, {}};
  if (event->type() == QAccessible::TextInserted) {
    auto* insert = static_cast<QAccessibleTextInsertEvent*>(event);
    recorded.position = insert->changePosition();
    recorded.text = insert->textInserted();
  } else if (event->type() == QAccessible::TextRemoved) {
    auto* remove = static_cast<QAccessibleTextRemoveEvent*>(event);
    recorded.position = remove->changePosition();
    recorded.text = remove->textRemoved();
  } else if (event->type() == QAccessible::TextCaretMoved) {
    recorded.position = static_cast<QAccessibleTextCursorEvent*>(event)->cursorPosition();
  } else if (event->type() == QAccessible::TextSelectionChanged) {
    auto* selection = static_cast<QAccessibleTextSelectionEvent*>(event);
    recorded.position = selection->selectionStart();
    recorded.text = QString::number(selection->selectionEnd());
  }
  return recorded;
}

class TextViewAccessibleTest : public ::testing::Test {
 protected:
  // A wrap width of ten makes stored lines and displayed rows differ, which most offsets in these
  // tests depend on. The interface belongs to Qt's accessibility cache, so the fixture keeps plain
  // pointers and deletes neither.
  void SetUp() override {
    view.SetWrapWidth(10);
    view.resize(400, 200);
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    iface = QAccessible::queryAccessibleInterface(&view);
    ASSERT_NE(iface, nullptr);
    text = iface->textInterface();
    ASSERT_NE(text, nullptr);
  }

  // Only tests that call this collect events. The listener captures the fixture, so TearDown has
  // to take it off before the fixture is gone.
  void Listen() {
    SetTextViewEventListener([this](QAccessibleEvent& event) { events.push_back(Record(&event)); });
  }
  void TearDown() override { SetTextViewEventListener({}); }

  // The piece of text of a kind at an offset, as "start-end:text".
  std::string At(int offset, QAccessible::TextBoundaryType type) const {
    // The range is half open: "4-7:two" covers offsets 4, 5 and 6.
    int start = 0, end = 0;
    const QString piece = text->textAtOffset(offset, type, &start, &end);
    return std::to_string(start) + "-" + std::to_string(end) + ":" + piece.toStdString();
  }

  CTextView view;
  QAccessibleInterface* iface = nullptr;
  QAccessibleTextInterface* text = nullptr;
  std::vector<Recorded> events;
};

TEST_F(TextViewAccessibleTest, TellsWhatItIs) {
  view.setAccessibleName("Answer");
  EXPECT_EQ(iface->role(), QAccessible::EditableText);
  EXPECT_EQ(iface->text(QAccessible::Name), "Answer");
  EXPECT_TRUE(iface->state().readOnly);
  EXPECT_TRUE(iface->state().multiLine);
  EXPECT_TRUE(iface->state().focusable);
  // With no lines the text is empty, and a range reaching past its end gives an empty string.
  EXPECT_EQ(text->characterCount(), 0);
  EXPECT_EQ(text->text(0, 10), "");
}

TEST_F(TextViewAccessibleTest, TextIsTheStoredLinesJoinedByLineFeeds) {
  // Decoded text is what is read: the escape sequence and the backspace are gone, the
  // wrap at ten columns is not in the text.
  view.AddLine("one two three four");
  view.AddLine("\x1b[31mred\x1b[0m ab\bc");
  view.AddLine("");
  view.AddLine("end");
  const QString all = "one two three four\nred ac\n\nend";
  EXPECT_EQ(text->characterCount(), all.size());
  EXPECT_EQ(text->text(0, text->characterCount()), all);
  EXPECT_EQ(text->text(15, 22), "our\nred");
  EXPECT_EQ(text->text(18, 19), "\n");
  // Ranges are clipped at both ends: -5 counts as 0, and 1000 as the end of the text.
  EXPECT_EQ(text->text(-5, 3), "one");
  EXPECT_EQ(text->text(26, 1000), "\nend");
}

TEST_F(TextViewAccessibleTest, PiecesByCharacterWordRowAndLine) {
  view.AddLine("one two three four");  // rows "one two" and "three four"
  view.AddLine("gamma");
  // Row 0 covers offsets 0 to 8 with the blank it was wrapped at, row 1 covers 8 to 19 with the
  // line feed at 18, and row 2 covers 19 to 24. LineBoundary means such a row, ParagraphBoundary
  // the whole stored line. Offset 24, just past the last character, still gives the last row.
  const struct {
    int offset;
    QAccessible::TextBoundaryType type;
    std::string expected;
  } cases[] = {
      {0, QAccessible::CharBoundary, "0-1:o"},
      {18, QAccessible::CharBoundary, "18-19:\n"},
      {5, QAccessible::WordBoundary, "4-7:two"},
      {20, QAccessible::WordBoundary, "19-24:gamma"},
      {2, QAccessible::LineBoundary, "0-8:one two "},
      {9, QAccessible::LineBoundary, "8-19:three four\n"},
      {18, QAccessible::LineBoundary, "8-19:three four\n"},
      {21, QAccessible::LineBoundary, "19-24:gamma"},
      {24, QAccessible::LineBoundary, "19-24:gamma"},
      {3, QAccessible::ParagraphBoundary, "0-19:one two three four\n"},
      {3, QAccessible::NoBoundary, "0-24:one two three four\ngamma"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(At(c.offset, c.type), c.expected) << c.offset << " " << int(c.type);
  }
  int start = 0, end = 0;
  // Before and after are counted from the piece holding the offset: offset 2 is in row 0, so the
  // next piece is row 1, and offset 20 is in row 2, so the previous one is row 1 as well.
  EXPECT_EQ(text->textAfterOffset(2, QAccessible::LineBoundary, &start, &end), "three four\n");
  EXPECT_EQ(text->textBeforeOffset(20, QAccessible::LineBoundary, &start, &end), "three four\n");
  EXPECT_EQ(start, 8);
  // No row comes before the first or after the last; the text is then empty and the start is -1.
  EXPECT_EQ(text->textBeforeOffset(2, QAccessible::LineBoundary, &start, &end), "");
  EXPECT_EQ(start, -1);
  EXPECT_EQ(text->textAfterOffset(21, QAccessible::LineBoundary, &start, &end), "");
  // The blank between two words is a piece of its own, so "two" is not what follows "one".
  EXPECT_EQ(text->textAfterOffset(0, QAccessible::WordBoundary, &start, &end), " ");
}

TEST_F(TextViewAccessibleTest, CharactersBeyondSixteenBitsCountTwice) {
  // The literal is split before "b" because b is a hex digit and would be read as part of \x80.
  // Offsets count UTF-16 units, where the face takes two: a at 0, the face at 1 and 2, b at 3, the
  // line feed at 4, c at 5.
  view.AddLine("a\xF0\x9F\x98\x80" "b");  // a, a smiling face, b
  view.AddLine("c");
  EXPECT_EQ(text->characterCount(), 6);
  EXPECT_EQ(At(1, QAccessible::CharBoundary), "1-3:\xF0\x9F\x98\x80");
  EXPECT_EQ(text->text(3, 6), "b\nc");
}

TEST_F(TextViewAccessibleTest, SelectionReadsAsRangesAndCanBeSet) {
  view.AddLine("one two three four");  // rows 0, 1
  view.AddLine("gamma");               // row 2
  int start = 0, end = 0;
  EXPECT_EQ(text->selectionCount(), 0);

  // A block of columns 1 to 4 over rows 0 to 2: a range per row, clipped to its text.
  view.SetSelection({1, 0, 4, 2});
  ASSERT_EQ(text->selectionCount(), 3);
  // Each range is the row's start plus columns 1 and 4; the rows start at 0, 8 and 19, so row 1
  // gives 9 to 12.
  const std::pair<int, int> rows[] = {{1, 4}, {9, 12}, {20, 23}};
  for (int i = 0; i < 3; ++i) {
    text->selection(i, &start, &end);
    EXPECT_EQ(std::make_pair(start, end), rows[i]) << i;
  }
  // An index past the last range gives -1 for its start.
  text->selection(3, &start, &end);
  EXPECT_EQ(start, -1);

  // Whole rows read as one run of text.
  view.SelectAll();
  ASSERT_EQ(text->selectionCount(), 1);
  text->selection(0, &start, &end);
  EXPECT_EQ(std::make_pair(start, end), std::make_pair(0, 24));

  // From the reader: within a row it selects those columns; across rows the whole rows.
  text->setSelection(0, 9, 12);
  EXPECT_EQ(view.SelectedText(), "hre");
  // The offsets may come in either order. 20 is in row 2 and 5 in row 0, so rows 0 to 2 are taken
  // whole, up to column 10, the width of the longest one. The earlier selection is replaced.
  text->addSelection(20, 5);
  EXPECT_EQ(view.Selection(), (CellBlock{0, 0, 10, 2}));
  text->removeSelection(0);
  EXPECT_TRUE(view.Selection().Empty());
  EXPECT_EQ(text->selectionCount(), 0);

  // A find match is the selection the reader hears.
  view.SetFindSettings({"gam", true, false, false});
  view.FindNext();
  ASSERT_EQ(text->selectionCount(), 1);
  text->selection(0, &start, &end);
  EXPECT_EQ(std::make_pair(start, end), std::make_pair(19, 22));
  EXPECT_EQ(text->cursorPosition(), 19);
}

TEST_F(TextViewAccessibleTest, CaretFollowsClicksAndTheReader) {
  view.AddLine("one two three four");
  view.AddLine("gamma");
  EXPECT_EQ(text->cursorPosition(), 0);
  const QSize cell = view.CellSize();
  // A click at the boundary before column 2 of row 1 ("three four").
  QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, QPoint(2 * cell.width(), cell.height() + 2));
  // Row 1 starts at offset 8, and 8 + 2 = 10.
  EXPECT_EQ(text->cursorPosition(), 10);
  text->setCursorPosition(21);
  EXPECT_EQ(view.Caret(), (TextPosition{1, 2}));
  EXPECT_EQ(text->cursorPosition(), 21);
  view.ClearText();
  EXPECT_EQ(text->cursorPosition(), 0);
}

TEST_F(TextViewAccessibleTest, GeometryRoundTripsAndFollowsScrolling) {
  for (int i = 0; i < 100; ++i) view.AddLine("line " + std::to_string(i));
  // Adding lines has scrolled the view to its end, so it is taken back to the top, where row 2 is
  // visible.
  QTest::keyClick(&view, Qt::Key_Home, Qt::ControlModifier);
  const QSize cell = view.CellSize();
  // Seven characters for each of the first two lines with their line feeds, plus two, makes 16.
  const int offset = int(QStringLiteral("line 0\nline 1\nli").size());  // row 2, column 2
  const QRect rect = text->characterRect(offset);
  EXPECT_EQ(rect.size(), cell);
  // characterRect answers in screen coordinates, so the corner is mapped back to the viewport
  // before it is compared with the cell grid.
  EXPECT_EQ(view.viewport()->mapFromGlobal(rect.topLeft()),
            QPoint(2 * cell.width() - view.LeftColumn() * cell.width(), (2 - view.TopRow()) * cell.height()));
  EXPECT_EQ(text->offsetAtPoint(rect.center()), offset);
  EXPECT_EQ(text->offsetAtPoint(view.viewport()->mapToGlobal(QPoint(-5, -5))), -1);

  // Asking for a piece scrolls it into view.
  const int late = text->characterCount() - 2;
  text->scrollToSubstring(late, late + 1);
  const QPoint shown = view.viewport()->mapFromGlobal(text->characterRect(late).center());
  EXPECT_TRUE(view.viewport()->rect().contains(shown));
}

TEST_F(TextViewAccessibleTest, ColourRunsReadAsAttributes) {
  // The 0 in "0;44" resets the red before the background is set, so the third run reports only a
  // background. The runs cover 0 to 2, 2 to 5 and 5 to 9.
  view.AddLine("ab\x1b[31mred\x1b[0;44mblue");
  int start = 0, end = 0;
  EXPECT_EQ(text->attributes(0, &start, &end), "");
  EXPECT_EQ(std::make_pair(start, end), std::make_pair(0, 2));
  EXPECT_EQ(text->attributes(3, &start, &end), "color:rgb(168,0,0);");
  EXPECT_EQ(std::make_pair(start, end), std::make_pair(2, 5));
  EXPECT_EQ(text->attributes(6, &start, &end), "background-color:rgb(0,0,168);");
  EXPECT_EQ(std::make_pair(start, end), std::make_pair(5, 9));
}

TEST_F(TextViewAccessibleTest, ChangesAreAnnounced) {
  Listen();
  view.AddLine("first");
  view.AppendText("second\r\nthird");
  ASSERT_GE(events.size(), 2u);
  std::vector<std::pair<int, QString>> inserted;
  for (const auto& e : events) {
    if (e.type == QAccessible::TextInserted) inserted.emplace_back(e.position, e.text);
  }
  // The second insertion starts at 5 and brings the line feed that joins it to "first". "third"
  // has no line end yet, so it is neither stored nor announced.
  EXPECT_EQ(inserted, (std::vector<std::pair<int, QString>>{{0, "first"}, {5, "\nsecond"}}));

  events.clear();
  view.SelectAll();
  ASSERT_FALSE(events.empty());
  EXPECT_EQ(events.back().type, QAccessible::TextSelectionChanged);
  EXPECT_EQ(events.back().position, 0);
  // The end is 12: five characters, a line feed and six more.
  EXPECT_EQ(events.back().text, "12");

  events.clear();
  text->setCursorPosition(7);
  ASSERT_FALSE(events.empty());
  EXPECT_EQ(events.front().type, QAccessible::TextCaretMoved);
  EXPECT_EQ(events.front().position, 7);

  events.clear();
  // The removal is expected as one text from offset 0, without the unfinished "third". That rest
  // is dropped too, since "again" is then found at offset 0.
  view.ClearText();
  bool removed = false;
  for (const auto& e : events) {
    if (e.type == QAccessible::TextRemoved) {
      removed = true;
      EXPECT_EQ(e.position, 0);
      EXPECT_EQ(e.text, "first\nsecond");
    }
  }
  EXPECT_TRUE(removed);
  EXPECT_EQ(text->characterCount(), 0);
  view.AddLine("again");
  EXPECT_EQ(text->text(0, 5), "again");
}

}  // namespace
}  // namespace framework
