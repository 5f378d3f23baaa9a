#include <QApplication>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <cstdlib>

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  // Widget tests never need a display.
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  // A program that starts registers itself with the desktop; a test's program does that in
  // folders of the run's own, never among the user's applications.
  QTemporaryDir desktopHome;
  if (desktopHome.isValid()) {
    setenv("XDG_DATA_HOME", desktopHome.filePath("data").toLocal8Bit().constData(), 1);
    setenv("XDG_CONFIG_HOME", desktopHome.filePath("config").toLocal8Bit().constData(), 1);
  }
  QApplication app(argc, argv);
  return RUN_ALL_TESTS();
}
