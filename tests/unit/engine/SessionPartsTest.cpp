/*
 * Tests small parts of the session that need no server: log texts, the check on outgoing commands,
 * the PWD and SYST reply parsers, the name list and the login dialog's model. Most are called
 * directly with fixed input and judged by what they return. Where the effect is a log entry, a
 * recording sink is attached to the engine first and read afterwards. The tests share no state.
 */
#include "ftp/engine/session/FtpEngine.h"
#include "ftp/engine/session/LogSink.h"
#include "ftp/engine/session/NameList.h"
#include "ftp/engine/session/commands/PwdCommand.h"
#include "ftp/engine/session/login/LoginDialogModel.h"
#include "ftp/engine/session/login/SystCommand.h"
#include "tests/fixtures/EngineDoubles.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

using ::testing::ElementsAre;

// `%s` and numbered places both work, and the numbers pick the argument, not the order in the
// text. A missing argument becomes empty text, which leaves two blanks in a row, and `%%` gives
// one percent sign. Longer results are cut to 100 characters.
TEST(LogText, Placeholders) {
  EXPECT_EQ(FormatLogText("Attempting logon retry %s", {"2"}), "Attempting logon retry 2");
  EXPECT_EQ(FormatLogText("Connecting to %1, port: %2", {"10.0.0.5", "1025"}), "Connecting to 10.0.0.5, port: 1025");
  EXPECT_EQ(FormatLogText("%2 before %1", {"a", "b"}), "b before a");
  EXPECT_EQ(FormatLogText("100%% sure, %s missing", {}), "100% sure,  missing");
  EXPECT_EQ(FormatLogText("%s", {std::string(300, 'x')}).size(), 100u) << "the line area holds 100";
}

TEST(LogText, ReplyLinesSplitIntoCodeAndMessage) {
  struct Case {
    const char* name;
    std::string line;
    std::vector<std::pair<LogCategory, std::string>> writes;
  };
  // The code is written as three digits and a blank, even where the reply has a hyphen or nothing
  // there. The rest, line end included, is the message.
  const Case cases[] = {
      {"01-final", "250 done\r\n", {{LogCategory::Code, "250 "}, {LogCategory::Message, "done\r\n"}}},
      {"02-continuation-hyphen-shown-as-blank", "230-Welcome\r\n",
       {{LogCategory::Code, "230 "}, {LogCategory::Message, "Welcome\r\n"}}},
      {"03-bare-code", "221\r\n", {{LogCategory::Code, "221 "}, {LogCategory::Message, "\r\n"}}},
  };
  for (const Case& c : cases) {
    CFtpEngine engine;
    test_doubles::RecordingLogSink log;
    engine.SetLogSink(&log);
    engine.LogReply(c.line);
    std::vector<std::pair<LogCategory, std::string>> writes;
    for (const auto& entry : log.Entries()) writes.emplace_back(entry.category, entry.text);
    EXPECT_EQ(writes, c.writes) << c.name;
  }
  CFtpEngine engine;
  test_doubles::RecordingLogSink log;
  engine.SetLogSink(&log);
  // An error reply is not split: the whole line goes out as one entry, code included.
  engine.LogReplyError("550 no\r\n");
  ASSERT_EQ(log.Entries().size(), 1u);
  EXPECT_EQ(log.Entries()[0].category, LogCategory::Error);
  EXPECT_EQ(log.Entries()[0].text, "550 no\r\n");
}

TEST(LogText, CategoryNames) {
  EXPECT_EQ(LogCategorySettingName(LogCategory::Client), "Client");
  EXPECT_EQ(LogCategoryLabel(LogCategory::Error), "Server Error Message");
  EXPECT_EQ(LogCategoryLabel(LogCategory::Code), "Server Code");
  // Fixes the number itself, so moving Client to another place in the enum fails here.
  EXPECT_EQ(static_cast<int>(LogCategory::Client), 4);
}

TEST(SendCommand, WithoutAControlConnectionNothingIsSent) {
  CFtpEngine engine;
  EXPECT_FALSE(engine.SendCommand("PWD\r\n", true, true));
}

// One CR LF at the very end is accepted, and so is none. A CR, LF or NUL before that is refused:
// "CWD a\r\nDELE b\r\n" would otherwise reach the server as two commands. Each of the five
// refusals writes one error line.
TEST(SendCommand, OnlyAClosingLineEndIsAllowed) {
  CFtpEngine engine;
  test_doubles::RecordingLogSink log;
  engine.SetLogSink(&log);
  EXPECT_TRUE(engine.CheckSendable("PWD\r\n"));
  EXPECT_TRUE(engine.CheckSendable("\r\n"));
  EXPECT_TRUE(engine.CheckSendable("CWD /a b"));
  EXPECT_TRUE(log.Entries().empty());
  for (const std::string& bad : {std::string("CWD a\r\nDELE b\r\n"), std::string("CWD a\nb"), std::string("CWD a\rb"),
                                 std::string("CWD a\0b", 7), std::string("\n\r\n")}) {
    EXPECT_FALSE(engine.CheckSendable(bad));
  }
  EXPECT_EQ(log.LinesIn(LogCategory::Error).size(), 5u);
}

