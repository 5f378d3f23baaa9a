#include "platform/xdg/XdgDirs.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

#include <cstdlib>
#include <fstream>

namespace {

TEST(XdgDirs, DownloadFolderFromUserDirsFile) {
  struct Case {
    const char* label;
    const char* text;
    const char* folder;
  } cases[] = {
      {"home relative", "XDG_DOWNLOAD_DIR=\"$HOME/Downloads\"\n", "/home/u/Downloads"},
      {"absolute", "XDG_DOWNLOAD_DIR=\"/data/in\"\n", "/data/in"},
      {"escaped quote and space", "XDG_DOWNLOAD_DIR=\"$HOME/My \\\"Files\\\"\"\n",
       "/home/u/My \"Files\""},
      {"home itself", "XDG_DOWNLOAD_DIR=\"$HOME/\"\n", "/home/u"},
      {"comment and other keys", "# XDG_DOWNLOAD_DIR=\"/no\"\nXDG_MUSIC_DIR=\"/m\"\n", ""},
      {"relative is refused", "XDG_DOWNLOAD_DIR=\"Downloads\"\n", ""},
      {"unquoted is refused", "XDG_DOWNLOAD_DIR=/x\n", ""},
      {"unterminated", "XDG_DOWNLOAD_DIR=\"/x\n", ""},
      {"$HOMEX is not home", "XDG_DOWNLOAD_DIR=\"$HOMEX/d\"\n", ""},
      {"last one counts", "XDG_DOWNLOAD_DIR=\"/a\"\n  XDG_DOWNLOAD_DIR=\"/b\"\n", "/b"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    EXPECT_EQ(platform::DownloadFolderFromUserDirs(c.text, "/home/u"), c.folder);
  }
}

TEST(XdgDirs, EnvironmentWinsWhenAbsoluteAndFallsBackOtherwise) {
  QTemporaryDir home;
  const std::string h = home.path().toStdString();
  setenv("HOME", h.c_str(), 1);
  setenv("XDG_CONFIG_HOME", "relative/ignored", 1);
  setenv("XDG_DATA_HOME", "/srv/data", 1);
  unsetenv("XDG_CACHE_HOME");
  unsetenv("XDG_RUNTIME_DIR");
  EXPECT_EQ(platform::ConfigHome(), h + "/.config");
  EXPECT_EQ(platform::DataHome(), "/srv/data");
  EXPECT_EQ(platform::CacheHome(), h + "/.cache");
  EXPECT_EQ(platform::RuntimeFolder(), "");
  EXPECT_EQ(platform::DownloadFolder(), h + "/Downloads");

  ASSERT_TRUE(QDir(home.path()).mkpath(".config"));
  std::ofstream(h + "/.config/user-dirs.dirs") << "XDG_DOWNLOAD_DIR=\"$HOME/Fetched\"\n";
  EXPECT_EQ(platform::DownloadFolder(), h + "/Fetched");
  unsetenv("XDG_CONFIG_HOME");
  unsetenv("XDG_DATA_HOME");
}

}  // namespace
