/*
 * Keeps the caret, the selection and edits behind a prefix that a callback supplies afresh at each
 * use. The validator rejects texts that have lost the prefix, KeepOffPrefix moves the caret and
 * selection back after they change, and the key handler stops keys that would run into the prefix.
 * An empty prefix turns all of this off.
 */
#include "faxwizard/PrefixEdit.h"

#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QValidator>

namespace pagewing {
namespace {

// Refuses every edit that would leave the text without the prefix in front; the line
// edit then keeps its text as it was. This covers paste, cut, drops and word deletes.
class CPrefixGuard : public QValidator {
 public:
  CPrefixGuard(std::function<QString()> prefix, QObject* parent)
      : QValidator(parent), prefix_(std::move(prefix)) {}
  State validate(QString& input, int& /*pos*/) const override {
    QString prefix = prefix_ ? prefix_() : QString();
    // Invalid rather than Intermediate, because a line edit lets intermediate text stand while the
    // user types.
    return prefix.isEmpty() || input.startsWith(prefix) ? Acceptable : Invalid;
  }

 private:
  std::function<QString()> prefix_;
};

}  // namespace

CPrefixEdit::CPrefixEdit(QWidget* parent) : QLineEdit(parent) {
  connect(this, &QLineEdit::selectionChanged, this, [this] { KeepOffPrefix(); });
  connect(this, &QLineEdit::cursorPositionChanged, this, [this] { KeepOffPrefix(); });
}

void CPrefixEdit::SetPrefixSource(std::function<QString()> prefix) {
  // Copied before the move below, which leaves the parameter unusable; the field and the validator
  // each need their own.
  prefix_ = prefix;
  setValidator(new CPrefixGuard(std::move(prefix), this));
}

int CPrefixEdit::PrefixLength() const {
  return prefix_ ? static_cast<int>(prefix_().size()) : 0;
}

void CPrefixEdit::KeepOffPrefix() {
  int p = PrefixLength();
  // Moving the caret or selection emits the signals that call this method, so adjusting_ stops it
  // from re-entering itself.
  if (p == 0 || adjusting_ || !text().startsWith(prefix_())) return;
  adjusting_ = true;
  if (hasSelectedText()) {
    int start = selectionStart(), end = start + static_cast<int>(selectedText().size());
    if (start < p) {
      // The moving end stays where the user put it, as long as it is past the prefix.
      bool caretAtStart = cursorPosition() == start;
      int from = std::max(start, p), to = std::max(end, p);
      // The negative length keeps the caret at the front: with a prefix of 2 and characters 0 to 5
      // selected backwards, setSelection(5, -3) selects 2 to 5 with the caret at 2.
      if (caretAtStart) setSelection(to, from - to);
      else setSelection(from, to - from);
    }
  } else if (cursorPosition() < p) {
    setCursorPosition(p);
  }
  adjusting_ = false;
}

void CPrefixEdit::keyPressEvent(QKeyEvent* event) {
  int p = PrefixLength();
  if (p > 0) {
    int start = hasSelectedText() ? selectionStart() : cursorPosition();
    int end = hasSelectedText() ? start + static_cast<int>(selectedText().size()) : start;
    bool swallow = false;
    switch (event->key()) {
      case Qt::Key_Backspace:
      case Qt::Key_Left:
      // With a prefix of 2, Backspace at position 2 is swallowed, but with 2 to 5 selected it
      // passes, since it then deletes only the selection.
      case Qt::Key_Up: swallow = start <= p && !(event->key() == Qt::Key_Backspace && end > p); break;
      case Qt::Key_Delete: swallow = end < p; break;
      case Qt::Key_Home:
        setCursorPosition(p);
        swallow = true;
        break;
      default: break;
    }
    if (swallow) {
      swallowedKey_ = event->key();
      event->accept();
      return;
    }
  }
  QLineEdit::keyPressEvent(event);
}

void CPrefixEdit::keyReleaseEvent(QKeyEvent* event) {
  // The release of a swallowed key is consumed too, so the base class does not see a release
  // without its press.
  if (swallowedKey_ != 0 && event->key() == swallowedKey_) {
    swallowedKey_ = 0;
    event->accept();
    return;
  }
  QLineEdit::keyReleaseEvent(event);
}

void CPrefixEdit::focusInEvent(QFocusEvent* event) {
  QLineEdit::focusInEvent(event);
  int p = PrefixLength();
  if (p == 0) return;
  int end = hasSelectedText() ? selectionStart() + static_cast<int>(selectedText().size())
                              : cursorPosition();
  // Selects from the prefix to the old selection end or caret: for a prefix of 2 and all 9
  // characters selected, that is 7 characters from position 2.
  end = std::max(end, p);
  adjusting_ = true;
  setSelection(p, end - p);
  adjusting_ = false;
  update();
}

void CPrefixEdit::mouseReleaseEvent(QMouseEvent* event) {
  QLineEdit::mouseReleaseEvent(event);
  KeepOffPrefix();
}

void CPrefixEdit::contextMenuEvent(QContextMenuEvent* event) {
  QMenu* menu = createStandardContextMenu();
  if (dialing_) {
    menu->addSeparator();
    menu->addAction("Dialing Properties...", this, [this] { dialing_(); });
  }
  menu->exec(event->globalPos());
  // createStandardContextMenu leaves ownership with the caller; exec returns once the menu has
  // closed.
  delete menu;
}

}  // namespace pagewing
