// The properties of remote items and the start of the text viewer.

#include "ftp/app/itemcommands/ItemProperties.h"
#include "ftp/app/itemcommands/TextViewer.h"

#include <gtest/gtest.h>

#include <QStandardPaths>

namespace {

TEST(ItemPermissions, ReadFromTheListingLineAndSentAsOctal) {
  struct Case {
    const char* line;
    const char* text;  // null: no permissions
    const char* octal;
  };
  // The first letter is the item type and not part of the permissions. A small s or t implies the
  // execute right and reads as x, while a capital S or T means the right is missing and reads as a
  // dash. A line cut off before all nine letters gives nothing, and neither does a Windows style
  // line.
  const Case cases[] = {
      {"-rw-r--r--   1 ftp ftp 10 Jan 1 2024 a.txt", "rw-r--r--", "644"},
      {"drwxr-x---   2 ftp ftp 4096 Jan 1 2024 dir", "rwxr-x---", "750"},
      {"-rwsr-xr-t   1 root root 1 Jan 1 2024 s", "rwxr-xr-x", "755"},
      {"-rwSr--r-T   1 root root 1 Jan 1 2024 S", "rw-r--r--", "644"},
      {"-rw-r--", nullptr, nullptr},
      {"01-05-20  12:00PM   10   lead", nullptr, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    const auto bits = PermissionsOfLine(c.line);
    // An ASSERT, because the lines below read the value and must not run when its presence is not
    // as expected.
    ASSERT_EQ(bits.has_value(), c.text != nullptr);
    if (!bits) continue;
    EXPECT_EQ(PermissionText(*bits), c.text);
    EXPECT_EQ(OctalDigits(*bits), c.octal);
  }
}

TEST(ItemPermissions, UncheckingOthersReadGives640AndTheLineShowsIt) {
  const std::string line = "-rw-r--r--   1 ftp ftp 10 Jan 1 2024 a.txt";
  PermissionBits bits = *PermissionsOfLine(line);
  // Bits run in the order of the letters, three each for owner, group and others, so 0, 3 and 6
  // are the read rights and 1 is the owner's write right.
  EXPECT_TRUE(bits[0] && bits[1] && bits[3] && bits[6]);
  // Dropping the read right of others takes 4 from the last digit: 644 becomes 640.
  bits[6] = false;
  EXPECT_EQ(OctalDigits(bits), "640");
  EXPECT_EQ(WithPermissions(line, bits), "-rw-r-----   1 ftp ftp 10 Jan 1 2024 a.txt");
}

TEST(ItemProperties, DescribesOneOrSeveralItems) {
  const SelectedItem file{"a.txt", false, "2 KB", "Text Document", "Jan 1 2024", ""};
  const SelectedItem other{"b.bin", false, "1,234 KB", "BIN File", "", ""};
  const SelectedItem unsized{"c", false, "", "File", "", ""};
  const SelectedItem folder{"pub", true, "", "File Folder", "", ""};
  struct Case {
    const char* what;
    std::vector<SelectedItem> items;
    GeneralPageTexts expected;
  };
  // The total is added up from the displayed sizes, so the separator in "1,234 KB" must be
  // skipped: 2 + 1234 gives "1,236", shown without a unit. A single file without a size says
  // "Unknown", folders alone total 0, and a mix with folders shows no size at all. The date is
  // given only for a single item.
  const Case cases[] = {
      {"one file", {file}, {"a.txt", "Text Document", "/pub", "2 KB", "Jan 1 2024"}},
      {"one file without a size", {unsized}, {"c", "File", "/pub", "Unknown", ""}},
      {"files only", {file, other}, {"2 Files", "Multiple File Types", "/pub", "Total: 1,236", ""}},
      {"folders only", {folder, folder}, {"2 Folders", "All Folders", "/pub", "Total: 0", ""}},
      {"files and folders", {file, folder, other}, {"2 Files, 1 Folders", "Multiple File Types", "/pub", "", ""}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const GeneralPageTexts texts = DescribeSelection(c.items, "/pub");
    EXPECT_EQ(texts.name, c.expected.name);
    EXPECT_EQ(texts.type, c.expected.type);
    EXPECT_EQ(texts.location, c.expected.location);
    EXPECT_EQ(texts.size, c.expected.size);
    EXPECT_EQ(texts.modified, c.expected.modified);
  }
}

class RecordingLauncher : public platform::ProcessLauncher {
 public:
  bool StartDetached(const std::string& program, const std::vector<std::string>& arguments) override {
    // The parameters hide the members of the same name, hence this->.
    this->program = program;
    this->arguments = arguments;
    return true;
  }
  std::string program;
  std::vector<std::string> arguments;
};

class RecordingDesktop : public CDesktopTextOpener {
 public:
  bool OpenAsText(const std::string& path) override {
    opened = path;
    return true;
  }
  std::string opened;
};

TEST(TextViewer, StartsTheNamedProgramWithTheFileLastOrElseShowsTheSuitesWindow) {
  struct Case {
    const char* setting;
    const char* program;  // null: the suite's own window, or nothing when not started
    std::vector<std::string> arguments;
    bool started = true;
  };
  // A blank setting and "Notepad.exe" both mean the suite's own window. A bare name is looked up
  // among the installed programs, but a relative path with a slash is refused. Quotes group words
  // and are removed, and the file follows as an argument of its own. No shell reads the line, so
  // "$0;" reaches the program unchanged.
  const Case cases[] = {
      {"", nullptr, {}},
      {"   ", nullptr, {}},
      {"Notepad.exe", nullptr, {}},
      {"/no/such/viewer", nullptr, {}, false},
      {"relative/cat", nullptr, {}, false},
      {"cat", "cat", {"/tmp/view/a.txt"}},
      {"  /bin/sh -c 'echo $0; rm x'  ", "/bin/sh", {"-c", "echo $0; rm x", "/tmp/view/a.txt"}},
      {"cat \"two words\" -n", "cat", {"two words", "-n", "/tmp/view/a.txt"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.setting);
    // New recorders for each case, so that an empty field proves nothing was called this time.
    RecordingLauncher launcher;
    RecordingDesktop desktop;
    EXPECT_EQ(StartTextViewer(c.setting, "/tmp/view/a.txt", launcher, desktop), c.started);
    if (!c.started) {
      EXPECT_TRUE(desktop.opened.empty()) << "a viewer that is set but missing is reported, not replaced";
      EXPECT_TRUE(launcher.program.empty());
    } else if (c.program == nullptr) {
      EXPECT_EQ(desktop.opened, "/tmp/view/a.txt");
      EXPECT_TRUE(launcher.program.empty());
    } else {
      EXPECT_TRUE(desktop.opened.empty());
      const QString named = QString::fromLatin1(c.program);
      EXPECT_EQ(launcher.program,
                (named.startsWith('/') ? named : QStandardPaths::findExecutable(named)).toStdString());
      EXPECT_EQ(launcher.arguments, c.arguments);
    }
  }
}

}  // namespace
