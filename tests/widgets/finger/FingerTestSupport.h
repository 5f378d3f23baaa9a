#pragma once
// What the finger window tests share: a recording process launcher, screenshots, and a
// main window whose questions are answered by the test.

#include "platform/process/ProcessLauncher.h"

#include <QDir>
#include <QImage>
#include <QPixmap>
#include <QString>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace finger {

struct LaunchRecord {
  std::string program;
  std::vector<std::string> arguments;
};

class RecordingLauncher : public platform::ProcessLauncher {
 public:
  bool StartDetached(const std::string& program, const std::vector<std::string>& arguments) override {
    launches.push_back({program, arguments});
    return true;
  }
  std::vector<LaunchRecord> launches;
};

// Saves the picture under build/screenshots/ and checks that it is not one flat colour.
inline void SaveShot(const QPixmap& shot, const QString& name) {
  ASSERT_FALSE(shot.isNull()) << name.toStdString();
  const QString folder = QStringLiteral(VELMORA_BINARY_DIR "/screenshots");
  QDir().mkpath(folder);
  EXPECT_TRUE(shot.save(folder + "/" + name + ".png")) << name.toStdString();
  const QImage image = shot.toImage();
  const QRgb first = image.pixel(0, 0);
  bool varied = false;
  for (int y = 0; y < image.height() && !varied; y += 3) {
    for (int x = 0; x < image.width() && !varied; x += 3) varied = image.pixel(x, y) != first;
  }
  EXPECT_TRUE(varied) << name.toStdString() << " is blank";
}

}  // namespace finger
