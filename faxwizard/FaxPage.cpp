#include "faxwizard/FaxPage.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include "faxwizard/FxWizSheet.h"

namespace pagewing {

CFxWizSheet* CFaxPage::FaxSheet() const { return static_cast<CFxWizSheet*>(Sheet()); }

QPixmap CFaxPage::LoadBitmap(int bitmapId, QSize size) const {
  return PagePicture(bitmapId, size);
}

QPixmap PagePicture(int bitmapId, QSize size) {
  if ((bitmapId != 26821 && bitmapId != 26822) || size.isEmpty()) return {};
  QPixmap picture(size);
  QPainter p(&picture);
  p.setRenderHint(QPainter::Antialiasing);
  QLinearGradient sky(0, 0, 0, size.height());
  sky.setColorAt(0, QColor(0, 96, 128));
  sky.setColorAt(1, QColor(0, 160, 160));
  p.fillRect(picture.rect(), sky);
  // The drawing below is laid out on 110 by 220.
  p.translate((size.width() - 110) / 2.0, (size.height() - 220) / 2.0);
  // A sheet of paper with lines of text.
  QRectF sheet(22, 40, 66, 86);
  p.setPen(QPen(QColor(40, 40, 40), 1.5));
  p.setBrush(Qt::white);
  p.drawRect(sheet);
  for (int y = 54; y < 118; y += 10) p.drawLine(QPointF(30, y), QPointF(80, y));
  // The working pages send the sheet on its way; the last page shows it arrived.
  p.setBrush(QColor(255, 200, 40));
  p.setPen(Qt::NoPen);
  QPainterPath mark;
  if (bitmapId == 26822) {
    mark.moveTo(30, 150);
    mark.lineTo(70, 150);
    mark.lineTo(70, 140);
    mark.lineTo(90, 160);
    mark.lineTo(70, 180);
    mark.lineTo(70, 170);
    mark.lineTo(30, 170);
  } else {
    mark.moveTo(28, 160);
    mark.lineTo(40, 148);
    mark.lineTo(52, 160);
    mark.lineTo(78, 134);
    mark.lineTo(90, 146);
    mark.lineTo(52, 184);
  }
  mark.closeSubpath();
  p.drawPath(mark);
  return picture;
}

}  // namespace pagewing
