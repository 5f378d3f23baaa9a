#pragma once
// The read-only, append-only text window of both programs: the session log, the transfer
// log and the finger output window derive from it. It keeps decoded lines with colour
// runs, wraps them, shows them in a fixed-pitch font, lets the user select a rectangle
// of character cells, copies or drags the selection out as text, finds text, and follows
// addresses found in the text through a context menu.
//
// Colour indices of runs pick palette entries, except that the decoder's resting colours
// (foreground 7, plain or bold, and background 0) show the view's default text and
// background colours, so that plain text follows the desktop theme while terminal
// colour codes still show.

#include "framework/textview/FindDialog.h"
#include "framework/textview/HandlerLookup.h"
#include "framework/textview/LineDecoder.h"
#include "framework/textview/LineSplitter.h"
#include "framework/textview/TextFind.h"
#include "framework/textview/TextLines.h"
#include "framework/textview/TextOffsets.h"
#include "framework/textview/TextSelection.h"

#include <QAbstractScrollArea>
#include <QBasicTimer>
#include <QColor>
#include <QPointer>
#include <QRawFont>

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class QMenu;
class QMimeData;
class QPagedPaintDevice;

namespace framework {

class CTextViewPrompter;


class CTextView : public QAbstractScrollArea {
  Q_OBJECT

 public:
  static constexpr int kFitWindow = -1;
  enum Command {
    kCopy = 57634,
    kSelectAll = 57642,
    kInvertSelection = 57697,
    kFind = 57636,
    kFindNext = 57640,
    kPrint = 57607,
    kPrintPreview = 57608,
    kFirstHandler = 40000,
    kPingHost = 40100,
  };

  explicit CTextView(QWidget* parent = nullptr);
  ~CTextView() override;

  // Text.
  void AddLine(std::string_view text);
  void AppendText(std::string_view text);
  void ClearText();
  // Text appended from now on rests in this palette index.
  void SetTextForeground(uint8_t paletteIndex);

  // Layout and look.
  void SetWrapWidth(int width);
  int EffectiveWrapWidth() const { return lines_.WrapWidth(); }
  void SetFollowEnd(bool follow) { followEnd_ = follow; }
  void SetNoIBeam(bool noIBeam);
  void SetViewFont(const QFont& font);
  QSize CellSize() const { return {cellWidth_, cellHeight_}; }
  void Reflow(bool rewrap, bool fontChanged);
  void ClearPalette();
  int AddPaletteColour(const QColor& colour);
  void SetDefaultBackground(int paletteIndex);
  void SetDefaultTextColour(const QColor& colour);
  // The colour a run's foreground index shows in, and the window's background.
  QColor ForegroundColour(uint8_t index) const { return Foreground(index); }
  QColor BackgroundColour() const;

  // Commands and their enabling.
  bool CanRun(Command command) const;
  void Run(Command command);
  void Copy();
  void SelectAll();
  void InvertSelection();
  void Find();
  virtual void FindNext();
  void Print();
  void PrintPreview();
  // Paints every row onto the device's pages; the number of pages, 0 when it cannot paint.
  int PrintTo(QPagedPaintDevice& device);

  // Following words.
  void SetHandlerLookup(CHandlerLookup* lookup) { handlers_ = lookup; }
  void SetPrompter(CTextViewPrompter* prompter);
  void SetPingStarter(std::function<void(QWidget*, const std::string&)> starter) {
    pingStarter_ = std::move(starter);
  }

