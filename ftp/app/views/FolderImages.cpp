/*
 * Builds the eight folder pictures once and hands them out by index. ThemeOrStyle finds the plain
 * icons, WithBadge repaints them with a state mark, and MakeImages places the results at the
 * folder model's image indexes. The set is made on the first FolderImage call, so the QApplication
 * must exist by then, and it is kept for the rest of the run.
 */
#include "ftp/app/views/FolderImages.h"

#include "ftp/app/model/FolderTree.h"

#include <QApplication>
#include <QPainter>
#include <QPainterPath>
#include <QStyle>

#include <array>

namespace {

QIcon ThemeOrStyle(const char* themeName, QStyle::StandardPixmap fallback) {
  // fromTheme returns a null icon when the theme lacks the name, which is what selects the
  // fallback.
  QIcon icon = QIcon::fromTheme(QString::fromLatin1(themeName));
  return icon.isNull() ? QApplication::style()->standardIcon(fallback) : icon;
}

// Faded draws nothing in the corner; it thins the folder picture itself. None returns the base
// icon untouched.
enum class Badge { None, Faded, Arrow, Disk, Cross };

// Draws `badge` into the lower right quarter of each size the icon is used at.
QIcon WithBadge(const QIcon& base, Badge badge) {
  if (badge == Badge::None) return base;
  QIcon out;
  for (const int size : {16, 32, 48}) {
    QPixmap pixmap(size, size);
    // A new pixmap has undefined contents, so it is cleared before anything is painted on it.
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    if (badge == Badge::Faded) painter.setOpacity(0.45);
    base.paint(&painter, QRect(0, 0, size, size));
    // Only the base picture is faded; anything painted after this is opaque.
    painter.setOpacity(1.0);
    // The badge takes 55 percent of the side. At size 32, b is 17.6 and the corner starts at 14.4;
    // the 12 percent margin then leaves about 13.4 for the drawing.
    const qreal b = size * 0.55;
    const QRectF corner(size - b, size - b, b, b);
    const QRectF inner = corner.adjusted(b * 0.12, b * 0.12, -b * 0.12, -b * 0.12);
    switch (badge) {
      case Badge::Arrow: {
        // A shortcut arrow on a white square, as file managers mark links.
        painter.setPen(QPen(Qt::black, std::max(1.0, size / 16.0)));
        painter.setBrush(Qt::white);
        painter.drawRect(inner);
        QPainterPath arrow;
        arrow.moveTo(inner.left() + inner.width() * 0.25, inner.bottom() - inner.height() * 0.2);
        arrow.quadTo(inner.left() + inner.width() * 0.25, inner.top() + inner.height() * 0.35,
                     inner.right() - inner.width() * 0.2, inner.top() + inner.height() * 0.3);
        // drawPath would fill the open curve with the white brush, so the brush is turned off
        // first.
        painter.setBrush(Qt::NoBrush);
        painter.setPen(QPen(QColor(0, 90, 200), std::max(1.5, size / 10.0)));
        painter.drawPath(arrow);
        break;
      }
      case Badge::Disk:
        // Known from the saved site file only.
        painter.setPen(QPen(QColor(20, 60, 120), std::max(1.0, size / 16.0)));
        painter.setBrush(QColor(70, 130, 220));
        painter.drawEllipse(inner);
        break;
      case Badge::Cross:
        painter.setPen(QPen(QColor(200, 20, 20), std::max(2.0, size / 7.0), Qt::SolidLine, Qt::RoundCap));
        painter.drawLine(inner.topLeft(), inner.bottomRight());
        painter.drawLine(inner.topRight(), inner.bottomLeft());
        break;
      case Badge::None:
      case Badge::Faded:
        break;
    }
    // Painting has to end before the pixmap is copied into the icon.
    painter.end();
    out.addPixmap(pixmap);
  }
  return out;
}

std::array<QIcon, 8> MakeImages() {
  const QIcon folder = ThemeOrStyle("folder", QStyle::SP_DirIcon);
  const QIcon open = ThemeOrStyle("folder-open", QStyle::SP_DirOpenIcon);
  const QIcon host = ThemeOrStyle("network-server", QStyle::SP_DriveNetIcon);
  std::array<QIcon, 8> images;
  images[kImageListed] = folder;
  images[kImageLink] = WithBadge(folder, Badge::Arrow);
  images[kImageUnlisted] = WithBadge(folder, Badge::Faded);
  images[kImageCached] = WithBadge(folder, Badge::Disk);
  images[kImageInaccessible] = WithBadge(folder, Badge::Cross);
  // The selected form is based on the open folder, the unselected one on the closed folder.
  images[kImageInaccessibleSelected] = WithBadge(open, Badge::Cross);
  images[kImageHost] = host;
  images[kImageOpenFolder] = open;
  return images;
}

}  // namespace

QIcon FolderImage(int index) {
  static const std::array<QIcon, 8> images = MakeImages();
  // Checked here because the array's operator[] does no range check of its own.
  if (index < 0 || index >= static_cast<int>(images.size())) return {};
  return images[static_cast<std::size_t>(index)];
}
