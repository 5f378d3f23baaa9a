#pragma once
// What a text view tells assistive technology: its text as stored lines joined by line
// feeds, the caret, the selection (a block shows as one range per row unless it spans
// whole rows), text by character, word, display row or line, the geometry of each
// character and the colours of its run. The session log, the transfer logs and the finger
// answer all read out through it.

#include <QAccessibleTextInterface>
#include <QAccessibleWidget>

#include <functional>

namespace framework {

class CTextView;

class CTextViewAccessible : public QAccessibleWidget, public QAccessibleTextInterface {
 public:
  explicit CTextViewAccessible(CTextView* view);

  void* interface_cast(QAccessible::InterfaceType type) override;
  QAccessible::State state() const override;

  void selection(int selectionIndex, int* startOffset, int* endOffset) const override;
  int selectionCount() const override;
  void addSelection(int startOffset, int endOffset) override;
  void removeSelection(int selectionIndex) override;
  void setSelection(int selectionIndex, int startOffset, int endOffset) override;
  int cursorPosition() const override;
  void setCursorPosition(int position) override;
  QString text(QAccessible::Text t) const override;
  QString text(int startOffset, int endOffset) const override;
  QString textBeforeOffset(int offset, QAccessible::TextBoundaryType boundaryType, int* startOffset,
                           int* endOffset) const override;
  QString textAfterOffset(int offset, QAccessible::TextBoundaryType boundaryType, int* startOffset,
                          int* endOffset) const override;
  QString textAtOffset(int offset, QAccessible::TextBoundaryType boundaryType, int* startOffset,
                       int* endOffset) const override;
  int characterCount() const override;
  QRect characterRect(int offset) const override;
  int offsetAtPoint(const QPoint& point) const override;
  void scrollToSubstring(int startIndex, int endIndex) override;
  QString attributes(int offset, int* startOffset, int* endOffset) const override;

 private:
  CTextView* View() const;
  // The piece of the given kind that holds `offset`, as [start, end).
  std::pair<int64_t, int64_t> PieceAt(int64_t offset, QAccessible::TextBoundaryType type) const;
};

// Makes every text view answer with the interface above; safe to call more than once.
void InstallTextViewAccessibility();

// The views tell of changes only while assistive technology listens, since an event costs
// a copy of the text it names. A listener set here hears them whether or not it does (a
// program with no desktop reader, such as a test on a screen of its own); none to remove.
using TextViewEventListener = std::function<void(QAccessibleEvent& event)>;
void SetTextViewEventListener(TextViewEventListener listener);

}  // namespace framework
