// Requests of other programs to fetch files: the switch that names a request, the block
// read as outside input, and a stand-in requester process that hands over three files and
// gets a notice back for each.

#include "ftp/app/mapfile/FileListRetrieve.h"
#include "ftp/app/mapfile/MapFileRequest.h"
#include "ftp/app/transferwindow/RequestedTransfers.h"

#include "ftp/app/log/MainCommLog.h"

#include "framework/settings/SettingsKey.h"
#include "ftp/engine/transfer/TransferSizes.h"
#include "platform/ipc/SharedBlock.h"
#include "tests/fixtures/RealFtpServers.h"
#include "tests/support/FileBytes.h"
#include "tests/support/LoopHelpers.h"
#include "tests/unit/framework/TempSettings.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>

namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using namespace mapfile;

// The word is parsed without its leading dash, and its prefix is case sensitive. Each number must
// fit 32 bits: 4294967295 is taken, while 4294967296 is refused rather than wrapped to 0.
TEST(MapFileSwitch, TakesOnlyTwoWholeDecimals) {
  struct Case {
    const char* word;
    std::optional<SwitchNumbers> expected;
  };
  const Case cases[] = {
      {"MapFile:12:34", SwitchNumbers{12, 34}},
      {"MapFile:0:4294967295", SwitchNumbers{0, 4294967295u}},
      {"MapFile:12", std::nullopt},
      {"MapFile:12:", std::nullopt},
      {"MapFile::34", std::nullopt},
      {"MapFile:+12:34", std::nullopt},
      {"MapFile:-12:34", std::nullopt},
      {"MapFile: 12:34", std::nullopt},
      {"MapFile:12:34x", std::nullopt},
      {"MapFile:12:3:4", std::nullopt},
      {"MapFile:4294967296:1", std::nullopt},
      {"Mapfile:12:34", std::nullopt},
      {"Other:12:34", std::nullopt},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ParseMapFileSwitch(c.word), c.expected) << c.word;
  }
  // The numbers appear in the block's name in the order of the switch, which is how a word on the
  // command line leads to the shared block.
  EXPECT_EQ(MapFileBlockName({12, 34}), "mapfile.12.34");
}

// The three entries cover the kinds of size text: a whole decimal, none at all, and text that is
// no plain number. The last field of each is left empty here; decoding works out the number from
// the text.
Request ThreeFiles() {
  Request request;
  request.requesterWindow = 77;
  request.hostName = "127.0.0.1";
  request.initialFolder = "/pub";
  request.downloadFolder = "/home/me/Downloads";
  request.entries = {{"a.bin", "5000", {}}, {"docs/b.txt", "", {}}, {"c.zip", "12 KB", {}}};
  return request;
}

TEST(MapFileBlock, ReadsTheLayoutBothSidesKeep) {
  std::string error;
  const std::vector<uint8_t> bytes = EncodeRequest(ThreeFiles());
  // The block is a fixed header followed by entries of equal size, with no padding between or
  // after them. The raw offsets that the tests below overwrite depend on this.
  ASSERT_EQ(bytes.size(), kHeaderSize + 3 * kEntrySize);
  const std::optional<Request> request = DecodeRequest(bytes, error);
  ASSERT_TRUE(request) << error;
  EXPECT_EQ(request->requesterWindow, 77u);
  EXPECT_TRUE(request->IsFileList());
  EXPECT_EQ(request->hostName, "127.0.0.1");
  EXPECT_EQ(request->initialFolder, "/pub");
  ASSERT_EQ(request->entries.size(), 3u);
  EXPECT_EQ(request->entries[0].size, 5000);
  EXPECT_EQ(request->entries[1].size, std::nullopt);
  EXPECT_EQ(request->entries[2].sizeText, "12 KB");
  EXPECT_EQ(request->entries[2].size, std::nullopt) << "only a whole decimal is a size";
}

