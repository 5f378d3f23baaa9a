#pragma once
// A small looping animation for dialogs that wait on the network. Frames are drawn in
// code: a ring of dots with one bright dot going round.

#include <QBasicTimer>
#include <QWidget>

namespace framework {

class CClipControl : public QWidget {
 public:
  static constexpr int kFrameCount = 12;

  explicit CClipControl(QWidget* parent = nullptr);
  // Plays frames from..to (-1: to the last), `repeat` times (-1: for ever).
  void Play(int from, int to, int repeat);
  void Stop();
  void Seek(int frame);
  bool IsPlaying() const { return timer_.isActive(); }
  int Frame() const { return frame_; }
  QSize sizeHint() const override { return {40, 40}; }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void timerEvent(QTimerEvent* event) override;

 private:
  int frame_ = 0;
  int from_ = 0;
  int to_ = kFrameCount - 1;
  int repeatsLeft_ = -1;
  QBasicTimer timer_;
};

}  // namespace framework
