/*
 * Turns image names into icons from the program's embedded SVG files, asking the desktop theme
 * first where the caller names a theme icon.
 */
#include "resources/images/SuiteImages.h"

#include <QFile>
#include <QIcon>
#include <QPainter>
#include <QString>

namespace {

QString ResourcePath(std::string_view name) {
  return QStringLiteral(":/velmora/") + QString::fromUtf8(name.data(), qsizetype(name.size())) +
         QStringLiteral(".svg");
}

}  // namespace

QIcon SuiteImage(std::string_view name) {
  QString path = ResourcePath(name);
  // A missing file gives a null icon, which SuitePixmap passes on as a null pixmap.
  return QFile::exists(path) ? QIcon(path) : QIcon();
}

QIcon ThemedImage(std::string_view themeName, std::string_view name) {
  if (!themeName.empty()) {
    QString theme = QString::fromUtf8(themeName.data(), qsizetype(themeName.size()));
    if (QIcon::hasThemeIcon(theme)) return QIcon::fromTheme(theme);
  }
  return SuiteImage(name);
}

QPixmap SuitePixmap(std::string_view name, QSize size, qreal ratio) {
  QIcon icon = SuiteImage(name);
  if (icon.isNull()) return {};
  QPixmap pixmap(size * ratio);
  pixmap.fill(Qt::transparent);
  {
    QPainter painter(&pixmap);
    icon.paint(&painter, QRect(QPoint(0, 0), size * ratio));
  }
  // Set only after painting, so the painter works in device pixels: 16x16 at ratio 2 paints a
  // 32x32 rectangle, later shown as 16x16.
  pixmap.setDevicePixelRatio(ratio);
  return pixmap;
}