  // State a frame or a test reads.
  const CTextLines& Lines() const { return lines_; }
  CellBlock Selection() const { return selection_; }
  void SetSelection(const CellBlock& block);
  WordHighlight Highlight() const { return highlight_; }
  std::string SelectedText() const;
  // What Copy and a drag hand out for the selection; the selected cells unless a derived
  // window knows better what the text was.
  virtual std::string CopyText() const { return SelectedText(); }
  // Where assistive technology reads from: set by a click, a find match or the reader.
  TextPosition Caret() const { return caret_; }
  void SetCaret(const TextPosition& position);
  const std::string& PopupWord() const { return popupWord_; }
  const FindOptions& FindSettings() const { return find_; }
  void SetFindSettings(const FindOptions& options);
  CFindDialog* OpenFindDialog() const { return findDialog_; }
  int TopRow() const;
  int LeftColumn() const;
  int VisibleRows() const;
  int VisibleColumns() const;
  bool LastRowVisible() const;
  // The cell under a viewport position, the column rounded to the nearest boundary.
  QPoint CellBoundaryAt(const QPoint& viewportPos) const;
  QPoint CellAt(const QPoint& viewportPos) const;
  // What a drag of the selection offers: plain text, and a file made on request.
  QMimeData* CreateDragData() const;

 protected:
  // Paints the rows that intersect `area` (viewport coordinates).
  virtual void DrawRows(QPainter& painter, const QRect& area);
  // A derived window may change the context menu before it is shown.
  virtual void AddContextItems(QMenu& menu, const std::string& word);

  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;
  void timerEvent(QTimerEvent* event) override;
  void scrollContentsBy(int dx, int dy) override;

 private:
  friend class CFindDialog;
  friend class CTextViewAccessible;

  struct WordAtPoint {
    std::string text;
    WordHighlight position;  // inactive when the word is the selection
  };

  void StoreLine(std::string_view text, uint8_t initialForeground,
                 const std::vector<ForegroundChange>& changes);
  void UpdateScrollRanges();
  void ScrollToEnd();
  void ScrollRowIntoView(int row);
  void ScrollColumnsIntoView(int first, int last);
  void DrawRow(QPainter& painter, size_t row, int y);
  void DrawCells(QPainter& painter, const LineCells& cells, size_t first, int count, int x,
                 int baseline);
  static bool IsRestingForeground(uint8_t index);
  QColor Foreground(uint8_t index) const;
  std::optional<QColor> Background(uint8_t index) const;
  void StopSelecting();
  void ExtendSelectionTo(const QPoint& viewportPos);
  void AutoScrollStep();
  bool OnSelectionOrHighlight(const QPoint& viewportPos) const;
  void StartDrag();
  std::optional<WordAtPoint> WordAt(const QPoint& viewportPos) const;
  void ShowContextMenu(const QPoint& viewportPos);
  void OpenHandlerMenu(const QPoint& viewportPos);
  void RunMenuCommand(int id);
  void ValidateHighlight();
  void FindDialogFinished(bool findPressed, const FindOptions& options);
  void ShowMatch(const FindMatch& match);
  CTextViewPrompter& Prompter() const;
  // The text as assistive technology reads it, and the events that keep a reader current.
  const CTextOffsets& Offsets() const;
  QString AccessibleText(int64_t start, int64_t end) const;
  std::pair<int64_t, int64_t> AccessibleSelection(int index) const;
  int AccessibleSelectionCount() const;
  void NotifyLineAdded(size_t line);
  void NotifyTextCleared();
  void NotifySelectionChanged();

  CLineDecoder decoder_;
  CLineSplitter splitter_;
  CTextLines lines_;
  mutable CTextOffsets offsets_;
  TextPosition caret_;
  int wrapSetting_ = 80;
  bool followEnd_ = true;
  int cellWidth_ = 8;
  int cellHeight_ = 16;
  QRawFont rawFont_;
  std::vector<QColor> palette_;
  QColor defaultText_;
  QColor defaultBackground_;

  CellBlock selection_;
  WordHighlight highlight_;
  bool selecting_ = false;
  bool dragPending_ = false;
  QPoint pressPos_;
  QPoint anchor_;  // column boundary, row
  QPoint lastPointer_;
  QBasicTimer autoScroll_;

  FindOptions find_;
  FindMatch lastMatch_;
  QPointer<CFindDialog> findDialog_;

  std::string popupWord_;
  HandlerLookupResult popupLookup_;
  CHandlerLookup* handlers_ = nullptr;
  CTextViewPrompter* prompter_ = nullptr;
  std::function<void(QWidget*, const std::string&)> pingStarter_;
};

}  // namespace framework