TEST(PwdReply, TheFolderBetweenTheQuotes) {
  struct Case {
    const char* name;
    const char* line;
    std::optional<std::string> folder;
  };
  // Inside the quotes a doubled quote stands for one, so in case 03 the first two of the last
  // three quotes belong to the name and the third closes it. An empty name (case 06) is a result
  // of its own, different from no value, which means the quotes are missing or not closed.
  const Case cases[] = {
      {"01-plain", "257 \"/pub\" is the current directory\r\n", "/pub"},
      {"02-blank-in-name", "257 \"/my files\"\r\n", "/my files"},
      {"03-doubled-quote", "257 \"/say \"\"hi\"\"\" is current\r\n", "/say \"hi\""},
      {"04-no-closing-quote", "257 \"/broken\r\n", std::nullopt},
      {"05-no-quotes", "257 /pub\r\n", std::nullopt},
      {"06-empty", "257 \"\" odd\r\n", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(CPwdCommand::FolderFromReply(c.line), c.folder) << c.name;
}

TEST(SystReply, TheWordBeforeTheNextBlankOrTheLineEnd) {
  EXPECT_EQ(CSystCommand::SystemWord("215 UNIX Type: L8\r\n"), "UNIX");
  EXPECT_EQ(CSystCommand::SystemWord("215 Windows_NT version 5.0\r\n"), "Windows_NT");
  // The whole answer of some Windows servers.
  EXPECT_EQ(CSystCommand::SystemWord("215 Windows_NT\r\n"), "Windows_NT");
  EXPECT_EQ(CSystCommand::SystemWord("215 UNIX\n"), "UNIX");
  // With no word after the code the answer is no value, not an empty string.
  EXPECT_EQ(CSystCommand::SystemWord("215 \r\n"), std::nullopt);
  EXPECT_EQ(CSystCommand::SystemWord("215\r\n"), std::nullopt);
}

TEST(NameList, CursorStoreAndCopy) {
  // Three slots, 0 to 2, empty until something is stored. Index 3 is refused, and so is a record
  // of 256 bytes.
  CNameList list(3);
  EXPECT_TRUE(list.Store(0, "a"));
  const uint8_t record[] = {1, 2, 3};
  EXPECT_TRUE(list.Store(2, "c", record));
  EXPECT_FALSE(list.Store(3, "past the end"));
  EXPECT_FALSE(list.Store(1, "too much", std::vector<uint8_t>(256)));
  // Take(false) leaves the cursor where it is, so the next call still returns "a"; Take(true)
  // moves it on to slot 1.
  ASSERT_NE(list.Take(false), nullptr);
  EXPECT_EQ(list.Take(true)->name, "a");
  EXPECT_EQ(list.Take(true), nullptr) << "slot 1 is empty";
  // The cursor cannot be set to an empty slot or past the end, while -1 puts it back on the first
  // slot.
  EXPECT_FALSE(list.SetCursor(1));
  EXPECT_FALSE(list.SetCursor(3));
  EXPECT_TRUE(list.SetCursor(2));
  EXPECT_THAT(list.Take(true)->attached, ElementsAre(1, 2, 3));
  EXPECT_TRUE(list.SetCursor(-1));
  EXPECT_EQ(list.Cursor(), 0u);

  CNameList copy;
  copy.CopyNames(list);
  // The empty slot 1 is carried over as well, so "c" keeps its index 2.
  EXPECT_EQ(copy.Size(), 3u);
  EXPECT_EQ(copy.Get(2)->name, "c");
  EXPECT_TRUE(copy.Get(2)->attached.empty()) << "only names are copied";
  EXPECT_EQ(copy.Get(1), nullptr);

  CNameList grown;
  grown.Append("x");
  grown.Append("y");
  EXPECT_EQ(grown.Size(), 2u);
  grown.Resize(4);
  EXPECT_EQ(grown.Get(3), nullptr);
  // After shrinking to one slot the cursor stands at 1, just past the last one.
  grown.Resize(1);
  EXPECT_EQ(grown.Cursor(), 1u);
}

TEST(LoginDialog, TogglingAnonymousKeepsBothPairs) {
  LoginCredentials start;
  start.host = "ftp.example.org";
  start.userName = "alice";
  start.password = "secret";
  start.anonymousUserName = "anonymous";
  start.anonymousPassword = "me@example.org";
  CLoginDialogModel dialog(start);
  EXPECT_EQ(dialog.Title(), "Login for ftp.example.org.");
  EXPECT_EQ(dialog.UserField(), "alice");
  EXPECT_TRUE(dialog.PasswordMasked());
  EXPECT_TRUE(dialog.RememberEnabled());

  dialog.SetUserField("alicia");
  dialog.SetAnonymous(true);
  EXPECT_EQ(dialog.UserField(), "anonymous");
  EXPECT_EQ(dialog.PasswordField(), "me@example.org");
  EXPECT_FALSE(dialog.PasswordMasked());
  EXPECT_FALSE(dialog.RememberEnabled());

  dialog.SetPasswordField("other@example.org");
  dialog.SetAnonymous(false);
  EXPECT_EQ(dialog.UserField(), "alicia") << "what was typed before the toggle is kept";
  EXPECT_EQ(dialog.PasswordField(), "secret");

  dialog.SetPasswordField("changed");
  const LoginCredentials result = dialog.Result();
  EXPECT_FALSE(result.anonymous);
  EXPECT_EQ(result.userName, "alicia");
  EXPECT_EQ(result.password, "changed");
  EXPECT_EQ(result.anonymousPassword, "other@example.org");
}

}  // namespace
