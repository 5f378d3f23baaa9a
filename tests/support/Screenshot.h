#pragma once
// Saves a picture of a window under build/screenshots/ for a person to look at, and checks
// that the picture is not one flat colour.

#include <QDir>
#include <QImage>
#include <QPixmap>
#include <QString>
#include <QWidget>

#include <gtest/gtest.h>

namespace testing_support {

inline void SaveScreenshot(const QPixmap& shot, const QString& name) {
  const QString folder = QStringLiteral(VELMORA_BINARY_DIR "/screenshots");
  QDir().mkpath(folder);
  ASSERT_FALSE(shot.isNull()) << name.toStdString();
  EXPECT_TRUE(shot.save(folder + "/" + name + ".png")) << name.toStdString();
  const QImage image = shot.toImage();
  const QRgb first = image.pixel(0, 0);
  bool varied = false;
  for (int y = 0; y < image.height() && !varied; y += 3) {
    for (int x = 0; x < image.width() && !varied; x += 3) varied = image.pixel(x, y) != first;
  }
  EXPECT_TRUE(varied) << name.toStdString() << " is blank";
}

inline void SaveScreenshot(QWidget& widget, const QString& name) { SaveScreenshot(widget.grab(), name); }

}  // namespace testing_support
