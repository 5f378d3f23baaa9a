/*
 * Paints the connection picture and keeps the three panes of the status bar in step. SetStatus is
 * the single entry for a full update: it sets the text, shows or hides the progress bar and passes
 * the index on to the animation. The animation repaints on a change of index, overlay or icon, and
 * runs its timer only while the index stands for work in progress, each tick moving the frame
 * counter that paintEvent turns into a block position.
 */
#include "framework/frame/StatusBar.h"

#include <QPainter>
#include <QPainterPath>
#include <QTimerEvent>

namespace {

// Eight frames of 120 ms make one trip of the block last about a second (960 ms).
constexpr int kFrameMs = 120;
constexpr int kFrames = 8;

bool Moves(int index) {
  return index == CStatusAnimation::kConnecting || index == CStatusAnimation::kReceiving ||
         index == CStatusAnimation::kSending || index == CStatusAnimation::kBusy;
}

// The case leaves the lowest 3 units of the box free for the stem and foot drawn last.
void DrawComputer(QPainter& p, QRectF box, const QColor& screen) {
  p.setPen(QPen(QColor(60, 60, 70), 1));
  p.setBrush(QColor(205, 212, 222));
  p.drawRoundedRect(box.adjusted(0, 0, 0, -3), 1.5, 1.5);
  p.setBrush(screen);
  p.drawRect(box.adjusted(2, 2, -2, -5));
  p.drawLine(QPointF(box.center().x(), box.bottom() - 3), QPointF(box.center().x(), box.bottom()));
  p.drawLine(QPointF(box.left() + 2, box.bottom()), QPointF(box.right() - 2, box.bottom()));
}

}  // namespace

CStatusAnimation::CStatusAnimation(QWidget* parent) : QWidget(parent) {
  setFixedSize(sizeHint());
  setAccessibleName(QStringLiteral("Connection"));
  // Set here because SetIndex returns early for the index the pane already starts with, and would
  // leave the description empty.
  setAccessibleDescription(QString::fromLatin1(Describe(index_)));
}

const char* CStatusAnimation::Describe(int index) {
  switch (index) {
    case kConnecting: return "connecting";
    case kIdle: return "connected";
    case kDisconnected: return "not connected";
    case kReceiving: return "receiving";
    case kSending: return "sending";
    case kError: return "error";
    case kBusy: return "busy";
    default: return "not connected";
  }
}

void CStatusAnimation::SetIndex(int index, int overlay) {
  // Status updates may repeat the same index many times; without this return each one would throw
  // the block back to its first frame.
  if (index == index_ && overlay == overlay_) return;
  index_ = index;
  overlay_ = overlay;
  frame_ = 0;
  if (Moves(index_)) {
    // A change between two moving indexes keeps the running timer and only restarts the frame
    // count.
    if (!timer_.isActive()) timer_.start(kFrameMs, this);
  } else {
    timer_.stop();
  }
  setAccessibleDescription(QString::fromLatin1(Describe(index_)));
  update();
}

void CStatusAnimation::SetOverlayIcon(const QIcon& icon) {
  overlayIcon_ = icon;
  update();
}

void CStatusAnimation::timerEvent(QTimerEvent* event) {
  if (event->timerId() != timer_.timerId()) return QWidget::timerEvent(event);
  frame_ = (frame_ + 1) % kFrames;
  update();
}

void CStatusAnimation::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  const QRectF local(1, 1, 14, 14);
  const QRectF remote(width() - 15, 1, 14, 14);
  const bool linked = index_ != kDisconnected && index_ != kError;
  DrawComputer(p, local, linked ? QColor(42, 93, 143) : QColor(110, 110, 110));
  DrawComputer(p, remote, linked ? QColor(42, 93, 143) : QColor(110, 110, 110));

  // The line between the two: dotted while nothing is linked, red on an error, with a
  // travelling block that shows the direction of the data.
  const qreal y = 7;
  const qreal x0 = local.right() + 2;
  const qreal x1 = remote.left() - 2;
  QColor line = index_ == kError ? QColor(198, 40, 40) : QColor(80, 80, 90);
  p.setPen(QPen(line, 1, linked ? Qt::SolidLine : Qt::DotLine));
  p.drawLine(QPointF(x0, y), QPointF(x1, y));
  if (index_ == kError) {
    p.setPen(QPen(line, 1.6));
    const qreal cx = (x0 + x1) / 2;
    p.drawLine(QPointF(cx - 3, y - 3), QPointF(cx + 3, y + 3));
    p.drawLine(QPointF(cx + 3, y - 3), QPointF(cx - 3, y + 3));
  }
  if (Moves(index_)) {
    // The 4 units taken off are the block's width. At width 56, x0 is 17, x1 is 39 and span is 18,
    // so sending runs x from 17 at frame 0 to 35 at frame 7, with the block ending exactly at x1;
    // receiving runs the same way back.
    const qreal span = x1 - x0 - 4;
    qreal step = span * frame_ / (kFrames - 1);
    qreal x = index_ == kReceiving ? x1 - 4 - step : x0 + step;
    QColor block = index_ == kReceiving ? QColor(21, 101, 192)
                 : index_ == kSending ? QColor(46, 125, 50) : QColor(230, 160, 20);
    p.setPen(Qt::NoPen);
    p.setBrush(block);
    p.drawRect(QRectF(x, y - 2, 4, 4));
  }
  // Painted last so that it lies over the line and the block.
  if (overlay_ != 0 && !overlayIcon_.isNull()) {
    overlayIcon_.paint(&p, QRect(width() / 2 - 5, 3, 10, 10));
  }
}

CWSStatusBar::CWSStatusBar(QWidget* parent)
    : QStatusBar(parent),
      message_(new QLabel(this)),
      progress_(new QProgressBar(this)),
      animation_(new CStatusAnimation(this)) {
  setObjectName(QStringLiteral("StatusBar"));
  message_->setAccessibleName(QStringLiteral("Status"));
  // Plain text keeps Qt from reading angle brackets in a message as markup.
  message_->setTextFormat(Qt::PlainText);
  progress_->setAccessibleName(QStringLiteral("Progress"));
  progress_->setTextVisible(false);
  progress_->setFixedWidth(120);
  progress_->setMaximumHeight(14);
  progress_->setRange(0, 0);
  progress_->hide();
  addWidget(message_, 1);  // covered by menu prompts, as a prompt is temporary
  addPermanentWidget(progress_);
  addPermanentWidget(animation_);
}

void CWSStatusBar::SetMessageText(const std::string& text) {
  message_->setText(QString::fromStdString(text));
}

std::string CWSStatusBar::MessageText() const { return message_->text().toStdString(); }

void CWSStatusBar::SetStatus(const std::string& text, int range, int position,
                             int animationIndex, int overlay) {
  SetMessageText(text);
  if (range > 0) {
    progress_->setRange(0, range);
    // QProgressBar ignores a value beyond its range, so position 130 of 100 is cut to 100 to show
    // a full bar. The range must be set first for the same reason.
    progress_->setValue(std::min(position, range));
    progress_->show();
  } else {
    // Hidden before the reset, since a range of 0 to 0 would show as a busy indicator.
    progress_->hide();
    progress_->setRange(0, 0);
  }
  animation_->SetIndex(animationIndex, overlay);
}
