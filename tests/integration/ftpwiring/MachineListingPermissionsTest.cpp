// The permissions of an item listed by MLSD, which new sites use: read from and written back
// into the line's "unix.mode" fact, as those of a UNIX LIST line are from its mode letters.

#include "ftp/app/itemcommands/ItemProperties.h"

#include <gtest/gtest.h>

namespace {

TEST(MachineListingPermissions, TheModeFactIsReadAndReplaced) {
  struct Case {
    const char* line;
    std::optional<std::string> read;  // as PermissionText shows it
    const char* afterSettingAll;      // the line once every switch is on
  };
  const Case cases[] = {
      {"type=file;size=2;UNIX.mode=0644;unique=1; perm.txt", "rw-r--r--",
       "type=file;size=2;UNIX.mode=0777;unique=1; perm.txt"},
      {"type=dir;unix.mode=2750; shared", "rwxr-x---", "type=dir;unix.mode=2777; shared"},
      {"type=file;unix.mode=644; short", "rw-r--r--", "type=file;unix.mode=777; short"},
      {"modify=20261221145318;type=file;unix.mode=0o640; python", "rw-r-----",
       "modify=20261221145318;type=file;unix.mode=0o777; python"},
      {"type=file;size=2; no mode", std::nullopt, "type=file;size=2; no mode"},
      {"type=file;unix.mode=0x44; odd", std::nullopt, "type=file;unix.mode=0x44; odd"},
      {"type=file;size=2; unix.mode=0644 in the name", std::nullopt, "type=file;size=2; unix.mode=0644 in the name"},
      {"-rw-r--r--   1 ftp ftp 2 Jan 01 12:00 plain.txt", "rw-r--r--",
       "-rwxrwxrwx   1 ftp ftp 2 Jan 01 12:00 plain.txt"},
  };
  PermissionBits all;
  all.fill(true);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    const std::optional<PermissionBits> bits = PermissionsOfLine(c.line);
    EXPECT_EQ(bits ? std::optional(PermissionText(*bits)) : std::nullopt, c.read);
    EXPECT_EQ(WithPermissions(c.line, all), c.afterSettingAll);
  }
}

}  // namespace
