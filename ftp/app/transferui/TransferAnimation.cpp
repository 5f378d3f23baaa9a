/*
 * Draws the transfer picture with a timer and a frame counter. Each tick advances the counter and
 * asks for a repaint, and paintEvent works out the whole picture from the clip, the frame and the
 * widget's size. No image files or stored positions are involved, so a resize needs no extra work.
 */
#include "ftp/app/transferui/TransferAnimation.h"

#include <QPainter>
#include <QPainterPath>
#include <QTimer>

namespace {

constexpr int kFrames = 16;

void DrawFolder(QPainter& painter, const QRectF& box) {
  QPainterPath tab;
  tab.addRoundedRect(QRectF(box.left(), box.top(), box.width() * 0.45, box.height() * 0.3), 2, 2);
  painter.setBrush(QColor(0xE0, 0xA8, 0x3A));
  painter.setPen(QPen(QColor(0x9A, 0x6B, 0x12), 1));
  painter.drawPath(tab);
  painter.setBrush(QColor(0xF6, 0xC3, 0x5B));
  // The body spans 18% to 100% of the box and covers the lower part of the tab, which is why the
  // tab is drawn first.
  painter.drawRoundedRect(QRectF(box.left(), box.top() + box.height() * 0.18, box.width(),
                                 box.height() * 0.82), 3, 3);
}

void DrawPage(QPainter& painter, const QRectF& page) {
  painter.setBrush(Qt::white);
  painter.setPen(QPen(QColor(0x55, 0x55, 0x55), 1));
  painter.drawRect(page);
  painter.setPen(QPen(QColor(0x90, 0xA4, 0xC8), 1));
  for (int line = 1; line <= 3; ++line) {
    const qreal y = page.top() + page.height() * line / 4.5;
    painter.drawLine(QPointF(page.left() + 3, y), QPointF(page.right() - 3, y));
  }
}

}  // namespace

CTransferAnimation::CTransferAnimation(QWidget* parent) : QWidget(parent), timer_(new QTimer(this)) {
  timer_->setInterval(90);
  connect(timer_, &QTimer::timeout, this, [this] {
    // Sixteen frames at 90 ms make one loop last about 1.4 seconds.
    frame_ = (frame_ + 1) % kFrames;
    update();
  });
  setAccessibleName(QStringLiteral("Transfer animation"));
}

void CTransferAnimation::SetClip(Clip clip) {
  clip_ = clip;
  // A new clip starts from its first position, whether or not the timer runs.
  frame_ = 0;
  update();
}

void CTransferAnimation::Play() { timer_->start(); }
void CTransferAnimation::Stop() { timer_->stop(); }
bool CTransferAnimation::IsPlaying() const { return timer_->isActive(); }

void CTransferAnimation::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  const qreal h = height();
  const QRectF left(8, h * 0.25, 44, h * 0.6);
  const QRectF right(width() - 52, h * 0.25, 44, h * 0.6);
  if (clip_ == Clip::Transfer) {
    DrawFolder(painter, left);
    DrawFolder(painter, right);
    // Dividing by kFrames - 1 lets the last frame reach exactly 1, the end of the path.
    const qreal t = static_cast<qreal>(frame_) / (kFrames - 1);
    const qreal x = left.right() - 6 + (right.left() - left.right()) * t;
    // An arc: 4t(1 - t) is 0 at both ends and 1 in the middle. At a height of 60 the page starts
    // and lands at 25.2 and the top of the curve is 7.2.
    const qreal y = h * 0.42 - (h * 0.3) * 4 * t * (1 - t);
    DrawPage(painter, QRectF(x, y, 18, 24));
    return;
  }
  const QRectF page(width() / 2.0 - 14, h * 0.15, 28, 38);
  DrawPage(painter, page);
  const qreal t = static_cast<qreal>(frame_) / (kFrames - 1);
  const QPointF lens(page.left() + 4 + (page.width() - 8) * t, page.top() + page.height() * 0.45);
  painter.setBrush(QColor(0xBB, 0xDE, 0xFB, 140));
  painter.setPen(QPen(QColor(0x37, 0x47, 0x4F), 2));
  painter.drawEllipse(lens, 8, 8);
  painter.drawLine(lens + QPointF(6, 6), lens + QPointF(13, 13));
}
