#pragma once
// The picture of a transfer at work: a page moving from one folder to the other, or a
// magnifier passing over the page while a virus check runs.

#include <QWidget>

class QTimer;

class CTransferAnimation final : public QWidget {
 public:
  enum class Clip { Transfer, Scanning };
  explicit CTransferAnimation(QWidget* parent = nullptr);

  void SetClip(Clip clip);
  void Play();
  void Stop();
  bool IsPlaying() const;
  QSize sizeHint() const override { return {272, 60}; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  Clip clip_ = Clip::Transfer;
  int frame_ = 0;
  QTimer* timer_;
};
