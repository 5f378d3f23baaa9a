#pragma once
// The Appearance page's colour choice: a button with a swatch of the current colour and a
// drop-down arrow, and the small palette it opens at its top left corner: sixteen colours
// in a four-by-four grid, a cell with the current colour, and "Other..." for the colour
// dialog. The palette is a popup: clicking outside it or Escape changes nothing.

#include <QAbstractButton>
#include <QColor>
#include <QFrame>

#include <functional>
#include <vector>

namespace ftp_options {

// The sixteen palette colours as 0xRRGGBB, rows first.
const std::vector<uint32_t>& PaletteColours();

class CColourButton : public QAbstractButton {
 public:
  explicit CColourButton(QWidget* parent = nullptr);
  void SetColour(const QColor& colour);
  const QColor& Colour() const { return colour_; }
  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QColor colour_;
};

// One cell of the palette: a swatch framed in white while the pointer or the keyboard is on it.
class CColourCell : public QAbstractButton {
 public:
  CColourCell(const QColor& colour, QWidget* parent);
  const QColor& Colour() const { return colour_; }
  QSize sizeHint() const override { return {22, 22}; }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void enterEvent(QEnterEvent* event) override;
  void leaveEvent(QEvent* event) override;

 private:
  QColor colour_;
};

class CColourPalette : public QFrame {
 public:
  using Picked = std::function<void(const QColor&)>;
  // `picked` is called with the chosen colour; not at all when the user cancels.
  CColourPalette(const QColor& current, QWidget* anchor, Picked picked);

  // Shows the palette at `topLeft` (global), moved to stay on the screen.
  void Popup(const QPoint& topLeft);
  const std::vector<CColourCell*>& Cells() const { return cells_; }

 private:
  void Pick(const QColor& colour);
  void ChooseOther();

  QColor current_;
  Picked picked_;
  std::vector<CColourCell*> cells_;
};

}  // namespace ftp_options
