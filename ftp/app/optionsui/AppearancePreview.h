#pragma once
// The Appearance page's preview: a sample session drawn piece by piece, each piece in the
// face, size and colour of its appearance item, on the Background item's colour. Releasing
// the mouse on a piece picks its item; on empty space, the Background.

#include "ftp/app/optionsui/AppearanceItems.h"

#include <QRect>
#include <QWidget>

#include <functional>
#include <vector>

namespace ftp_options {

class CAppearancePreview : public QWidget {
 public:
  CAppearancePreview(const AppearanceState& state, QWidget* parent);

  void SetPicked(std::function<void(int item)> picked) { picked_ = std::move(picked); }
  // Where piece `index` (0 to 18) is drawn.
  QRect PieceRect(int index) const;
  // The item of the piece at `pos`, or the Background.
  int ItemAt(const QPoint& pos) const;

  QSize sizeHint() const override { return {321, 201}; }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  void Layout() const;

  const AppearanceState& state_;
  std::function<void(int)> picked_;
  mutable std::vector<QRect> rects_;
};

}  // namespace ftp_options
