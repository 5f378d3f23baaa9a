/*
 * Lays out a fixed sample session as a run of text pieces, paints it in the fonts and colours of
 * the appearance state, and turns a left click into an item number. The layout step fills one
 * shared list of rectangles: each paint rebuilds it, while the position lookups build it only when
 * it is still empty. The state is held by reference, so it must outlive the widget, and a repaint
 * is enough to show a change in it.
 */
#include "ftp/app/optionsui/AppearancePreview.h"

#include "ftp/app/optionsui/OptionsTexts.h"

#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>

namespace ftp_options {
namespace {

enum Item { kCode = 0, kMessage = 1, kError = 2, kClient = 3, kInfo = 4 };

struct Piece {
  int item;
  bool lineBreak;
};

// Piece i takes its text from kFirstPreviewPiece + i, so the order and count here must match those
// texts. lineBreak ends the line after the piece: the first two entries share line one, the third
// starts line two.
constexpr Piece kPieces[] = {
    {kCode, false},   {kMessage, true}, {kClient, true},  {kCode, false},   {kMessage, true},
    {kClient, true},  {kClient, true},  {kCode, false},   {kMessage, true}, {kClient, true},
    {kCode, false},   {kMessage, true}, {kClient, true},  {kError, false},  {kError, true},
    {kClient, true},  {kCode, false},   {kMessage, true}, {kInfo, true},
};
constexpr int kPieceCount = static_cast<int>(std::size(kPieces));
constexpr int kMargin = 4;

QFont ItemFont(const AppearanceState& state, int item) {
  QFont font(QString::fromStdString(state.EffectiveFace(item)));
  font.setPointSize(state.EffectiveSize(item));
  font.setStyleHint(QFont::Monospace);
  font.setFixedPitch(true);
  return font;
}

QColor FromRgb(uint32_t rgb) { return QColor::fromRgb(QRgb(rgb) | 0xFF000000u); }

}  // namespace

CAppearancePreview::CAppearancePreview(const AppearanceState& state, QWidget* parent)
    : QWidget(parent), state_(state) {
  setFixedSize(sizeHint());
  setAccessibleName(tr("Preview"));
  QString sample;
  for (int i = 0; i < kPieceCount; ++i) {
    sample += OptionsText(text::kFirstPreviewPiece + i);
    if (kPieces[i].lineBreak) sample += '\n';
  }
  setAccessibleDescription(sample);
}

// Pieces run rightwards from the margin; a break returns x to 4 and moves y down by the height of
// the line's last piece. With fonts 16 pixels high, lines start at y = 4, 20, 36.
void CAppearancePreview::Layout() const {
  rects_.clear();
  int x = kMargin;
  int y = kMargin;
  for (int i = 0; i < kPieceCount; ++i) {
    const QFontMetrics metrics(ItemFont(state_, kPieces[i].item));
    const QString text = OptionsText(text::kFirstPreviewPiece + i);
    const QRect rect(x, y, metrics.horizontalAdvance(text), metrics.height());
    rects_.push_back(rect);
    if (kPieces[i].lineBreak) {
      x = kMargin;
      y += rect.height();
    } else {
      x += rect.width();
    }
  }
}

QRect CAppearancePreview::PieceRect(int index) const {
  if (rects_.empty()) Layout();
  return index >= 0 && index < static_cast<int>(rects_.size()) ? rects_[index] : QRect();
}

int CAppearancePreview::ItemAt(const QPoint& pos) const {
  if (rects_.empty()) Layout();
  for (int i = 0; i < static_cast<int>(rects_.size()); ++i) {
    if (rects_[i].contains(pos)) return kPieces[i].item;
  }
  return kBackgroundItem;
}

void CAppearancePreview::paintEvent(QPaintEvent*) {
  Layout();
  QPainter painter(this);
  painter.fillRect(rect(), FromRgb(state_.EffectiveColour(kBackgroundItem)));
  // The clip keeps long text off the one-pixel frame, which is drawn last with clipping off.
  painter.setClipRect(rect().adjusted(1, 1, -1, -1));
  for (int i = 0; i < kPieceCount; ++i) {
    const int item = kPieces[i].item;
    painter.setFont(ItemFont(state_, item));
    painter.setPen(FromRgb(state_.EffectiveColour(item)));
    const QFontMetrics metrics(painter.font());
    // drawText wants the baseline, hence the ascent added to the top.
    painter.drawText(rects_[i].left(), rects_[i].top() + metrics.ascent(),
                     OptionsText(text::kFirstPreviewPiece + i));
  }
  painter.setClipping(false);
  painter.setPen(palette().color(QPalette::Dark));
  painter.drawRect(rect().adjusted(0, 0, -1, -1));
}

void CAppearancePreview::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return;
  const QPoint pos = event->position().toPoint();
  // Qt also delivers a release that happens outside after a press inside; that one and the frame
  // itself pick nothing.
  if (!rect().adjusted(1, 1, -1, -1).contains(pos)) return;
  if (picked_) picked_(ItemAt(pos));
}

}  // namespace ftp_options
