// Following the word the user points at: the double click and the context menu.
#include "framework/textview/TextView.h"

#include "framework/text/ResText.h"
#include "framework/textview/TextViewPrompter.h"
#include "framework/textview/WordAtCell.h"

#include <QContextMenuEvent>
#include <QMenu>
#include <QMouseEvent>

namespace framework {
namespace {

QString Label(const std::string& text) { return QString::fromStdString(text); }

// The id travels in the action's data, which is read back once the menu closes. The menu is the
// parent because QMenu::insertAction takes no ownership; the item goes when the menu does.
QAction* MenuItem(QMenu& menu, int id, const QString& text) {
  auto* action = new QAction(text, &menu);
  action->setData(id);
  return action;
}

}  // namespace

// On the selection or highlight the answer is the whole selected text with an inactive position,
// so ShowContextMenu leaves the highlight as it is. Elsewhere it is the address around the cell,
// searched within one display row, so a word that wraps is cut at the row's edge.
std::optional<CTextView::WordAtPoint> CTextView::WordAt(const QPoint& pos) const {
  if (OnSelectionOrHighlight(pos)) {
    std::string text = SelectedText();
    if (text.empty()) return std::nullopt;
    return WordAtPoint{std::move(text), {}};
  }
  const QPoint cell = CellAt(pos);
  if (cell.y() < 0 || cell.y() >= int(lines_.RowCount()) || cell.x() < 0) return std::nullopt;
  const DisplayRow& row = lines_.Row(size_t(cell.y()));
  const std::u32string cells = lines_.Cells(row.line).Slice(row.start, row.length);
  const std::optional<CellSpan> span = AddressAroundCell(cells, size_t(cell.x()));
  if (!span) return std::nullopt;
  // The span counts from the start of the row while a highlight counts from the start of the line:
  // with a row starting at 80 and a span at 5, the highlight starts at 85.
  const WordHighlight position{int64_t(row.line), int64_t(row.start + span->start),
                               int64_t(span->length)};
  return WordAtPoint{CellsToUtf8(std::u32string_view(cells).substr(span->start, span->length)),
                     position};
}

void CTextView::mouseDoubleClickEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return;
  // Ends the mouse gesture first, so that neither pointer moves nor the scroll timer extend a
  // selection while a menu is open.
  StopSelecting();
  OpenHandlerMenu(event->position().toPoint());
}

// Launches at once when the lookup is unambiguous, taking the last candidate as the best; beeps
// when there is none, which includes having no handlers_; otherwise lets the user choose from a
// menu in lookup order.
void CTextView::OpenHandlerMenu(const QPoint& pos) {
  const std::optional<WordAtPoint> word = WordAt(pos);
  if (!word) return;
  const HandlerLookupResult lookup = handlers_ ? handlers_->FindHandlers(word->text)
                                               : HandlerLookupResult{};
  if (lookup.unambiguous && !lookup.candidates.empty()) {
    handlers_->LaunchHandler(lookup.candidates.back().identifier, word->text);
    return;
  }
  if (lookup.candidates.empty()) {
    Prompter().Beep();
    return;
  }
  // RunMenuCommand finds the word and the candidates through these members, so they must be set
  // before the menu runs.
  popupWord_ = word->text;
  popupLookup_ = lookup;
  QMenu menu(this);
  for (size_t i = 0; i < lookup.candidates.size(); ++i) {
    menu.addAction(MenuItem(menu, kFirstHandler + int(i), Label(lookup.candidates[i].command)));
  }
  if (QAction* chosen = Prompter().RunMenu(menu, viewport()->mapToGlobal(pos))) {
    RunMenuCommand(chosen->data().toInt());
  }
  // Runs from the event loop after this method has returned; as the call is bound to the view, it
  // is dropped if the view is destroyed first.
  QMetaObject::invokeMethod(this, [this] { popupWord_.clear(), popupLookup_ = {}; },
                            Qt::QueuedConnection);
}