TEST(MapFileBlock, RefusesABlockThatDoesNotHoldWhatItClaims) {
  struct Case {
    const char* name;
    std::function<void(std::vector<uint8_t>&)> spoil;
    const char* reason;
  };
  // Each case overwrites one field at its raw offset. The count starts at byte 1824, so writing 4
  // there claims one file more than the three encoded. Filling all 260 bytes of the host from 1040
  // leaves no terminating zero inside the field. Writing 'h' at 1560 turns "/home/me/Downloads"
  // into "hhome/me/Downloads", which is no longer absolute.
  const Case cases[] = {
      {"count_past_the_end", [](auto& b) { b[1824] = 4; }, "more files than its block holds"},
      {"huge_count", [](auto& b) { std::memset(&b[1824], 0xFF, 4); }, "at most 10000 are taken"},
      {"host_without_end", [](auto& b) { std::memset(&b[1040], 'h', 260); }, "does not end inside"},
      {"address_without_end", [](auto& b) { std::memset(&b[16], 'a', 1024); }, "does not end inside"},
      {"name_without_end", [](auto& b) { std::memset(&b[kHeaderSize + kEntrySize], 'n', 260); },
       "has no name"},
      {"size_without_end", [](auto& b) { std::memset(&b[kHeaderSize + 260], '9', 50); }, "has no name"},
      {"empty_name", [](auto& b) { b[kHeaderSize] = 0; }, "has no name"},
      {"relative_download_folder", [](auto& b) { b[1560] = 'h'; }, "not an absolute path"},
      {"no_host", [](auto& b) { b[1040] = 0; }, "no host"},
      {"too_small", [](auto& b) { b.resize(kHeaderSize - 1); }, "too small"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Every case spoils a fresh encoding, so a refusal comes from that one change and not from an
    // earlier case.
    std::vector<uint8_t> bytes = EncodeRequest(ThreeFiles());
    c.spoil(bytes);
    std::string error;
    EXPECT_FALSE(DecodeRequest(bytes, error));
    // The reason is compared too; otherwise a block refused by some other check would pass for the
    // one under test.
    EXPECT_THAT(error, HasSubstr(c.reason));
  }
}

TEST(MapFileBlock, LocalNamesGoThroughTheSanitizerAndKeepTheListedSize) {
  std::string error;
  Request request = DecodeRequest(EncodeRequest(ThreeFiles()), error).value();
  // The name is changed after decoding, so what happens to it here is the work of
  // PlanFileListRetrieve alone. The remote name stays as asked for, while the local one keeps only
  // its last part, "passwd", inside the download folder.
  request.entries[1].name = "../../etc/passwd";
  std::optional<FileListRetrieve> plan = PlanFileListRetrieve(request, SiteSettings{}, error);
  ASSERT_TRUE(plan) << error;
  EXPECT_TRUE(plan->site.anonymous);
  EXPECT_EQ(plan->site.hostName, "127.0.0.1");
  EXPECT_EQ(plan->site.initialFolder, "/pub");
  EXPECT_EQ(plan->remoteNames.Get(1)->name, "../../etc/passwd") << "the server's name is the requester's";
  EXPECT_EQ(plan->localNames.Get(0)->name, "/home/me/Downloads/a.bin");
  EXPECT_EQ(plan->localNames.Get(1)->name, "/home/me/Downloads/passwd");
  EXPECT_EQ(transfer::ListedSize(plan->localNames.Get(0)->attached), 5000);
  EXPECT_EQ(transfer::ListedSize(plan->localNames.Get(1)->attached), std::nullopt);

  // None of these leaves a usable local file name. One such entry refuses the whole plan, although
  // the other two entries are still good.
  for (const char* unsafe : {"..", "sub/.", "\x01\x02"}) {
    request.entries[1].name = unsafe;
    EXPECT_FALSE(PlanFileListRetrieve(request, SiteSettings{}, error)) << unsafe;
  }
}

// Runs `body` in a child process: a crash there fails the test instead of ending the run.
// The child's answer is its exit code, 0 for yes.
bool InChild(const std::function<bool()>& body, const std::function<void()>& meanwhile = {}) {
  // The child works on a copy of this process's memory, so variables that `body` changes keep
  // their old values in the parent. Only the exit code comes back. `_exit` ends the child without
  // running the exit handlers or flushing the stream buffers it inherited from the test program.
  const pid_t child = fork();
  if (child == 0) _exit(body() ? 0 : 1);
  int status = 0;
  // With WNOHANG, waitpid returns 0 as long as the child runs, so `meanwhile` is called in the
  // parent over and over, at the same time as `body` in the child.
  if (meanwhile) {
    while (waitpid(child, &status, WNOHANG) == 0) meanwhile();
  } else {
    waitpid(child, &status, 0);
  }
  // A child killed by a signal did not exit normally, so a crash gives false just as a nonzero
  // exit code does.
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// A request block of `entries` files whose header claims `claimed`, made as large as the
// claim says (sparse: nothing is written past the real entries).
struct RequestBlock {
  RequestBlock(uint32_t number, size_t entries, uint64_t claimed) : numbers{static_cast<uint32_t>(getpid()), number} {
    Request request = ThreeFiles();
    // The first three entries stay as they are and any further ones become copies of "f.bin"; with
    // `entries` at 3 nothing changes.
    request.entries.resize(entries, FileEntry{"f.bin", "1", {}});
    bytes = EncodeRequest(request);
    // Overwrites the count with the claim, lowest byte first: 10001 is 0x2711 and becomes 11 27 00
    // 00.
    for (size_t i = 0; i < 4; ++i) bytes[1824 + i] = static_cast<uint8_t>(claimed >> (8 * i));
    name = platform::SharedObjectName(MapFileBlockName(numbers));
    // O_EXCL makes this fail if the name already exists, so a leftover block is never reused; `fd`
    // is then -1 and `sized` stays false.
    fd = shm_open(name.c_str(), O_RDWR | O_CREAT | O_EXCL, 0600);
    // The size follows the claim and not the real entries, so a reader cannot refuse the block for
    // being too short. The steps stop at the first failure, and `sized` is true only if all of
    // them worked.
    sized = fd >= 0 && ftruncate(fd, static_cast<off_t>(kHeaderSize + claimed * kEntrySize)) == 0 &&
            pwrite(fd, bytes.data(), bytes.size(), 0) == static_cast<ssize_t>(bytes.size());
  }
  ~RequestBlock() {
    if (fd >= 0) close(fd);
    shm_unlink(name.c_str());
  }
  SwitchNumbers numbers;
  std::vector<uint8_t> bytes;
  std::string name;
  int fd = -1;
  bool sized = false;
};

TEST(MapFileClaim, HostileCountsAreRefusedBeforeTheEntriesAreRead) {
  uint32_t number = 500;
  // One file over the limit, a count far over it, and the largest value the four bytes can hold.
  for (const uint64_t claimed : {uint64_t{kMaxEntries} + 1, uint64_t{10'000'000}, uint64_t{0xFFFFFFFF}}) {
    SCOPED_TRACE(claimed);
    RequestBlock block(++number, 3, claimed);
    // Some systems refuse a sparse block this large; the header alone must do then.
    if (!block.sized) {
      ASSERT_EQ(ftruncate(block.fd, static_cast<off_t>(block.bytes.size())), 0);
    }
    // Opening happens in a child because a reader that trusted the count could crash on so large a
    // block. The error text is checked inside the child, since the string filled there does not
    // reach the parent.
    EXPECT_TRUE(InChild([&] {
      std::string error;
      return CMapFileClaim::Open(block.numbers, error) == nullptr &&
             error.find("at most 10000 are taken") != std::string::npos;
    }));
  }
  // The other side of the boundary: exactly kMaxEntries, with every entry really written, is
  // accepted.
  RequestBlock largest(++number, kMaxEntries, kMaxEntries);
  ASSERT_TRUE(largest.sized);
  std::string error;
  const auto claim = CMapFileClaim::Open(largest.numbers, error);
  ASSERT_TRUE(claim) << error;
  EXPECT_EQ(claim->Get().entries.size(), kMaxEntries);
}

TEST(MapFileClaim, ABlockCutShortWhileItIsReadIsRefusedWithoutACrash) {
  RequestBlock block(600, kMaxEntries, kMaxEntries);
  ASSERT_TRUE(block.sized);
  const off_t full = static_cast<off_t>(block.bytes.size());
  bool cut = false;
  // Touching a mapped page that lies past the end of a shortened object raises SIGBUS, which would
  // kill the reader. The reading therefore runs in the child while the parent keeps changing the
  // block's length.
  const bool childCameThrough = InChild(
      [&] {
        for (int i = 0; i < 300; ++i) {
          std::string error;
          const auto claim = CMapFileClaim::Open(block.numbers, error);
          // Just two results are allowed in each round: a claim with all its entries, or a refusal
          // that gives a reason. A partly read list or a silent refusal ends the child with "no".
          if (claim ? claim->Get().entries.size() != kMaxEntries : error.empty()) return false;
        }
        return true;
      },
      [&] {
        // The requester cuts its block short and writes it again, over and over.
        cut = !cut;
        // The first pass cuts, the next restores. Growing the block again brings its lost part
        // back as zeros, so the bytes must be written anew before a full read can succeed.
        if (cut) {
          (void)!ftruncate(block.fd, full / 3);
        } else {
          (void)!ftruncate(block.fd, full);
          (void)!pwrite(block.fd, block.bytes.data(), block.bytes.size(), 0);
        }
      });
  EXPECT_TRUE(childCameThrough);
}

// Joins the log lines of every open window; they are shown only when the wait for the notices
// fails.
std::string WindowLog(const CTransferWindowList& windows) {
  std::string text;
  for (const auto& window : windows.Windows()) {
    const framework::CTextLines& lines = window->Log().Lines();
    for (size_t i = 0; i < lines.LineCount(); ++i) text += lines.LineText(i) + "\n";
  }
  return text;
}

class MapFileExchange : public ::testing::Test {
 protected:
  // Members are constructed before this body runs, so the value is written into the temporary
  // settings.
  MapFileExchange() {
    CSettingsKey(CSettingsKey::Root::CurrentUser, CSettingsKey::kGeneral).SetDword("ScanFiles", 0);
  }
  SiteSettings Fresh(uint16_t port) const {
    SiteSettings fresh;
    // The requester names a host only; the test's server does not listen on port 21.
    fresh.port = port;
    fresh.passiveMode = true;
    return fresh;
  }

  TempSettings settings_;
  test_servers::TemporaryFolder downloads_;
};

TEST_F(MapFileExchange, ARequesterGetsItsFilesAndANoticeForEach) {
  test_servers::PyftpdlibServer server;
  if (!server.Start()) GTEST_SKIP() << server.Error();
  ASSERT_EQ(mkdir((server.Root() + "/pub").c_str(), 0755), 0);
  const std::string a(5000, 'a'), b = "second file\r\n", c(70'000, 'c');
  WriteWhole(server.Root() + "/pub/a.bin", a);
  WriteWhole(server.Root() + "/pub/b.txt", b);
  WriteWhole(server.Root() + "/pub/c.dat", c);

  test_servers::ServerProcess requester;
  // The sizes given for a.bin and c.dat match the files written above, and b.txt is sent without
  // one, so both kinds of entry are fetched.
  ASSERT_TRUE(requester.Launch({VELMORA_BINARY_DIR "/tests/standins/standin-mapfile-requester",
                                "127.0.0.1", "/pub", downloads_.Path(), "3", "a.bin=5000", "b.txt",
                                "c.dat=70000"}));
  const std::optional<std::string> switchWord = requester.ReadLine(10'000);
  ASSERT_TRUE(switchWord);
  ASSERT_EQ(switchWord->rfind("-MapFile:", 0), 0u) << *switchWord;
  // Drops the leading dash, which ParseMapFileSwitch does not accept.
  const std::optional<SwitchNumbers> numbers = ParseMapFileSwitch(switchWord->substr(1));
  ASSERT_TRUE(numbers);

  CTransferWindowList windows(TransferWindowServices{});
  bool quit = false;
  windows.SetLastClosed([&] { quit = true; });
  std::string error;
  std::unique_ptr<CMapFileClaim> claim = StartRequestedFiles(windows, *numbers, Fresh(server.Port()), error);
  ASSERT_TRUE(claim) << error;
  EXPECT_EQ(windows.Count(), 1u);

  std::vector<std::string> lines;
  // The requester's output does not wake this loop, so the condition reads it itself. The short
  // timeout lets the loop get back to the transfers, and the lines add up from one call to the
  // next.
  ASSERT_TRUE(testing_support::RunLoopUntil([&] {
    while (auto line = requester.ReadLine(5)) lines.push_back(*line);
    return lines.size() == 3;
  })) << ::testing::PrintToString(lines) << WindowLog(windows);
  const std::string folder = downloads_.Path();
  // The notices come in the order of the request, and only the third is marked as the last.
  EXPECT_THAT(lines, ElementsAre("notice " + folder + "/a.bin last=0 check=0 inuse=1",
                                 "notice " + folder + "/b.txt last=0 check=0 inuse=1",
                                 "notice " + folder + "/c.dat last=1 check=0 inuse=1"));
  EXPECT_EQ(ReadWhole(folder + "/a.bin"), a);
  EXPECT_EQ(ReadWhole(folder + "/b.txt"), b);
  EXPECT_EQ(ReadWhole(folder + "/c.dat"), c);
  EXPECT_TRUE(testing_support::RunLoopUntil([&] { return quit; }))
      << "a program started for the request ends with its last window";
}

TEST_F(MapFileExchange, AHostileBlockIsRefusedAndStartsNothing) {
  struct Case {
    const char* name;
    std::function<void(std::vector<uint8_t>&)> spoil;
  };
  const Case cases[] = {
      {"count_past_the_end", [](auto& b) { b[1824] = 9; }},
      {"host_without_end", [](auto& b) { std::memset(&b[1040], 'h', 260); }},
  };
  uint32_t number = 100;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Request request = ThreeFiles();
    request.downloadFolder = downloads_.Path();
    std::vector<uint8_t> bytes = EncodeRequest(request);
    c.spoil(bytes);
    // This process plays the requester: its own process id and a rising number give each case a
    // block name of its own.
    const SwitchNumbers numbers{static_cast<uint32_t>(getpid()), ++number};
    auto block = platform::SharedBlock::Create(MapFileBlockName(numbers), bytes.size());
    ASSERT_TRUE(block);
    std::memcpy(block->Data(), bytes.data(), bytes.size());
    CTransferWindowList windows(TransferWindowServices{});
    std::string error;
    EXPECT_FALSE(StartRequestedFiles(windows, numbers, Fresh(21), error));
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(windows.Count(), 0u);
    // The in-use byte must still be 0 after the refusal, since the requester shares this memory
    // and would see the change.
    EXPECT_EQ(block->Data()[kInUseOffset], 0) << "a refused block is not taken";
  }
  std::string error;
  CTransferWindowList windows(TransferWindowServices{});
  // No block was created under number 999, so the name leads nowhere and the error says so.
  EXPECT_FALSE(StartRequestedFiles(windows, {static_cast<uint32_t>(getpid()), 999}, Fresh(21), error));
  EXPECT_THAT(error, HasSubstr("no request block"));
}

}  // namespace
