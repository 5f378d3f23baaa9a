/*
 * Checks that a remote name, whatever path or control bytes it contains, yields one file name
 * directly in the download folder, or nothing.
 */
#include "ftp/engine/transfer/TransferRequests.h"

#include <gtest/gtest.h>

namespace transfer {
namespace {

TEST(DownloadPathTest, RemoteNamesBecomeOneSafeNameInTheDownloadFolder) {
  struct Case {
    const char* remote;
    const char* folder;
    std::optional<std::string> expected;
  };
  // Backslashes separate like slashes, so "..\\..\\.bashrc" leaves ".bashrc". The escape byte is
  // dropped but "[31m" after it stays.
  const Case cases[] = {
      {"report.pdf", "/home/u/Downloads", "/home/u/Downloads/report.pdf"},
      {"/pub/docs/report.pdf", "/home/u/Downloads", "/home/u/Downloads/report.pdf"},
      {"..\\..\\.bashrc", "/home/u/Downloads", "/home/u/Downloads/.bashrc"},
      {"a\x1b[31mb", "/d", "/d/a[31mb"},
      {"notes.txt", "", "notes.txt"},
      {"..", "/d", std::nullopt},
      {"/pub/", "/d", std::nullopt},
      {"", "/d", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(DownloadPathFor(c.remote, c.folder), c.expected) << c.remote;
}

}  // namespace
}  // namespace transfer
