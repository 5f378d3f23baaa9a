/*
 * Steps a frame number on a timer and paints the ring of dots that shows it. Play sets the range
 * and starts the timer, each tick updates the state and requests a repaint, and painting only
 * reads frame_. Stop leaves the current frame in view.
 */
#include "framework/ping/ClipControl.h"

#include <QPainter>
#include <QTimerEvent>

#include <cmath>

namespace framework {

CClipControl::CClipControl(QWidget* parent) : QWidget(parent) { setFixedSize(sizeHint()); }

void CClipControl::Play(int from, int to, int repeat) {
  from_ = std::clamp(from, 0, kFrameCount - 1);
  // A last frame below the first is raised to it, so that single frame is shown.
  to_ = to < 0 ? kFrameCount - 1 : std::clamp(to, from_, kFrameCount - 1);
  repeatsLeft_ = repeat;
  frame_ = from_;
  timer_.start(80, this);
  update();
}

void CClipControl::Stop() { timer_.stop(); }

void CClipControl::Seek(int frame) {
  Stop();
  frame_ = std::clamp(frame, 0, kFrameCount - 1);
  update();
}

void CClipControl::timerEvent(QTimerEvent* event) {
  if (event->timerId() != timer_.timerId()) return;
  // With repeat 2 the end of the first pass leaves 1 and starts over, the second leaves 0 and
  // stops; -1 is tested first and so is not counted down.
  if (frame_ < to_) {
    ++frame_;
  } else if (repeatsLeft_ == -1 || --repeatsLeft_ > 0) {
    frame_ = from_;
  } else {
    Stop();
  }
  update();
}

void CClipControl::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  const QPointF centre = QRectF(rect()).center();
  const double radius = std::min(width(), height()) / 2.0 - 5;
  const QColor lit = palette().color(QPalette::Highlight);
  const QColor dim = palette().color(QPalette::Mid);
  for (int i = 0; i < kFrameCount; ++i) {
    // The quarter turn puts frame 0 at the top.
    const double angle = 2 * M_PI * i / kFrameCount - M_PI / 2;
    const QPointF dot(centre.x() + radius * std::cos(angle), centre.y() + radius * std::sin(angle));
    painter.setPen(Qt::NoPen);
    painter.setBrush(i == frame_ ? lit : dim);
    painter.drawEllipse(dot, i == frame_ ? 3.5 : 2.5, i == frame_ ? 3.5 : 2.5);
  }
}

}  // namespace framework
