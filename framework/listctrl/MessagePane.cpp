/*
 * Paints one centred, word-wrapped text on the palette's base colour, in the parent's font when
 * there is a parent; setting a text repaints the pane but does not show it.
 */
#include "framework/listctrl/MessagePane.h"

#include <QPainter>

namespace framework {

CMessagePane::CMessagePane(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("Orbelink NoAccess Window"));
  hide();
}

void CMessagePane::SetText(const QString& text) {
  text_ = text;
  update();
}

void CMessagePane::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), palette().color(QPalette::Base));
  painter.setPen(palette().color(QPalette::Text));
  painter.setFont(parentWidget() ? parentWidget()->font() : font());
  painter.drawText(rect(), Qt::AlignCenter | Qt::TextWordWrap, text_);
}

}  // namespace framework