void CTextView::contextMenuEvent(QContextMenuEvent* event) {
  // Mouse requests arrive through the viewport, in its coordinates.
  QPoint pos = event->pos();
  if (event->reason() == QContextMenuEvent::Keyboard) {
    // The centre of the visible part of the selection, else where the pointer is.
    const QRect block((int(selection_.left) - LeftColumn()) * cellWidth_,
                      (int(selection_.top) - TopRow()) * cellHeight_,
                      int(selection_.right - selection_.left) * cellWidth_,
                      int(selection_.bottom - selection_.top + 1) * cellHeight_);
    const QRect visible = selection_.Empty() ? QRect() : block & viewport()->rect();
    pos = visible.isEmpty() ? viewport()->mapFromGlobal(QCursor::pos()) : visible.center();
  }
  ShowContextMenu(pos);
}

// Builds the menu from the bottom up, each item going in above the earlier ones. With a captured
// host and candidates A, B, C it reads C, B, A, separator, ping, separator, copy. Without a word,
// copy is disabled.
void CTextView::ShowContextMenu(const QPoint& pos) {
  QMenu menu(this);
  QAction* copy = MenuItem(menu, kCopy, Label(LoadResText(68)));
  menu.addAction(copy);

  const std::optional<WordAtPoint> word = WordAt(pos);
  const WordHighlight previousHighlight = highlight_;
  popupWord_.clear();
  popupLookup_ = {};
  if (word) {
    popupWord_ = word->text;
    // The pointed word is highlighted only while the menu is open; previousHighlight comes back
    // afterwards.
    if (word->position.Active()) highlight_ = word->position;
    viewport()->update();
    if (handlers_) popupLookup_ = handlers_->FindHandlers(word->text);
    if (!popupLookup_.capturedHost.empty()) {
      menu.insertSeparator(menu.actions().first());
      menu.insertAction(menu.actions().first(), MenuItem(menu, kPingHost, Label(LoadResText(69))));
    }
    QAction* top = nullptr;
    for (size_t i = 0; i < popupLookup_.candidates.size(); ++i) {
      QAction* item = MenuItem(menu, kFirstHandler + int(i), Label(popupLookup_.candidates[i].command));
      if (i == 0) {
        // The best candidate is the last one; the separator sits below the first inserted.
        menu.insertAction(menu.actions().first(), item);
        menu.insertSeparator(menu.actions().at(1));
      } else {
        menu.insertAction(menu.actions().first(), item);
      }
      top = item;
    }
    if (top && popupLookup_.unambiguous) menu.setDefaultAction(top);
  } else {
    copy->setEnabled(false);
  }
  AddContextItems(menu, popupWord_);

  QAction* chosen = Prompter().RunMenu(menu, viewport()->mapToGlobal(pos));
  // Must come before the highlight is restored, so that the command runs with the pointed word
  // still marked. Items without an id in their data are not dispatched here.
  if (chosen && chosen->data().isValid()) RunMenuCommand(chosen->data().toInt());
  QMetaObject::invokeMethod(this, [this] { popupWord_.clear(), popupLookup_ = {}; },
                            Qt::QueuedConnection);
  // Lines may have been cleared while the menu was open.
  highlight_ = previousHighlight;
  ValidateHighlight();
  viewport()->update();
}

void CTextView::AddContextItems(QMenu&, const std::string&) {}

// Without a word only copying is possible. Handler ids are offsets into popupLookup_.candidates,
// so with three candidates the valid ones are kFirstHandler to kFirstHandler + 2.
void CTextView::RunMenuCommand(int id) {
  if (popupWord_.empty() && id != kCopy) return;
  if (id == kCopy) {
    Copy();
  } else if (id == kPingHost) {
    if (!popupLookup_.capturedHost.empty() && pingStarter_) pingStarter_(this, popupLookup_.capturedHost);
  } else if (id >= kFirstHandler && id < kFirstHandler + int(popupLookup_.candidates.size())) {
    if (handlers_) {
      handlers_->LaunchHandler(popupLookup_.candidates[size_t(id - kFirstHandler)].identifier,
                               popupWord_);
    }
  }
}

// Drops a highlight that no longer fits the text: one starting at cell 10 with length 5 needs a
// line of at least 15 cells. The line number is tested first because Cells is indexed with it.
void CTextView::ValidateHighlight() {
  if (!highlight_.Active()) return;
  const bool valid = highlight_.line < int64_t(lines_.LineCount()) &&
                     highlight_.start + highlight_.length <=
                         int64_t(lines_.Cells(size_t(highlight_.line)).size());
  if (!valid) highlight_ = {};
}

}  // namespace framework
