#pragma once
// The main window's two splitters. CMinSplit keeps a minimum size for its first and last
// pane while the window is resized and while the bar is dragged, and moves its bar from
// the keyboard (arrows, Enter keeps, Esc goes back). CMainSplit (the session log below the
// upper row) and ViewBase (tree beside list) apply their stored proportion at their
// first layout and store it again when the window closes.

#include <QPointer>
#include <QSplitter>

class CMinSplit : public QSplitter {
 public:
  // How far one arrow key press moves the bar.
  static constexpr int kKeyboardStep = 8;

  CMinSplit(Qt::Orientation orientation, QWidget* parent = nullptr);

  void SetMinimums(int first, int last);
  int MinFirst() const { return minFirst_; }
  int MinLast() const { return minLast_; }
  // The client size along the split direction.
  int ClientSize() const;
  // Moves the bar to `position` within the dragging limits.
  void MoveBarTo(int position);
  int BarPosition() const;

  // Keyboard movement of the bar.
  void StartKeyboardMove();
  bool KeyboardMoveActive() const { return keyboardMove_; }
  // `keep`: the bar stays (Enter) or goes back (Esc); the focus returns to where it was.
  void EndKeyboardMove(bool keep, bool restoreFocus = true);

 protected:
  QSplitterHandle* createHandle() override;
  void resizeEvent(QResizeEvent* event) override;
  void changeEvent(QEvent* event) override;
  // Called once at the first layout with a size; the proportion splitters apply theirs.
  virtual void FirstLayout() {}
  void KeepMinimums();

 private:
  friend class CMinSplitHandle;
  int minFirst_ = 0;
  int minLast_ = 0;
  bool laidOut_ = false;
  bool keyboardMove_ = false;
  int keyboardStart_ = 0;
  QPointer<QWidget> focusBeforeMove_;
};

// A splitter whose first pane takes a stored percentage of the client at the first layout.
class CProportionSplit : public CMinSplit {
 public:
  // `setting`: the value in the program key's Settings section; `fallback` its default.
  CProportionSplit(Qt::Orientation orientation, const char* setting, int fallback,
                   QWidget* parent = nullptr);
  bool Applied() const { return applied_; }
  // Stores the current proportion; nothing when the splitter was never laid out or has no
  // size, so that the stored value stays.
  void StoreProportion();

 protected:
  void FirstLayout() override;

 private:
  const char* setting_;
  int fallback_;
  bool applied_ = false;
};

// Two rows: the upper splitter above the session log. YSplit, default 80.
class CMainSplit : public CProportionSplit {
 public:
  explicit CMainSplit(QWidget* parent = nullptr);
};

// Two columns: the folder tree beside the file list. XSplit, default 30.
class ViewBase : public CProportionSplit {
 public:
  explicit ViewBase(QWidget* parent = nullptr);
};
