// The transfer notice between windows of the suite: what a receiver accepts from the
// message it is sent, and a notice that travels to another window's endpoint and ends up
// in its transfer history.

#include "framework/history/TransferNoticeMessage.h"

#include "framework/history/TransferReceiver.h"
#include "framework/messages/WindowMessages.h"
#include "framework/notify/CompletionNotifier.h"
#include "framework/settings/SettingsKey.h"
#include "platform/ipc/MessageEndpoint.h"
#include "tests/fixtures/RealFtpServers.h"
#include "tests/support/FileBytes.h"
#include "tests/support/LoopHelpers.h"
#include "tests/unit/framework/TempSettings.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <functional>

namespace {

// A notice that cannot be encoded leaves the payload empty, while the message still carries its
// name.
platform::IpcMessage NoticeMessage(const TransferNotice& notice) {
  const auto bytes = EncodeTransferNotice(notice);
  platform::IpcMessage message;
  message.name = kTransferNotifyMessage;
  if (bytes) message.payload.assign(reinterpret_cast<const char*>(bytes->data()), bytes->size());
  return message;
}

TransferNotice Notice(const std::string& path, TransferNotice::Kind kind = TransferNotice::Kind::Finished) {
  TransferNotice notice;
  notice.kind = kind;
  notice.path = path;
  return notice;
}

TEST(TransferNoticeAcceptance, OnlyANoticeAboutARealFileIsActedOn) {
  test_servers::TemporaryFolder folder;
  const std::string file = folder.Path() + "/arrived.zip";
  WriteWhole(file, "zip");
  const std::string link = folder.Path() + "/link.zip";
  ASSERT_EQ(symlink(file.c_str(), link.c_str()), 0);
  const std::string gone = folder.Path() + "/gone.zip";
  using Kind = TransferNotice::Kind;
  struct Case {
    const char* name;
    std::function<platform::IpcMessage()> message;
    bool accepted;
  };
  // A finished notice needs an existing regular file, whereas a failed one may name a file that is
  // gone. A folder is refused for both kinds, and a link is refused even though its target is a
  // real file.
  const Case cases[] = {
      {"finished_file", [&] { return NoticeMessage(Notice(file)); }, true},
      {"failed_file_that_is_gone", [&] { return NoticeMessage(Notice(gone, Kind::Failed)); }, true},
      {"finished_file_that_is_gone", [&] { return NoticeMessage(Notice(gone)); }, false},
      {"folder", [&] { return NoticeMessage(Notice(folder.Path())); }, false},
      {"failed_folder", [&] { return NoticeMessage(Notice(folder.Path(), Kind::Failed)); }, false},
      {"link", [&] { return NoticeMessage(Notice(link)); }, false},
      {"relative_path", [&] { return NoticeMessage(Notice("arrived.zip")); }, false},
      {"unknown_kind",
       [&] {
         auto message = NoticeMessage(Notice(file));
         // The record starts with the kind; 2 is refused as unknown.
         message.payload[0] = 2;
         return message;
       },
       false},
      {"path_without_end",
       [&] {
         auto message = NoticeMessage(Notice(file));
         // The path field takes 260 bytes from offset 4. Filling it with slashes removes the
         // terminating zero, so reading it as a plain string would run on past the field.
         std::memset(message.payload.data() + 4, '/', 260);
         return message;
       },
       false},
      {"short_record",
       [&] {
         auto message = NoticeMessage(Notice(file));
         // Losing a single byte is enough: a record shorter than the full layout is refused as a
         // whole.
         message.payload.pop_back();
         return message;
       },
       false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(AcceptTransferNotice(c.message()).has_value(), c.accepted) << c.name;
  }
}

class NullWindow : public CNotificationWindow {
 public:
  void Restore() override {}
  bool IsForeground() const override { return true; }
  void Flash(bool) override {}
};

class SilentPlayer : public platform::SoundPlayer {
 public:
  void Play(const std::string&, const std::string&) override {}
  void StopAll() override {}
};

// Keeps each entry as it arrives, so the test can check both what was recorded and that nothing
// else was.
class RecordingHistory : public CTransferHistory {
 public:
  void AddEntry(const std::string& path, CheckResult check, bool succeeded) override {
    entries.push_back({path, check, succeeded});
  }
  struct Entry {
    std::string path;
    CheckResult check;
    bool succeeded;
  };
  std::vector<Entry> entries;
};

class NoOpener : public CShellOpener {
 public:
  // Reports success without starting anything, so the receiver carries on as after a real launch
  // while the path is kept for the test.
  bool OpenWithShell(const std::string& path) override {
    opened.push_back(path);
    return true;
  }
  std::vector<std::string> opened;
};

TEST(TransferNoticeExchange, ANoticeReachesTheOtherWindowsHistoryAndNothingElseDoes) {
  TempSettings settings;
  CSettingsKey general(CSettingsKey::Root::CurrentUser, CSettingsKey::kGeneral);
  general.SetDword("DisplayTransferHistory", 1);
  // Automatic opening is switched on, so that an empty opener list later shows the check result
  // held the file back, not the setting.
  general.SetDword("AutoLaunchDownload", 1);
  NullWindow window;
  SilentPlayer player;
  CCompletionNotifier notifier(window, player);
  RecordingHistory history;
  NoOpener opener;
  CTransferReceiver receiver(notifier, opener, history);
  CWindowMessages frame;
  CTransferNoticeListener listener(frame, receiver);
  // The id is the address the notices are sent to, and 0 would mean that the window has no
  // endpoint.
  ASSERT_NE(frame.Id(), 0u);

  test_servers::TemporaryFolder folder;
  const std::string file = folder.Path() + "/setup.exe";
  WriteWhole(file, "MZ");
  TransferNotice flagged = Notice(file);
  // The file exists and the notice is well formed, so it is accepted and recorded; the check
  // result affects only whether the file is opened.
  flagged.checkResult = CheckResult::Found;
  flagged.last = true;
  EXPECT_EQ(SendTransferNotice(frame.Id(), flagged), NoticeSent::Sent);
  platform::IpcMessage hostile = NoticeMessage(Notice(folder.Path()));
  // Sending succeeds even for a notice about a folder, because the contents are judged by the
  // receiving listener and not by the transport.
  EXPECT_TRUE(platform::SendIpcMessage(frame.Id(), hostile));
  // Waits for both results together: the folder raises the refused count to 1 and the file makes
  // the single history entry.
  ASSERT_TRUE(testing_support::RunLoopUntil([&] { return listener.Refused() == 1 && history.entries.size() == 1; }));
  EXPECT_EQ(history.entries[0].path, file);
  EXPECT_EQ(history.entries[0].check, CheckResult::Found);
  EXPECT_TRUE(history.entries[0].succeeded);
  EXPECT_TRUE(opener.opened.empty()) << "a flagged program is never opened";

  // The slash and 259 letters make 260 characters, which fill the path field and leave no room for
  // the terminating zero. The sender reports this itself instead of cutting the path.
  EXPECT_EQ(SendTransferNotice(frame.Id(), Notice("/" + std::string(259, 'p'))), NoticeSent::PathTooLong);
  // Flipping bits of the real id gives a different one with no window behind it, so the notice
  // cannot be delivered.
  EXPECT_EQ(SendTransferNotice(frame.Id() ^ 0x5a5a5a5au, Notice(file)), NoticeSent::NotDelivered);
}

}  // namespace
