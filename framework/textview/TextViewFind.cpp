// Finding text in a text view.
#include "framework/textview/TextView.h"

#include "framework/textview/FindDialog.h"
#include "framework/textview/TextViewPrompter.h"

#include <QScrollBar>

namespace framework {

// Clears lastMatch_ together with the options, since a position found with the old settings does
// not belong to the new search.
void CTextView::SetFindSettings(const FindOptions& options) {
  find_ = options;
  lastMatch_ = {};
}

void CTextView::Find() {
  if (findDialog_) return;
  findDialog_ = new CFindDialog(this, find_);
  findDialog_->setAttribute(Qt::WA_DeleteOnClose);
  connect(findDialog_, &QDialog::finished, this, [this](int result) {
    // The options are read before the pointer is cleared; find_ stands in when the dialog has
    // already gone.
    const FindOptions options = findDialog_ ? findDialog_->Options() : find_;
    findDialog_ = nullptr;
    FindDialogFinished(result == QDialog::Accepted, options);
  });
  findDialog_->open();
}

void CTextView::FindDialogFinished(bool findPressed, const FindOptions& options) {
  setFocus();
  if (!findPressed) return;
  SetFindSettings(options);
  FindNext();
}

void CTextView::FindNext() {
  const std::optional<FindMatch> match = FindNextMatch(lines_, find_, lastMatch_);
  // A miss leaves lastMatch_ and the highlight alone, so asking again repeats the search from the
  // same match.
  if (!match) {
    Prompter().ShowNotFound(this, find_.text);
    return;
  }
  lastMatch_ = *match;
  ShowMatch(*match);
}

void CTextView::ShowMatch(const FindMatch& match) {
  highlight_ = {match.line, match.offset, match.length};
  const size_t row = lines_.RowOfCell(size_t(match.line), size_t(match.offset));
  // Match offsets count from the start of the stored line: on a row that starts at cell 80, a
  // match at 85 is column 5.
  const int column = int(match.offset - lines_.Row(row).start);
  ScrollColumnsIntoView(column, column + int(match.length) - 1);
  ScrollRowIntoView(int(row));
  SetCaret({size_t(match.line), size_t(match.offset)});
  NotifySelectionChanged();
  viewport()->update();
}

}  // namespace framework
