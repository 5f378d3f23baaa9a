/*
 * Lets assistive technology read the text view as one string with a line feed between stored
 * lines. Offsets into that string count UTF-16 units, while the view works in cells and rows;
 * CTextOffsets translates between them and is synchronised with the lines each time it is
 * requested. The view's methods here extract text and selection ranges and announce changes, and
 * CTextViewAccessible answers the toolkit's queries by asking the view afresh. Offsets are 64-bit
 * inside and are clamped to int where they are handed to the toolkit.
 */
#include "framework/textview/TextViewAccessible.h"

#include "framework/textview/TextView.h"

#include <QAccessibleEvent>
#include <QScrollBar>
#include <QTextBoundaryFinder>

#include <algorithm>
#include <climits>
#include <mutex>

namespace framework {
namespace {

// Clamps instead of wrapping, so an offset of 3000000000 becomes INT_MAX rather than a negative
// number.
int ToInt(int64_t offset) { return int(std::clamp<int64_t>(offset, INT_MIN, INT_MAX)); }

// A cell above U+FFFF yields two units, so the string can be longer than the cell count: a single
// cell holding U+1F600 becomes a surrogate pair. String positions must therefore not be used as
// cell indexes.
QString CellsToQString(const LineCells& cells) {
  QString text;
  text.reserve(qsizetype(cells.size()));
  for (size_t i = 0; i < cells.size(); ++i) {
    const char32_t ch = cells[i];
    if (QChar::requiresSurrogates(ch)) {
      text.append(QChar(QChar::highSurrogate(ch)));
      text.append(QChar(QChar::lowSurrogate(ch)));
    } else {
      text.append(QChar(char16_t(ch)));
    }
  }
  return text;
}

QString RgbText(const QColor& colour) {
  return QStringLiteral("rgb(%1,%2,%3)").arg(colour.red()).arg(colour.green()).arg(colour.blue());
}

// The cast also accepts windows derived from CTextView, which share this interface. Null tells the
// toolkit that this factory does not handle the object.
QAccessibleInterface* TextViewFactory(const QString&, QObject* object) {
  if (auto* view = qobject_cast<CTextView*>(object)) return new CTextViewAccessible(view);
  return nullptr;
}

// One listener shared by all views, created on first use.
TextViewEventListener& Listener() {
  static TextViewEventListener listener;
  return listener;
}

// Lets the notifications skip building offsets and strings when nobody would receive them.
bool Listening() { return QAccessible::isActive() || Listener(); }

void Announce(QAccessibleEvent& event) {
  if (Listener()) Listener()(event);
  QAccessible::updateAccessibility(&event);
}

}  // namespace

void SetTextViewEventListener(TextViewEventListener listener) { Listener() = std::move(listener); }

void InstallTextViewAccessibility() {
  static std::once_flag once;
  // Each view's constructor comes through here, but the factory must be registered only once.
  std::call_once(once, [] { QAccessible::installFactory(TextViewFactory); });
}

// ---- the view's side: the text by offsets, and change events -------------------------

const CTextOffsets& CTextView::Offsets() const {
  // The offsets are a cache that may lag behind the lines, so readers go through this method
  // rather than use offsets_ directly. The reference should not be kept across a change of the
  // text.
  offsets_.Sync(lines_);
  return offsets_;
}

// Joins the parts of the stored lines that fall in the range. With lines "ab" and "cde", the range
// 1 to 5 gives "b", the line feed at offset 2, then "cd".
QString CTextView::AccessibleText(int64_t start, int64_t end) const {
  const CTextOffsets& offsets = Offsets();
  start = std::clamp<int64_t>(start, 0, offsets.CharacterCount());
  // Clamping against start turns a reversed range into an empty one.
  end = std::clamp<int64_t>(end, start, offsets.CharacterCount());
  QString text;
  if (start == end) return text;
  const size_t first = offsets.PositionOf(lines_, start).line;
  for (size_t line = first; line < lines_.LineCount() && offsets.LineStart(line) < end; ++line) {
    const int64_t lineStart = offsets.LineStart(line);
    const int64_t lineEnd = offsets.LineEnd(line);
    const int64_t from = std::max(start, lineStart);
    const int64_t to = std::min(end, lineEnd);
    // The line is converted before it is cut, because the offsets count UTF-16 units and not
    // cells.
    if (to > from) text += CellsToQString(lines_.Cells(line)).mid(from - lineStart, to - from);
    // The line feed sits at offset lineEnd. The last line ends at the character count and has
    // none.
    if (end > lineEnd && lineEnd >= start && lineEnd < offsets.CharacterCount()) text += '\n';
  }
  return text;
}

// A highlight or a block as wide as the widest row is one continuous range; a narrower block is
// one range per row. The index must be below AccessibleSelectionCount, and {-1, -1} means nothing
// is selected.
std::pair<int64_t, int64_t> CTextView::AccessibleSelection(int index) const {
  const CTextOffsets& offsets = Offsets();
  if (highlight_.Active()) {
    const TextPosition start{size_t(highlight_.line), size_t(highlight_.start)};
    const TextPosition end{size_t(highlight_.line), size_t(highlight_.start + highlight_.length)};
    return {offsets.OffsetOf(lines_, start), offsets.OffsetOf(lines_, end)};
  }
  if (selection_.Empty() || lines_.RowCount() == 0) return {-1, -1};
  const size_t top = size_t(std::max<int64_t>(selection_.top, 0));
  // With whole rows selected, the text between the first and last cell is contiguous, so one range
  // describes it.
  if (selection_.left <= 0 && selection_.right >= int64_t(lines_.WidestRow())) {
    const size_t bottom = size_t(std::min<int64_t>(selection_.bottom, int64_t(lines_.RowCount()) - 1));
    return {offsets.OffsetOfCell(lines_, {top, 0}),
            offsets.OffsetOfCell(lines_, {bottom, lines_.Row(bottom).length})};
  }
  // A narrow block over rows 3 to 5 has three ranges, and index 1 is row 4.
  const size_t row = top + size_t(index);
  const size_t left = size_t(std::max<int64_t>(selection_.left, 0));
  return {offsets.OffsetOfCell(lines_, {row, left}),
          offsets.OffsetOfCell(lines_, {row, size_t(selection_.right)})};
}

// Has to choose its cases by the same tests as AccessibleSelection, or a reader would ask for
// ranges that do not exist. A narrow block over rows 3 to 5 counts 3, a full-width one counts 1.
int CTextView::AccessibleSelectionCount() const {
  if (highlight_.Active()) return 1;
  if (selection_.Empty() || lines_.RowCount() == 0) return 0;
  if (selection_.left <= 0 && selection_.right >= int64_t(lines_.WidestRow())) return 1;
  const int64_t top = std::max<int64_t>(selection_.top, 0);
  const int64_t bottom = std::min<int64_t>(selection_.bottom, int64_t(lines_.RowCount()) - 1);
  return ToInt(std::max<int64_t>(0, bottom - top + 1));
}

void CTextView::SetCaret(const TextPosition& position) {
  caret_ = position;
  // The caret is stored even when nobody listens, since cursorPosition reads it later.
  if (!Listening()) return;
  QAccessibleTextCursorEvent event(this, ToInt(Offsets().OffsetOf(lines_, caret_)));
  Announce(event);
}

void CTextView::NotifyLineAdded(size_t line) {
  if (!Listening()) return;
  const CTextOffsets& offsets = Offsets();
  QString text = CellsToQString(lines_.Cells(line));
  int64_t position = offsets.LineStart(line);
  // The previous line had no line feed while it was the last, so the new line brings the separator
  // with it. Adding "cde" after "ab" is reported as a line feed plus "cde" inserted at offset 2,
  // not as "cde" at 3.
  if (line > 0) {
    text.prepend('\n');
    --position;
  }
  QAccessibleTextInsertEvent event(this, ToInt(position), text);
  Announce(event);
}

void CTextView::NotifyTextCleared() {
  // Clearing an empty view removes nothing, so no event is sent.
  if (!Listening() || lines_.LineCount() == 0) return;
  QAccessibleTextRemoveEvent event(this, 0, AccessibleText(0, Offsets().CharacterCount()));
  Announce(event);
}

void CTextView::NotifySelectionChanged() {
  if (!Listening()) return;
  // Announces only the first range, even when a narrow block has one per row; after the selection
  // is dropped both ends are -1.
  const auto [start, end] = AccessibleSelection(0);
  QAccessibleTextSelectionEvent event(this, ToInt(start), ToInt(end));
  Announce(event);
}

// ---- the interface -------------------------------------------------------------------

CTextViewAccessible::CTextViewAccessible(CTextView* view)
    : QAccessibleWidget(view, QAccessible::EditableText) {}

// The cast holds because the constructor takes nothing but a CTextView.
CTextView* CTextViewAccessible::View() const { return static_cast<CTextView*>(widget()); }

// The toolkit finds the text methods through this call; other interface types are left to the base
// class.
void* CTextViewAccessible::interface_cast(QAccessible::InterfaceType type) {
  if (type == QAccessible::TextInterface) return static_cast<QAccessibleTextInterface*>(this);
  return QAccessibleWidget::interface_cast(type);
}

QAccessible::State CTextViewAccessible::state() const {
  QAccessible::State state = QAccessibleWidget::state();
  // The role is that of an editable text, so this flag is what tells a reader that the content
  // cannot be changed.
  state.readOnly = true;
  state.multiLine = true;
  state.selectableText = true;
  return state;
}

// Needed because the text() that takes two offsets would otherwise hide this overload.
QString CTextViewAccessible::text(QAccessible::Text t) const { return QAccessibleWidget::text(t); }

void CTextViewAccessible::selection(int selectionIndex, int* startOffset, int* endOffset) const {
  *startOffset = *endOffset = -1;
  // Guards AccessibleSelection, which does not check its index. A rejected index leaves both
  // outputs at -1.
  if (selectionIndex < 0 || selectionIndex >= selectionCount()) return;
  const auto [start, end] = View()->AccessibleSelection(selectionIndex);
  *startOffset = ToInt(start);
  *endOffset = ToInt(end);
}

int CTextViewAccessible::selectionCount() const { return View()->AccessibleSelectionCount(); }

// A range within one row selects those columns; a longer one selects the whole rows it
// touches, the nearest a block of cells comes to a run of text.
void CTextViewAccessible::addSelection(int startOffset, int endOffset) {
  CTextView* view = View();
  const CTextLines& lines = view->Lines();
  if (lines.RowCount() == 0) return;
  const CTextOffsets& offsets = view->Offsets();
  // The offsets may come in either order. The view holds a single block, so the new range replaces
  // the old selection instead of joining it.
  const RowColumn from = offsets.CellOf(lines, std::min(startOffset, endOffset));
  const RowColumn to = offsets.CellOf(lines, std::max(startOffset, endOffset));
  // An active highlight would take precedence over the block when the selection is read back.
  view->highlight_ = {};
  if (from.row == to.row) {
    // The right edge is exclusive and the bottom inclusive: columns 2 to 5 of row 3 select cells
    // 2, 3 and 4. Equal offsets give an empty block.
    view->SetSelection({int64_t(from.column), int64_t(from.row), int64_t(to.column), int64_t(to.row)});
  } else {
    view->SetSelection({0, int64_t(from.row), int64_t(lines.WidestRow()), int64_t(to.row)});
  }
}

// With one selection at most, the index has no meaning; a default block is empty.
void CTextViewAccessible::removeSelection(int) {
  View()->highlight_ = {};
  View()->SetSelection({});
}

void CTextViewAccessible::setSelection(int, int startOffset, int endOffset) {
  addSelection(startOffset, endOffset);
}

int CTextViewAccessible::cursorPosition() const {
  const CTextView* view = View();
  return ToInt(view->Offsets().OffsetOf(view->Lines(), view->Caret()));
}

void CTextViewAccessible::setCursorPosition(int position) {
  CTextView* view = View();
  // SetCaret announces the move, and scrolling then brings the new position into view.
  view->SetCaret(view->Offsets().PositionOf(view->Lines(), position));
  scrollToSubstring(position, position);
}

QString CTextViewAccessible::text(int startOffset, int endOffset) const {
  return View()->AccessibleText(startOffset, endOffset);
}

int CTextViewAccessible::characterCount() const { return ToInt(View()->Offsets().CharacterCount()); }

// Returns the half-open range of the piece that holds the offset. A line here is a display row, so
// it depends on the wrapping, while a paragraph is a whole stored line.
std::pair<int64_t, int64_t> CTextViewAccessible::PieceAt(int64_t offset,
                                                         QAccessible::TextBoundaryType type) const {
  const CTextView* view = View();
  const CTextLines& lines = view->Lines();
  const CTextOffsets& offsets = view->Offsets();
  const int64_t count = offsets.CharacterCount();
  if (lines.LineCount() == 0) return {0, 0};
  if (type == QAccessible::NoBoundary) return {0, count};
  if (type == QAccessible::LineBoundary) {
    return offsets.RowSpan(lines, offsets.CellOf(lines, offset).row);
  }
  const size_t line = offsets.PositionOf(lines, offset).line;
  const int64_t lineStart = offsets.LineStart(line);
  const int64_t lineEnd = offsets.LineEnd(line);
  // The line feed belongs to the paragraph it ends: of "ab" and "cde" the first spans 0 to 3,
  // while the last spans 3 to 6 because nothing follows it.
  if (type == QAccessible::ParagraphBoundary) return {lineStart, lineEnd < count ? lineEnd + 1 : lineEnd};
  // Besides making the line feed a piece of its own, this return keeps local inside the string for
  // the code below. At the very end of the text the piece is empty.
  if (offset >= lineEnd) return {lineEnd, std::min(lineEnd + 1, count)};  // the line feed
  const QString text = CellsToQString(lines.Cells(line));
  const int local = int(offset - lineStart);
  if (type == QAccessible::CharBoundary) {
    // An offset on the first half of a surrogate pair covers both units, so the character is not
    // split.
    const bool pair = text[local].isHighSurrogate() && local + 1 < text.size();
    return {offset, offset + (pair ? 2 : 1)};
  }
  QTextBoundaryFinder finder(type == QAccessible::SentenceBoundary ? QTextBoundaryFinder::Sentence
                                                                   : QTextBoundaryFinder::Word,
                             text);
  // Steps back to the piece's start unless the offset is already on one, then forward to its end.
  // For words in "ab cd", offset 1 gives 0 to 2, and offset 2 gives the space, 2 to 3. The finder
  // returns -1 when it runs out, which becomes the start or end of the line.
  finder.setPosition(local);
  const int start = finder.isAtBoundary() ? local : std::max<int>(0, int(finder.toPreviousBoundary()));
  finder.setPosition(start);
  const qsizetype next = finder.toNextBoundary();
  const int end = next < 0 ? int(text.size()) : int(next);
  return {lineStart + start, lineStart + end};
}

QString CTextViewAccessible::textAtOffset(int offset, QAccessible::TextBoundaryType boundaryType,
                                          int* startOffset, int* endOffset) const {
  const int count = characterCount();
  // By the toolkit's convention -1 stands for the end of the text. An offset equal to the count is
  // valid here.
  if (offset == -1) offset = count;
  *startOffset = *endOffset = -1;
  if (offset < 0 || offset > count) return {};
  const auto [start, end] = PieceAt(offset, boundaryType);
  *startOffset = ToInt(start);
  *endOffset = ToInt(end);
  return text(*startOffset, *endOffset);
}

QString CTextViewAccessible::textBeforeOffset(int offset, QAccessible::TextBoundaryType boundaryType,
                                              int* startOffset, int* endOffset) const {
  const int count = characterCount();
  if (offset == -1) offset = count;
  *startOffset = *endOffset = -1;
  if (offset <= 0 || offset > count) return {};
  // The unit just before the current piece belongs to the one before it. For words in "ab cd",
  // offset 4 lies in a piece starting at 3, so the space at 2 is returned. The first piece has no
  // predecessor and leaves the outputs at -1.
  const int64_t at = PieceAt(offset, boundaryType).first;
  if (at <= 0) return {};
  return textAtOffset(int(at - 1), boundaryType, startOffset, endOffset);
}

QString CTextViewAccessible::textAfterOffset(int offset, QAccessible::TextBoundaryType boundaryType,
                                             int* startOffset, int* endOffset) const {
  const int count = characterCount();
  if (offset == -1) offset = count;
  *startOffset = *endOffset = -1;
  if (offset < 0 || offset >= count) return {};
  // The end is exclusive and so already lies in the following piece; from offset 1 in "ab cd" the
  // next word piece starts at 2.
  const int64_t after = PieceAt(offset, boundaryType).second;
  if (after >= count) return {};
  return textAtOffset(int(after), boundaryType, startOffset, endOffset);
}

QRect CTextViewAccessible::characterRect(int offset) const {
  const CTextView* view = View();
  if (view->Lines().RowCount() == 0) return {};
  const RowColumn cell = view->Offsets().CellOf(view->Lines(), offset);
  const QSize size = view->CellSize();
  // Measured from the scrolled position, so a character outside the view gets a rectangle outside
  // the viewport. With the top at row 10 and 16-pixel cells, row 12 lies at y 32.
  const QPoint topLeft((int(cell.column) - view->LeftColumn()) * size.width(),
                       (int(cell.row) - view->TopRow()) * size.height());
  return QRect(view->viewport()->mapToGlobal(topLeft), size);
}

int CTextViewAccessible::offsetAtPoint(const QPoint& point) const {
  const CTextView* view = View();
  const QPoint pos = view->viewport()->mapFromGlobal(point);
  // Points outside the viewport and an empty view have no character, nor do points below the last
  // row, which are tested next.
  if (!view->viewport()->rect().contains(pos) || view->Lines().RowCount() == 0) return -1;
  const QPoint cell = view->CellAt(pos);
  if (cell.y() >= int(view->Lines().RowCount())) return -1;
  return ToInt(view->Offsets().OffsetOfCell(view->Lines(),
                                            {size_t(std::max(cell.y(), 0)), size_t(std::max(cell.x(), 0))}));
}

void CTextViewAccessible::scrollToSubstring(int startIndex, int endIndex) {
  CTextView* view = View();
  if (view->Lines().RowCount() == 0) return;
  const RowColumn from = view->Offsets().CellOf(view->Lines(), startIndex);
  const RowColumn to = view->Offsets().CellOf(view->Lines(), std::max(startIndex, endIndex));
  // The end column matters only within a single row; a range over several rows just brings its
  // first column and first row into view.
  view->ScrollColumnsIntoView(int(from.column), from.row == to.row ? int(to.column) : int(from.column));
  view->ScrollRowIntoView(int(from.row));
}

// The colour run that holds the character, in the toolkit's "name:value;" form; plain text
// in the resting colours has no attributes.
QString CTextViewAccessible::attributes(int offset, int* startOffset, int* endOffset) const {
  const CTextView* view = View();
  const CTextLines& lines = view->Lines();
  const CTextOffsets& offsets = view->Offsets();
  *startOffset = *endOffset = -1;
  if (lines.LineCount() == 0 || offset < 0 || offset > offsets.CharacterCount()) return {};
  const TextPosition position = offsets.PositionOf(lines, offset);
  const std::span<const ColourRun> runs = lines.Runs(position.line);
  const size_t length = lines.Cells(position.line).size();
  size_t index = 0;
  while (index + 1 < runs.size() && runs[index + 1].start <= position.cell) ++index;
  // The range returned is the whole run, even when it has no attributes, so a reader can move
  // straight to the next one. With runs at 0 and 5 in a line of ten cells, cell 7 falls in the
  // second, cells 5 to 10. Starts are capped at the line's length.
  const size_t runStart = runs.empty() ? 0 : std::min<size_t>(runs[index].start, length);
  const size_t runEnd = index + 1 < runs.size() ? std::min<size_t>(runs[index + 1].start, length) : length;
  *startOffset = ToInt(offsets.OffsetOf(lines, {position.line, runStart}));
  *endOffset = ToInt(offsets.OffsetOf(lines, {position.line, runEnd}));
  // Without runs the range already covers the whole line.
  if (runs.empty()) return {};
  QString result;
  // Bold plain text counts as resting too, so it reports no colour, matching how it is painted.
  if (!CTextView::IsRestingForeground(runs[index].foreground)) {
    result += QStringLiteral("color:%1;").arg(RgbText(view->Foreground(runs[index].foreground)));
  }
  if (const auto back = view->Background(runs[index].background)) {
    result += QStringLiteral("background-color:%1;").arg(RgbText(*back));
  }
  return result;
}

}  // namespace framework
