#pragma once
// CWSStatusBar: the frame's status bar with three panes: the message, a progress bar, and
// an animation that shows what the connection is doing (the engine's status codes are the
// animation indexes). The status monitor is SetStatus: text, range, position, animation.

#include <QBasicTimer>
#include <QIcon>
#include <QLabel>
#include <QProgressBar>
#include <QStatusBar>
#include <QWidget>

#include <string>

// The animation pane: a picture per animation index, moving for the indexes that mean
// work in progress, with the overlay icon drawn over it when the overlay value is set.
class CStatusAnimation : public QWidget {
 public:
  // Indexes of the engine's status codes.
  enum Index { kConnecting = 1, kIdle = 2, kDisconnected = 3, kReceiving = 4, kSending = 5,
               kError = 6, kBusy = 7 };

  explicit CStatusAnimation(QWidget* parent = nullptr);
  void SetIndex(int index, int overlay);
  void SetOverlayIcon(const QIcon& icon);
  int CurrentIndex() const { return index_; }
  bool IsMoving() const { return timer_.isActive(); }
  QSize sizeHint() const override { return {56, 16}; }
  // A word for what the picture shows, for accessibility and tests.
  static const char* Describe(int index);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void timerEvent(QTimerEvent* event) override;

 private:
  int index_ = kDisconnected;
  int overlay_ = 0;
  int frame_ = 0;
  QIcon overlayIcon_;
  QBasicTimer timer_;
};

class CWSStatusBar : public QStatusBar {
 public:
  explicit CWSStatusBar(QWidget* parent = nullptr);

  // The message pane's text (shown when no menu prompt covers it).
  void SetMessageText(const std::string& text);
  std::string MessageText() const;
  // The status monitor: the message, the progress (hidden while the range is 0) and the
  // animation index with its overlay value.
  void SetStatus(const std::string& text, int range, int position, int animationIndex,
                 int overlay);
  void SetAVIOverlayIcon(const QIcon& icon) { animation_->SetOverlayIcon(icon); }

  QProgressBar* Progress() const { return progress_; }
  CStatusAnimation* Animation() const { return animation_; }

 private:
  QLabel* message_;
  QProgressBar* progress_;
  CStatusAnimation* animation_;
};
