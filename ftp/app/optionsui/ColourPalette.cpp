/*
 * Draws the colour button and the palette's cells, and runs the palette popup from opening to
 * choice. A click on a cell, or a valid result of the colour dialog, reaches the owner through the
 * one callback given at construction. The palette closes itself before that callback runs and is
 * deleted on closing, so both ways of choosing copy what they still need first.
 */
#include "ftp/app/optionsui/ColourPalette.h"

#include <QColorDialog>
#include <QGridLayout>
#include <QGuiApplication>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QStyleOptionButton>
#include <QVBoxLayout>

namespace ftp_options {
namespace {

QColor FromRgb(uint32_t rgb) { return QColor::fromRgb(QRgb(rgb) | 0xFF000000u); }

}  // namespace

const std::vector<uint32_t>& PaletteColours() {
  static const std::vector<uint32_t> colours = {
      0xFFFFFF, 0x000000, 0xC0C0C0, 0x808080, 0xFF0000, 0x800000, 0xFFFF00, 0x808000,
      0x00FF00, 0x008000, 0x00FFFF, 0x008080, 0x0000FF, 0x000080, 0xFF00FF, 0x800080};
  return colours;
}

CColourButton::CColourButton(QWidget* parent) : QAbstractButton(parent) {
  setFocusPolicy(Qt::StrongFocus);
}

void CColourButton::SetColour(const QColor& colour) {
  colour_ = colour;
  setAccessibleDescription(colour.name());
  update();
}

QSize CColourButton::sizeHint() const { return {64, 26}; }

void CColourButton::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  QStyleOptionButton option;
  option.initFrom(this);
  option.state |= isDown() ? QStyle::State_Sunken : QStyle::State_Raised;
  style()->drawControl(QStyle::CE_PushButtonBevel, &option, &painter, this);
  // The swatch leaves 22 pixels on the right for the arrow. At the hinted size of 64 by 26 it is
  // 36 by 16 pixels from x = 6, and the arrow takes 12 pixels from x = 46.
  const QRect inside = rect().adjusted(6, 5, -22, -5);
  // A disabled button shows the window colour in place of its own.
  painter.fillRect(inside, isEnabled() ? colour_ : palette().color(QPalette::Window));
  painter.setPen(palette().color(QPalette::WindowText));
  painter.drawRect(inside.adjusted(0, 0, -1, -1));
  QStyleOption arrow;
  arrow.initFrom(this);
  arrow.rect = QRect(width() - 18, 0, 12, height());
  style()->drawPrimitive(QStyle::PE_IndicatorArrowDown, &arrow, &painter, this);
  if (hasFocus()) {
    QStyleOptionFocusRect focus;
    focus.initFrom(this);
    focus.rect = rect().adjusted(3, 3, -3, -3);
    style()->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, &painter, this);
  }
}

CColourCell::CColourCell(const QColor& colour, QWidget* parent)
    : QAbstractButton(parent), colour_(colour) {
  setFocusPolicy(Qt::StrongFocus);
  setAccessibleName(colour.name());
  setMouseTracking(true);
}

void CColourCell::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  const bool marked = underMouse() || hasFocus();
  painter.fillRect(rect(), marked ? Qt::white : palette().color(QPalette::Window));
  painter.setPen(marked ? Qt::black : palette().color(QPalette::Mid));
  painter.drawRect(rect().adjusted(0, 0, -1, -1));
  painter.fillRect(rect().adjusted(3, 3, -3, -3), colour_);
}

void CColourCell::enterEvent(QEnterEvent* event) {
  // paintEvent reads underMouse(), so entering and leaving must each ask for a repaint to switch
  // the frame.
  update();
  QAbstractButton::enterEvent(event);
}

void CColourCell::leaveEvent(QEvent* event) {
  update();
  QAbstractButton::leaveEvent(event);
}

CColourPalette::CColourPalette(const QColor& current, QWidget* anchor, Picked picked)
    : QFrame(anchor, Qt::Popup), current_(current), picked_(std::move(picked)) {
  // Closing in whatever way also deletes the palette, so a pointer to it must not be used after
  // that.
  setAttribute(Qt::WA_DeleteOnClose);
  setFrameShape(QFrame::StyledPanel);
  setAccessibleName(tr("Colours"));
  auto* grid = new QGridLayout;
  grid->setSpacing(2);
  const std::vector<uint32_t>& colours = PaletteColours();
  for (size_t i = 0; i < colours.size(); ++i) {
    auto* cell = new CColourCell(FromRgb(colours[i]), this);
    // Four cells to a row: entry 6, 0xFFFF00, lands in row 1, column 2.
    grid->addWidget(cell, static_cast<int>(i / 4), static_cast<int>(i % 4));
    cells_.push_back(cell);
  }
  auto* currentCell = new CColourCell(current, this);
  currentCell->setAccessibleName(tr("Current colour %1").arg(current.name()));
  // The current colour comes after the grid cells, at index 16, and gets the same click handler
  // from the loop below.
  cells_.push_back(currentCell);
  auto* other = new QPushButton(tr("&Other..."), this);
  auto* lastRow = new QHBoxLayout;
  lastRow->addWidget(currentCell);
  lastRow->addWidget(other, 1);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(4, 4, 4, 4);
  layout->addLayout(grid);
  layout->addLayout(lastRow);
  for (CColourCell* cell : cells_) {
    connect(cell, &QAbstractButton::clicked, this, [this, cell] { Pick(cell->Colour()); });
  }
  connect(other, &QPushButton::clicked, this, &CColourPalette::ChooseOther);
}

void CColourPalette::Popup(const QPoint& topLeft) {
  adjustSize();
  QRect frame(topLeft, sizeHint());
  // Right and bottom are limited first, left and top last, so a palette larger than the screen
  // still shows its top left corner. A frame 100 wide at x = 1900 on an area ending at 1919 moves
  // to x = 1820. With no screen at the point, it stays where it was asked for.
  if (QScreen* screen = QGuiApplication::screenAt(topLeft)) {
    const QRect area = screen->availableGeometry();
    frame.moveRight(std::min(frame.right(), area.right()));
    frame.moveBottom(std::min(frame.bottom(), area.bottom()));
    frame.moveLeft(std::max(frame.left(), area.left()));
    frame.moveTop(std::max(frame.top(), area.top()));
  }
  move(frame.topLeft());
  show();
  cells_.front()->setFocus();
}

void CColourPalette::Pick(const QColor& colour) {
  // The copy keeps the callback usable whatever close() does to the palette, and the callback runs
  // with the popup already closed.
  Picked picked = picked_;
  close();
  if (picked) picked(colour);
}

void CColourPalette::ChooseOther() {
  // The same rule as in Pick: callback, start colour and owner are copied, and no member is
  // touched after close().
  Picked picked = picked_;
  const QColor start = current_;
  QWidget* owner = parentWidget();
  close();
  // The colour dialog is modal; the popup has gone by then.
  const QColor chosen = QColorDialog::getColor(start, owner);
  // Cancelling the dialog gives an invalid colour, and then the callback is not called.
  if (chosen.isValid() && picked) picked(chosen);
}

}  // namespace ftp_options
