/*
 * Stores incoming text as wrapped rows and paints the visible part on a grid of equal character
 * cells. Appended text passes from the splitter through StoreLine to the decoder and into lines_;
 * the scroll ranges, the follow-the-end position and the repaint come after that. Scroll bar
 * values count rows and columns rather than pixels, so painting and scrolling multiply or divide
 * by the cell size. Font, wrap width and window size changes meet in Reflow, which needs the cell
 * size set first. Keys reach the commands through Run, which asks CanRun before doing anything.
 */
#include "framework/textview/TextView.h"

#include "framework/ping/StartPing.h"
#include "framework/textview/FindDialog.h"
#include "framework/textview/RegistryHandlerLookup.h"
#include "framework/textview/TextViewAccessible.h"
#include "framework/textview/TextViewPrompter.h"

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QGlyphRun>
#include <QPainter>
#include <QScrollBar>

#include <algorithm>

namespace framework {
namespace {

// The constructor copies these into palette_, so a colour added without ClearPalette first gets
// index 16, and after ClearPalette index 0.
const QRgb kDefaultPalette[16] = {
    qRgb(0x00, 0x00, 0x00), qRgb(0xA8, 0x00, 0x00), qRgb(0x00, 0xA8, 0x00), qRgb(0xA8, 0x54, 0x00),
    qRgb(0x00, 0x00, 0xA8), qRgb(0xA8, 0x00, 0xA8), qRgb(0x00, 0xA8, 0xA8), qRgb(0xA8, 0xA8, 0xA8),
    qRgb(0x54, 0x54, 0x54), qRgb(0xFF, 0x54, 0x54), qRgb(0x54, 0xFF, 0x54), qRgb(0xFF, 0xFF, 0x54),
    qRgb(0x54, 0x54, 0xFF), qRgb(0xFF, 0x54, 0xFF), qRgb(0x54, 0xFF, 0xFF), qRgb(0xFF, 0xFF, 0xFF),
};

constexpr uint8_t kRestingForeground = 7;
constexpr uint8_t kRestingBackground = 0;
// Distance from a plain index to its bold entry: plain text at 7 becomes 7 + 8 = 15.
constexpr uint8_t kBoldOffset = 8;

// One lookup serves the views that were not given their own. The launcher is declared first so
// that it is built before the lookup that takes it and destroyed after it.
CHandlerLookup& DefaultHandlerLookup() {
  static platform::DetachedProcessLauncher launcher;
  static CRegistryHandlerLookup lookup(launcher);
  return lookup;
}

// The style hint and fixed pitch steer the toolkit to another monospaced font where the named
// family is not installed.
QFont DefaultViewFont() {
  QFont font(QStringLiteral("Courier New"), 9);
  font.setStyleHint(QFont::Monospace);
  font.setFixedPitch(true);
  return font;
}

}  // namespace

CTextView::CTextView(QWidget* parent) : QAbstractScrollArea(parent) {
  InstallTextViewAccessibility();
  palette_.assign(std::begin(kDefaultPalette), std::end(kDefaultPalette));
  setFocusPolicy(Qt::StrongFocus);
  viewport()->setCursor(Qt::IBeamCursor);
  // paintEvent fills the exposed area itself, so an automatic fill would only paint the background
  // twice.
  viewport()->setAutoFillBackground(false);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  // Needs the viewport and scroll bars in place, because it measures the cell and then runs
  // Reflow, which reads both.
  SetViewFont(DefaultViewFont());
  // The scroll area re-lays its scroll bars through a queued call on every range change;
  // with a line appended per range change that would queue one call per line. Only a
  // change between "nothing to scroll" and "something to scroll" needs it.
  QObject::disconnect(verticalScrollBar(), SIGNAL(rangeChanged(int,int)), this,
                      SLOT(_q_showOrHideScrollBars()));
  handlers_ = &DefaultHandlerLookup();
  pingStarter_ = [](QWidget* parent, const std::string& host) { StartPing(parent, host, false); };
}

CTextView::~CTextView() = default;

void CTextView::SetPrompter(CTextViewPrompter* prompter) { prompter_ = prompter; }

// Passing null to SetPrompter brings the default back. The view keeps a plain pointer and does not
// delete it, so a prompter that was set must outlive its use here.
CTextViewPrompter& CTextView::Prompter() const {
  return prompter_ ? *prompter_ : DefaultTextViewPrompter();
}

// ---- text --------------------------------------------------------------------------

void CTextView::AddLine(std::string_view text) { StoreLine(text, kRestingForeground, {}); }

void CTextView::AppendText(std::string_view text) {
  // The callback runs once per line the splitter reports, so each line is stored, announced and
  // scrolled on its own, even when one call brings many.
  splitter_.Append(text, [this](std::string_view line, uint8_t foreground,
                                const std::vector<ForegroundChange>& changes) {
    StoreLine(line, foreground, changes);
  });
}

// Affects only AppendText. AddLine bypasses the splitter and starts its line at foreground 7
// whatever is set here.
void CTextView::SetTextForeground(uint8_t paletteIndex) { splitter_.SetForeground(paletteIndex); }

void CTextView::StoreLine(std::string_view text, uint8_t initialForeground,
                          const std::vector<ForegroundChange>& changes) {
  // Must be read before the rows are added. With 100 rows, 25 visible and the top at 75, the end
  // is visible (75 + 25 >= 100); one more row would already make the same test false.
  const bool endWasVisible = LastRowVisible();
  const size_t firstNewRow = lines_.Add(
      decoder_.Decode(text, DecodeBufferSize(text.size()), initialForeground, changes));
  NotifyLineAdded(lines_.LineCount() - 1);
  UpdateScrollRanges();
  // A user who has scrolled back keeps their place; the view follows new text only if the end was
  // showing before.
  if (followEnd_ && endWasVisible) {
    ScrollToEnd();
  }
  // The top row is read again because ScrollToEnd may have moved it. With the first new row at
  // 100, a top of 76 and 16-pixel cells, y is 384. A line that wraps to more rows than fit can
  // start above the top, which makes y negative, hence the clamp to 0.
  const int top = TopRow();
  const int y = (static_cast<int>(firstNewRow) - top) * cellHeight_;
  if (y < viewport()->height()) {
    const int height = static_cast<int>(lines_.RowCount() - firstNewRow) * cellHeight_;
    viewport()->update(0, std::max(y, 0), viewport()->width(), height);
  }
}

void CTextView::ClearText() {
  StopSelecting();
  // Has to come before lines_.Clear(), because the event carries the text being removed.
  NotifyTextCleared();
  lines_.Clear();
  // Caret, selection, highlight and last match all refer to lines that no longer exist, so none
  // may survive the clear.
  caret_ = {};
  selection_ = {};
  highlight_ = {};
  lastMatch_ = {};
  splitter_.Clear();
  UpdateScrollRanges();
  verticalScrollBar()->setValue(0);
  horizontalScrollBar()->setValue(0);
  viewport()->update();
}

// ---- layout ------------------------------------------------------------------------

void CTextView::SetWrapWidth(int width) {
  // kFitWindow (-1) makes Reflow take the width from the viewport and makes each resize rewrap.
  // Other values are columns, raised to the minimum wrap width if smaller.
  wrapSetting_ = width;
  Reflow(true, false);
}

void CTextView::SetNoIBeam(bool noIBeam) {
  if (noIBeam) {
    viewport()->unsetCursor();
  } else {
    viewport()->setCursor(Qt::IBeamCursor);
  }
}

void CTextView::SetViewFont(const QFont& font) {
  setFont(font);
  const QFontMetrics metrics(font);
  // The lower bound of 1 matters because the visible row and column counts and the paint code
  // divide by these sizes.
  cellWidth_ = std::max(1, metrics.horizontalAdvance(QLatin1Char('M')));
  cellHeight_ = std::max(1, metrics.height());
  // Must come from the same font as the cell metrics, since DrawCells places this font's glyphs on
  // that grid.
  rawFont_ = QRawFont::fromFont(font);
  Reflow(true, true);
}

// Recomputes the wrapping and scroll ranges while keeping the reader's place. Row numbers change
// with the width, so the place is remembered as the stored line at the top and turned back into a
// row afterwards; a top row in the middle of a wrapped line therefore moves to that line's first
// row.
void CTextView::Reflow(bool rewrap, bool fontChanged) {
  const int top = TopRow();
  const bool endWasVisible = LastRowVisible();
  // With no text the anchor is 0, which the later test against LineCount rejects, so the scroll
  // bar is left alone.
  const size_t anchorLine = top < int(lines_.RowCount()) ? lines_.Row(size_t(top)).line : 0;
  int width = wrapSetting_;
  // Only whole columns count: 645 pixels at 8 per cell give 80.
  if (wrapSetting_ == kFitWindow) width = viewport()->width() / cellWidth_;
  width = std::max(width, CTextLines::kMinimumWrapWidth);
  // An unchanged width skips the costly rewrap and keeps the selection. A new width renumbers the
  // display rows, so a block measured in the old ones would cover different text.
  if ((rewrap || fontChanged) && width != lines_.WrapWidth()) {
    selection_ = {};
    highlight_ = {};
    lines_.Rewrap(width);
  }
  UpdateScrollRanges();
  if (followEnd_ && endWasVisible) {
    ScrollToEnd();
  } else if (anchorLine < lines_.LineCount()) {
    verticalScrollBar()->setValue(int(lines_.FirstRowOfLine(anchorLine)));
  }
  viewport()->update();
}

void CTextView::UpdateScrollRanges() {
  const int rows = std::max<int>(1, int(lines_.RowCount()));
  const int columns = std::max<int>(1, int(lines_.WidestRow()));
  const int pageRows = std::max(1, VisibleRows());
  const int pageColumns = std::max(1, VisibleColumns());
  // Replaces the connection cut in the constructor: the bars are laid out again only when
  // scrolling becomes possible or stops being so, not on each appended line.
  const bool couldScroll = verticalScrollBar()->maximum() > 0;
  // The maximum is the top row that puts the last row at the bottom: 100 rows with 25 on a page
  // give 75, showing rows 75 to 99.
  verticalScrollBar()->setRange(0, std::max(0, rows - pageRows));
  if (couldScroll != (verticalScrollBar()->maximum() > 0)) {
    QMetaObject::invokeMethod(this, "_q_showOrHideScrollBars", Qt::QueuedConnection);
  }
  verticalScrollBar()->setPageStep(pageRows);
  verticalScrollBar()->setSingleStep(1);
  horizontalScrollBar()->setRange(0, std::max(0, columns - pageColumns));
  horizontalScrollBar()->setPageStep(pageColumns);
  horizontalScrollBar()->setSingleStep(1);
}

int CTextView::TopRow() const { return verticalScrollBar()->value(); }
int CTextView::LeftColumn() const { return horizontalScrollBar()->value(); }
// A partly visible bottom row is not counted: 410 pixels at 16 per cell give 25, with 10 pixels
// left over.
int CTextView::VisibleRows() const { return viewport()->height() / cellHeight_; }
int CTextView::VisibleColumns() const { return viewport()->width() / cellWidth_; }

// True for an empty view, so the first lines are followed too. A viewport lower than one cell
// counts as showing one row.
bool CTextView::LastRowVisible() const {
  return TopRow() + std::max(1, VisibleRows()) >= int(lines_.RowCount());
}

void CTextView::ScrollToEnd() { verticalScrollBar()->setValue(verticalScrollBar()->maximum()); }

// Moves by the least amount needed. With 25 rows visible from row 10, asking for row 40 sets the
// top to 40 - 25 + 1 = 16, so row 40 becomes the bottom one; a row already in view moves nothing.
void CTextView::ScrollRowIntoView(int row) {
  if (row < TopRow()) {
    verticalScrollBar()->setValue(row);
  } else if (row >= TopRow() + VisibleRows()) {
    verticalScrollBar()->setValue(row - std::max(1, VisibleRows()) + 1);
  }
}

// The first column takes precedence when it lies left of the view; otherwise the view moves just
// far enough for the last column, which can push the first out if the span is wider than the view.
void CTextView::ScrollColumnsIntoView(int first, int last) {
  if (first < LeftColumn()) {
    horizontalScrollBar()->setValue(first);
  } else if (last >= LeftColumn() + VisibleColumns()) {
    horizontalScrollBar()->setValue(last - std::max(1, VisibleColumns()) + 1);
  }
}

void CTextView::resizeEvent(QResizeEvent* event) {
  QAbstractScrollArea::resizeEvent(event);
  // A fixed wrap width keeps its rows and selection, but the page size has changed, so the scroll
  // ranges still need recomputing.
  Reflow(wrapSetting_ == kFitWindow, false);
}

// The deltas are in rows and columns, not pixels, so the whole viewport is repainted instead of
// shifting its contents.
void CTextView::scrollContentsBy(int, int) { viewport()->update(); }

// ---- palette and painting ----------------------------------------------------------

void CTextView::ClearPalette() { palette_.clear(); }

int CTextView::AddPaletteColour(const QColor& colour) {
  palette_.push_back(colour);
  return int(palette_.size()) - 1;
}

// Copies the colour, so later palette changes do not alter the background. An index outside the
// palette leaves the earlier background in place.
void CTextView::SetDefaultBackground(int paletteIndex) {
  if (paletteIndex >= 0 && paletteIndex < int(palette_.size())) {
    defaultBackground_ = palette_[size_t(paletteIndex)];
  }
  viewport()->update();
}

void CTextView::SetDefaultTextColour(const QColor& colour) {
  defaultText_ = colour;
  viewport()->update();
}

bool CTextView::IsRestingForeground(uint8_t index) {
  // Bold plain text too: its palette entry is white, invisible on a light desktop.
  return index == kRestingForeground || index == kRestingForeground + kBoldOffset;
}

// Resting indexes and indexes past the end of the palette fall back to the default text colour. An
// invalid default means none was set, and the desktop theme's colour applies.
QColor CTextView::Foreground(uint8_t index) const {
  if (!IsRestingForeground(index) && index < palette_.size()) return palette_[index];
  return defaultText_.isValid() ? defaultText_ : palette().color(QPalette::Text);
}

// No value means nothing needs painting, because paintEvent has already filled the area with the
// window's background.
std::optional<QColor> CTextView::Background(uint8_t index) const {
  if (index == kRestingBackground || index >= palette_.size()) return std::nullopt;
  return palette_[index];
}

QColor CTextView::BackgroundColour() const {
  return defaultBackground_.isValid() ? defaultBackground_ : palette().color(QPalette::Base);
}

void CTextView::paintEvent(QPaintEvent* event) {
  QPainter painter(viewport());
  painter.fillRect(event->rect(), BackgroundColour());
  // DrawRow takes its font metrics from the painter, so the font must be set before any row is
  // drawn.
  painter.setFont(font());
  DrawRows(painter, event->rect());
}

void CTextView::DrawRows(QPainter& painter, const QRect& area) {
  const int top = TopRow();
  // Only rows the area touches are drawn. With the top at row 10, 16-pixel cells and an area from
  // y 40 to 90, these are rows 12 to 15, the first drawn at y 32. With no text, last is -1 and the
  // loop does not run.
  const int first = top + area.top() / cellHeight_;
  const int last = std::min<int>(top + area.bottom() / cellHeight_, int(lines_.RowCount()) - 1);
  for (int row = first; row <= last; ++row) DrawRow(painter, size_t(row), (row - top) * cellHeight_);
}

// Draws one row in stretches of equal colours; a stretch ends at a run boundary, at an
// edge of the selection block or of the word highlight.
void CTextView::DrawRow(QPainter& painter, size_t row, int y) {
  const DisplayRow& display = lines_.Row(row);
  const LineCells cells = lines_.Cells(display.line);
  const std::span<const ColourRun> runs = lines_.Runs(display.line);
  const int left = LeftColumn();
  // One column beyond the whole ones, so that a cell cut off by the right edge is drawn as well.
  const int visibleEnd = left + VisibleColumns() + 1;
  const QColor highlightBack = palette().color(QPalette::Highlight);
  const QColor highlightText = palette().color(QPalette::HighlightedText);
  const bool rowSelected = !selection_.Empty() && int64_t(row) >= selection_.top &&
                           int64_t(row) <= selection_.bottom;
  // Filled ahead of the text because the block may reach past the end of the row, where the loop
  // below draws nothing. This keeps the selection a full rectangle over short rows.
  if (rowSelected) {
    const int from = int(std::max<int64_t>(selection_.left, left));
    const int to = int(std::min<int64_t>(selection_.right, visibleEnd));
    if (to > from) {
      painter.fillRect((from - left) * cellWidth_, y, (to - from) * cellWidth_, cellHeight_,
                       highlightBack);
    }
  }
  const QFontMetrics metrics(painter.font());
  const int baseline = y + metrics.ascent();
  size_t runIndex = 0;
  int column = std::max(left, 0);
  const int end = std::min<int>(int(display.length), visibleEnd);
  while (column < end) {
    // Runs count cells from the start of the stored line, not of the row: column 5 of a row that
    // starts at cell 80 is cell 85. runIndex only moves forward, which relies on runs being in
    // ascending order of start.
    const size_t cell = display.start + size_t(column);
    while (runIndex + 1 < runs.size() && runs[runIndex + 1].start <= cell) ++runIndex;
    const ColourRun run = runs.empty() ? ColourRun{} : runs[runIndex];
    const bool inHighlight = HighlightContains(lines_, highlight_, column, int64_t(row));
    const bool selected = (rowSelected && column >= selection_.left && column < selection_.right) ||
                          inHighlight;
    int stop = column + 1;
    // Extends the stretch until the next run begins or the selected state flips, so that each
    // stretch needs one pen and one background.
    while (stop < end) {
      const size_t nextCell = display.start + size_t(stop);
      if (runIndex + 1 < runs.size() && runs[runIndex + 1].start <= nextCell) break;
      const bool nextSelected =
          (rowSelected && stop >= selection_.left && stop < selection_.right) ||
          HighlightContains(lines_, highlight_, stop, int64_t(row));
      if (nextSelected != selected) break;
      ++stop;
    }
    const int x = (column - left) * cellWidth_;
    const int width = (stop - column) * cellWidth_;
    // The selection colour replaces the run's own background. A highlighted word gets its colour
    // only here, since the fill above covers just the block.
    if (selected) {
      painter.fillRect(x, y, width, cellHeight_, highlightBack);
    } else if (const auto back = Background(run.background)) {
      painter.fillRect(x, y, width, cellHeight_, *back);
    }
    painter.setPen(selected ? highlightText : Foreground(run.foreground));
    DrawCells(painter, cells, display.start + size_t(column), stop - column, x, baseline);
    column = stop;
  }
}

// A stretch of one cell per character. Glyphs are placed on the cell grid directly: that
// keeps the columns aligned whatever the font's own advances, and skips text shaping,
// most of the cost of a repaint. Wide characters and characters the font lacks go
// through the toolkit's text drawing, which finds a fallback font, one cell at a time.
void CTextView::DrawCells(QPainter& painter, const LineCells& cells, size_t first, int count,
                          int x, int baseline) {
  QString text;
  text.reserve(count);
  bool simple = rawFont_.isValid();
  for (int i = 0; i < count; ++i) {
    const char32_t ch = cells[first + size_t(i)];
    // Combining marks begin at U+0300. Below that each character is a single UTF-16 unit, which
    // lets the glyph count be compared with the cell count.
    simple = simple && ch < 0x300;
    text.append(QChar::fromUcs4(ch));
  }
  if (simple) {
    const QList<quint32> glyphs = rawFont_.glyphIndexesForString(text);
    // Glyph 0 stands for a character the font lacks. One such glyph sends the whole stretch to the
    // slower loop below.
    if (glyphs.size() == count && !glyphs.contains(0u)) {
      QList<QPointF> positions;
      positions.reserve(count);
      for (int i = 0; i < count; ++i) positions.append(QPointF(i * cellWidth_, 0));
      QGlyphRun run;
      run.setRawFont(rawFont_);
      run.setGlyphIndexes(glyphs);
      run.setPositions(positions);
      painter.drawGlyphRun(QPointF(x, baseline), run);
      return;
    }
  }
  for (int i = 0; i < count; ++i) {
    const char32_t ch = cells[first + size_t(i)];
    if (ch != U' ') painter.drawText(x + i * cellWidth_, baseline, QString::fromUcs4(&ch, 1));
  }
}

// ---- keyboard ----------------------------------------------------------------------

void CTextView::keyPressEvent(QKeyEvent* event) {
  // Other modifier bits are dropped, so arrow keys that arrive with the keypad flag still compare
  // equal to no modifier.
  const Qt::KeyboardModifiers modifiers =
      event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
  QScrollBar* vertical = verticalScrollBar();
  QScrollBar* horizontal = horizontalScrollBar();
  if (modifiers == Qt::NoModifier) {
    switch (event->key()) {
      case Qt::Key_PageUp: vertical->triggerAction(QAbstractSlider::SliderPageStepSub); return;
      case Qt::Key_PageDown: vertical->triggerAction(QAbstractSlider::SliderPageStepAdd); return;
      case Qt::Key_Up: vertical->triggerAction(QAbstractSlider::SliderSingleStepSub); return;
      case Qt::Key_Down: vertical->triggerAction(QAbstractSlider::SliderSingleStepAdd); return;
      case Qt::Key_Left: horizontal->triggerAction(QAbstractSlider::SliderSingleStepSub); return;
      case Qt::Key_Right: horizontal->triggerAction(QAbstractSlider::SliderSingleStepAdd); return;
      // The key is used up even when Run finds nothing to search for.
      case Qt::Key_F3: Run(kFindNext); return;
      default: break;
    }
  } else if (modifiers == Qt::ControlModifier) {
    switch (event->key()) {
      case Qt::Key_Home: vertical->setValue(vertical->minimum()); return;
      case Qt::Key_End: vertical->setValue(vertical->maximum()); return;
      case Qt::Key_C: Run(kCopy); return;
      case Qt::Key_A: Run(kSelectAll); return;
      case Qt::Key_F: Run(kFind); return;
      default: break;
    }
  }
  QAbstractScrollArea::keyPressEvent(event);
}

// ---- commands ----------------------------------------------------------------------

bool CTextView::CanRun(Command command) const {
  const bool hasRows = lines_.RowCount() > 0;
  switch (command) {
    // Any one of the three sources will do; Copy prefers the popup word over the selection.
    case kCopy: return !selection_.Empty() || highlight_.Active() || !popupWord_.empty();
    case kSelectAll: return hasRows;
    case kInvertSelection: return framework::CanInvertSelection(lines_, selection_, highlight_);
    case kFind: return hasRows;
    case kFindNext: return hasRows && !find_.text.empty();
    case kPrint:
    case kPrintPreview: return hasRows;
    case kPingHost: return !popupWord_.empty() && !popupLookup_.capturedHost.empty();
    case kFirstHandler: return !popupWord_.empty() && !popupLookup_.candidates.empty();
  }
  // Ids without a case above end here, so Run ignores a value such as 40001 cast to Command.
  return false;
}

// Checks again at the moment of running, so callers such as the key handler need no test of their
// own.
void CTextView::Run(Command command) {
  if (!CanRun(command)) return;
  switch (command) {
    case kCopy: Copy(); break;
    case kSelectAll: SelectAll(); break;
    case kInvertSelection: InvertSelection(); break;
    case kFind: Find(); break;
    case kFindNext: FindNext(); break;
    case kPrint: Print(); break;
    case kPrintPreview: PrintPreview(); break;
    case kFirstHandler:
    case kPingHost: RunMenuCommand(command); break;
  }
}

std::string CTextView::SelectedText() const {
  // The qualification is needed because the member of the same name hides the free function.
  return framework::SelectedText(lines_, selection_, highlight_);
}

void CTextView::Copy() {
  // A word under the context menu wins over the selection. CopyText is virtual, so a derived
  // window can supply different text; an empty result leaves the clipboard as it was.
  const std::string text = popupWord_.empty() ? CopyText() : popupWord_;
  if (text.empty()) return;
  QGuiApplication::clipboard()->setText(QString::fromStdString(text));
}

// Stores the block before notifying, because the event reads its range from selection_. The
// highlight is left as it is and still wins in SelectedText while active, so callers that want the
// block to count must clear it first.
void CTextView::SetSelection(const CellBlock& block) {
  selection_ = block;
  NotifySelectionChanged();
  viewport()->update();
}

void CTextView::SelectAll() {
  highlight_ = {};
  SetSelection(SelectAllBlock(lines_));
}

void CTextView::InvertSelection() {
  // Repeats the test because this method can also be called directly, without going through Run.
  if (!framework::CanInvertSelection(lines_, selection_, highlight_)) return;
  SetSelection(framework::InvertSelection(lines_, selection_));
}

}  // namespace framework
