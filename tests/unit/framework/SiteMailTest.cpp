// Send: the attachment that opens the site again, handed to the mail program with an
// argument vector, and the private folder it waits in.

#include "framework/mail/SiteMail.h"

#include "framework/archive/ArchiveCodec.h"
#include "framework/document/BaseDoc.h"
#include "framework/document/SiteFileHeader.h"
#include "platform/compound/CompoundFile.h"
#include "tests/support/FileBytes.h"
#include "tests/support/LoopHelpers.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <optional>
#include <sstream>

namespace {

// A document with fixed texts that the tests can expect word for word in the attachment and in the
// mail. Reading and writing are stubs, so the attachment has to be built from the getters.
class SiteDocument final : public COleBaseDoc {
 public:
  SiteDocument() : COleBaseDoc(DocTemplateStrings::Parse("\nSite\nSite\n\n.FTP\nVelmoraFTP\nFTP Site"), "Ready", 4) {}
  std::string GetDisplayName() const override { return "Demo site"; }
  std::string GetAddress() const override { return "ftp://127.0.0.1:2121/pub"; }
  std::string GetHostName() const override { return "127.0.0.1"; }

 protected:
  bool WriteDocument(std::string&) override { return false; }
  DocumentLoad ReadDocument(std::string_view) override { return {}; }
};

const SiteMailIdentity kFtpMail{"{11E633E0-8FA8-11CE-A78E-0000C08EBD97}", "Site.FTP"};

TEST(SiteMail, TheAttachmentHoldsTheShortcutUnderTheProgramsClass) {
  QTemporaryDir dir;
  SiteDocument document;
  const std::string path = dir.filePath("Site.FTP").toStdString();
  std::string error;
  ASSERT_TRUE(WriteSiteAttachment(document, kFtpMail, path, &error)) << error;

  const std::string file = ReadWhole(path);
  ASSERT_TRUE(platform::LooksLikeCompoundFile(file));
  // The shortcut sits in a stream named Contents inside the compound file. The last argument
  // leaves far more room than these three short texts need.
  const auto contents = platform::ReadCompoundStream(file, "Contents", 4096);
  ASSERT_TRUE(contents.ok) << contents.error;
  // The expected bytes are built with the archive writer and not spelled out: three numbers, then
  // address, host name and display name. The order matters, since the stream is compared as a
  // whole.
  std::string expected;
  CArchiveWriter out(expected);
  out.I32(-1);
  out.I32(-1);
  out.I32(1);
  out.Text("ftp://127.0.0.1:2121/pub");
  out.Text("127.0.0.1");
  out.Text("Demo site");
  EXPECT_EQ(contents.bytes, expected);

  const auto classBytes = platform::ClassIdBytes(kFtpMail.classId);
  ASSERT_TRUE(classBytes.has_value());
  const std::string stored(classBytes->begin(), classBytes->end());
  // The text form starts with 11E633E0, and the stored bytes run the other way: E0 33 E6 11. A
  // wrong byte order would still give sixteen bytes, so it is checked on its own.
  EXPECT_EQ(stored.substr(0, 4), std::string("\xE0\x33\xE6\x11", 4)) << "the first group little-endian";
  EXPECT_NE(file.find(stored), std::string::npos) << "the root storage carries the class";
}

// The bad forms are an empty text, one without braces, one with a letter that is no hexadecimal
// digit, and one with a plus sign where a dash belongs. Each must give no value at all, not a
// partly read one.
TEST(SiteMail, ClassIdentifiersAreReadOnlyWhenWellFormed) {
  for (const char* bad : {"", "11E633E0-8FA8-11CE-A78E-0000C08EBD97", "{11E633E0-8FA8-11CE-A78E-0000C08EBD9Z}",
                          "{11E633E0+8FA8-11CE-A78E-0000C08EBD97}"}) {
    EXPECT_FALSE(platform::ClassIdBytes(bad).has_value()) << bad;
  }
}

// Replaces the mail program with a script whose exit code and error output the tests choose
// through two environment variables. The real mail program is never reached.
class MailProgramTest : public ::testing::Test {
 protected:
  MailProgramTest() {
    // A stand-in xdg-email first on PATH writes its arguments, one per line.
    const std::string bin = tools_.filePath("bin").toStdString();
    QDir().mkpath(QString::fromStdString(bin));
    record_ = tools_.filePath("arguments").toStdString();
    // The script writes down its arguments first and only then fails or makes noise, so they are
    // recorded in either case. The noise is 35 numbered lines on standard error, and the exit code
    // is 0 unless a test sets one.
    WriteWhole(bin + "/xdg-email",
               "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > '" + record_ + "'\n"
               "if [ -n \"$STANDIN_MAIL_NOISE\" ]; then i=0; while [ $i -lt 35 ]; do\n"
               "  echo \"$STANDIN_MAIL_NOISE $i\" >&2; i=$((i+1)); done; fi\n"
               "exit ${STANDIN_MAIL_EXIT:-0}\n");
    QFile::setPermissions(QString::fromStdString(bin + "/xdg-email"),
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    oldPath_ = getenv("PATH");
    // The folder is put in front and the rest of PATH is kept, so the script is found first and
    // other tools remain available.
    setenv("PATH", (bin + ":" + oldPath_).c_str(), 1);
    setenv("XDG_RUNTIME_DIR", runtime_.path().toUtf8().constData(), 1);
  }
  ~MailProgramTest() override {
    setenv("PATH", oldPath_.c_str(), 1);
    unsetenv("XDG_RUNTIME_DIR");
    unsetenv("STANDIN_MAIL_EXIT");
    unsetenv("STANDIN_MAIL_NOISE");
  }

  // Sends the site and waits for the answer. No value means the callback never came, an empty text
  // means success, and other text is the message for the user. The document and the result are
  // local, so the wait must end before they go.
  std::optional<std::string> Mail() {
    std::optional<std::string> result;
    SiteDocument document;
    MailSite(document, kFtpMail, [&](const std::string& error) { result = error; });
    EXPECT_TRUE(testing_support::RunLoopUntil([&] { return result.has_value(); }));
    return result;
  }

  // The script writes one argument per line, so an argument that contains line ends comes back as
  // several entries.
  std::vector<std::string> RecordedArguments() {
    std::istringstream lines(ReadWhole(record_));
    std::vector<std::string> arguments;
    for (std::string line; std::getline(lines, line);) arguments.push_back(line);
    return arguments;
  }

  QTemporaryDir tools_;
  QTemporaryDir runtime_;
  std::string record_;
  std::string oldPath_;
};

TEST_F(MailProgramTest, HandsTheSiteToTheMailProgramAndKeepsTheAttachmentForIt) {
  ASSERT_EQ(Mail(), std::string());
  const auto arguments = RecordedArguments();
  // Six arguments become eight lines, because the body takes up entries 3 to 5: the address and
  // two empty lines. That is why --attach is found at index 6.
  ASSERT_EQ(arguments.size(), 8u);  // the body ends in two line ends: two more lines
  EXPECT_EQ(arguments[0], "--subject");
  EXPECT_EQ(arguments[1], "Demo site");
  EXPECT_EQ(arguments[2], "--body");
  EXPECT_EQ(arguments[3], "ftp://127.0.0.1:2121/pub");
  EXPECT_EQ(arguments[6], "--attach");
  const std::string attachment = arguments[7];
  // Nine is the length of "/Site.FTP", so the attachment must have exactly that name inside its
  // folder.
  EXPECT_EQ(attachment.substr(attachment.size() - 9), "/Site.FTP");
  EXPECT_TRUE(QFile::exists(QString::fromStdString(attachment))) << "the mail program reads it later";

  // Sweeping is meant for folders left by other runs and must spare this one. RemoveMailFolders is
  // what deletes the attachment of the current run.
  SweepStaleMailFolders();
  EXPECT_TRUE(QFile::exists(QString::fromStdString(attachment))) << "this run's folder is not stale";
  RemoveMailFolders();
  EXPECT_FALSE(QFile::exists(QString::fromStdString(attachment)));
}

TEST_F(MailProgramTest, AFailureOfTheMailProgramIsToldInWords) {
  setenv("STANDIN_MAIL_EXIT", "3", 1);
  const auto result = Mail();
  ASSERT_TRUE(result.has_value());
  EXPECT_FALSE(result->empty());
  RemoveMailFolders();
}

// The tool's own output is many lines for a console; the user gets one sentence.
TEST_F(MailProgramTest, ToolOutputBecomesOneSentence) {
  // Stays set for all cases, so even the two fixed sentences must come out without any of the
  // noise in them.
  setenv("STANDIN_MAIL_NOISE", "xdg-mime: no method available", 1);
  // Exit codes 3 and 2 have sentences of their own. Code 4 adds what the tool said, but only the
  // first of the 35 lines, which is the one ending in 0.
  const struct {
    const char* exit;
    std::string said;
  } cases[] = {
      {"3", "No mail program is set up on this computer."},
      {"2", "The attachment could not be found."},
      {"4", "The mail program could not take the message (xdg-mime: no method available 0)."},
  };
  for (const auto& c : cases) {
    setenv("STANDIN_MAIL_EXIT", c.exit, 1);
    EXPECT_EQ(Mail(), c.said) << c.exit;
  }
  RemoveMailFolders();
}

}  // namespace
