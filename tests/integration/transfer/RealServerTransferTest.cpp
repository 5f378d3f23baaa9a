// Listings and transfers against real servers, in both modes and both types.

#include "ftp/engine/transfer/TransferRequests.h"
#include "tests/integration/transfer/RealServers.h"
#include "tests/integration/transfer/TransferSession.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <tuple>

namespace transfer_tests {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// The site stores this choice as a bool; the enum makes the parameter table and the test names
// readable, and SetUp translates it.
enum class Mode { Passive, Active };
using MatrixParam = std::tuple<ServerKind, Mode, TransferType>;

class RealServerTransfer : public ::testing::TestWithParam<MatrixParam> {
 protected:
  // The parameter is already available while the fixture is being constructed, so the server kind
  // can be chosen here and not in SetUp.
  RealServerTransfer() : server_(std::get<0>(GetParam())) {}

  void SetUp() override {
    std::string error;
    if (!server_.Start(error)) GTEST_SKIP() << error;
    // Mode and type go into the site before the login, so the session has them from its start and
    // the tests need not repeat them per request.
    session_.owner.site.passiveMode = std::get<1>(GetParam()) == Mode::Passive;
    session_.owner.site.transferType = std::get<2>(GetParam());
    ASSERT_TRUE(session_.Login(server_.Port())) << session_.log.Text();
  }

  bool Ascii() const { return std::get<2>(GetParam()) == TransferType::Ascii; }
  // On pyftpdlib the remote folder is the empty string, which suits joining names ("" + "/" + "a")
  // but cannot be listed, so "/" takes its place. On vsftpd the result is "/pub".
  std::string ListPath() const { return server_.RemoteFolder().empty() ? "/" : server_.RemoteFolder(); }

  // The request's type is left unset, so the type under test reaches the transfer through the
  // site.
  int Retrieve(std::vector<std::string> remote, std::optional<CNameList> local, int32_t cookie) {
    transfer::RetrieveRequest request;
    for (auto& name : remote) request.remoteNames.Append(name);
    request.localNames = std::move(local);
    request.cookie = cookie;
    return transfer::Retrieve(session_.engine, std::move(request));
  }

  // kSiteDefaultType leaves the choice to the site, where SetUp put the type under test; a fixed
  // type here would make the ASCII and binary runs the same.
  int Store(const std::string& localPath, int32_t cookie) {
    return transfer::Store(session_.engine, CNameList::Of({localPath}), ListPath(), false, cookie,
                           transfer::kSiteDefaultType);
  }

  // The server read the Telnet interrupt and synch before ABOR as such: the command reached
  // it clean, not as an unknown one ("500 Unknown command." from vsftpd).
  void ExpectAbortUnderstood() {
    // rfind with position 0 can match at the start of the line alone, so this rejects replies
    // beginning with 50, such as 500 or 502. Other error lines, like the 426 of an aborted
    // transfer, are allowed.
    for (const std::string& line : session_.log.LinesIn(LogCategory::Error)) {
      EXPECT_NE(line.rfind("50", 0), 0u) << session_.log.Text();
    }
  }

  // The session is still usable: a listing of the folder runs to its end.
  void ExpectSessionStillWorks(int32_t cookie) {
    // Emptying the listing first leaves it holding the new command's data alone.
    session_.owner.listing.clear();
    session_.engine.ListFolder(ListPath(), cookie);
    EXPECT_TRUE(session_.Succeeded(cookie)) << session_.log.Text();
  }

  RealServer server_;
  TransferSession session_;
};

// Counting from 10000 gives names of equal length, entry-10000 to entry-11499, so no name is the
// beginning of another. The search includes the CR LF as well, which also proves that the line
// ends arrive whole.
TEST_P(RealServerTransfer, ListsEmptyAndLargeFolders) {
  std::filesystem::create_directory(server_.OnDisk("empty"));
  std::filesystem::create_directory(server_.OnDisk("many"));
  constexpr int kFiles = 1500;
  for (int i = 0; i < kFiles; ++i) WriteFile(server_.OnDisk("many/entry-" + std::to_string(10000 + i)), "x");

  session_.engine.ListFolder(server_.Remote("empty"), 1);
  ASSERT_TRUE(session_.Succeeded(1)) << session_.log.Text();
  EXPECT_EQ(session_.owner.listing, "");
  EXPECT_THAT(session_.owner.listingFlags, ElementsAre(kListingEndEmpty));

  session_.owner.listingFlags.clear();
  session_.engine.ListFolder(server_.Remote("many"), 2);
  ASSERT_TRUE(session_.Succeeded(2)) << session_.log.Text();
  for (int i = 0; i < kFiles; ++i) {
    // An ASSERT stops at the first missing name; an EXPECT could report up to 1500 of them.
    ASSERT_NE(session_.owner.listing.find("entry-" + std::to_string(10000 + i) + "\r\n"), std::string::npos) << i;
  }
  const auto& flags = session_.owner.listingFlags;
  // The size is checked first because front() and back() need elements and because data and end
  // are reported separately. With exactly two flags the loop below has nothing to check; with four
  // it looks at indexes 1 and 2.
  ASSERT_GE(flags.size(), 2u);
  EXPECT_EQ(flags.front(), kListingFirstChunk);
  EXPECT_EQ(flags.back(), kListingEndAfterData);
  for (size_t i = 1; i + 1 < flags.size(); ++i) EXPECT_EQ(flags[i], kListingFurtherChunk);
}

// two.txt exists locally but not on the server. Its refusal must neither stop the command, which
// goes on to three.txt, nor touch the local copy, and the `last` mark must fall on the file that
// was really last to arrive.
TEST_P(RealServerTransfer, RetrievesThreeFilesAndSkipsTheRefusedOne) {
  WriteFile(server_.OnDisk("one.txt"), "first\n");
  WriteFile(server_.OnDisk("three.txt"), "third\n");
  WriteFile(session_.LocalPath("two.txt"), "keep me");

  Retrieve({server_.Remote("one.txt"), server_.Remote("two.txt"), server_.Remote("three.txt")}, std::nullopt, 3);
  ASSERT_TRUE(session_.Succeeded(3)) << session_.log.Text();

  ASSERT_EQ(session_.owner.filesDone.size(), 2u);
  EXPECT_EQ(session_.owner.filesDone[0].localName, session_.LocalPath("one.txt"));
  EXPECT_FALSE(session_.owner.filesDone[0].last);
  EXPECT_EQ(session_.owner.filesDone[1].localName, session_.LocalPath("three.txt"));
  EXPECT_TRUE(session_.owner.filesDone[1].last);
  EXPECT_EQ(ReadFile(session_.LocalPath("one.txt")), "first\n");
  EXPECT_EQ(ReadFile(session_.LocalPath("three.txt")), "third\n");
  EXPECT_EQ(ReadFile(session_.LocalPath("two.txt")), "keep me");
  EXPECT_THAT(session_.LocalNames(), ElementsAre("one.txt", "three.txt", "two.txt"));
  int refusals = 0;
  // Adds 1 for each error line that starts with 550, so the total is the number of refused files.
  for (const auto& line : session_.log.LinesIn(LogCategory::Error)) refusals += line.rfind("550", 0) == 0;
  EXPECT_EQ(refusals, 1) << session_.log.Text();
}

TEST_P(RealServerTransfer, ZeroLengthFilesGoBothWays) {
  WriteFile(session_.LocalPath("empty-up"), "");
  Store(session_.LocalPath("empty-up"), 4);
  ASSERT_TRUE(session_.Succeeded(4)) << session_.log.Text();
  ASSERT_TRUE(std::filesystem::exists(server_.OnDisk("empty-up")));
  EXPECT_EQ(std::filesystem::file_size(server_.OnDisk("empty-up")), 0u);

  WriteFile(server_.OnDisk("empty-down"), "");
  Retrieve({server_.Remote("empty-down")}, std::nullopt, 5);
  ASSERT_TRUE(session_.Succeeded(5)) << session_.log.Text();
  ASSERT_TRUE(std::filesystem::exists(session_.LocalPath("empty-down")));
  EXPECT_EQ(std::filesystem::file_size(session_.LocalPath("empty-down")), 0u);
  EXPECT_EQ(session_.owner.filesDone.size(), 2u);
}

TEST_P(RealServerTransfer, StoreAndRetrieveKeepTheContent) {
  std::string content;
  if (Ascii()) {
    // Text lines end in a bare LF, the local form, and grow until 3 MiB is reached. The binary
    // content has 17 bytes more than 3 MiB so that it does not end on a round block boundary.
    for (int i = 0; content.size() < 3 * 1024 * 1024; ++i) content += "line " + std::to_string(i) + "\n";
  } else {
    content = MixedBytes(3 * 1024 * 1024 + 17);
  }
  WriteFile(session_.LocalPath("up.dat"), content);
  Store(session_.LocalPath("up.dat"), 6);
  ASSERT_TRUE(session_.Succeeded(6)) << session_.log.Text();
  const std::string onServer = ReadFile(server_.OnDisk("up.dat"));
  if (!Ascii() || server_.Kind() == ServerKind::Pyftpdlib) {
    // Comparing inside EXPECT_TRUE keeps a failure from printing megabytes of content, which
    // EXPECT_EQ would do.
    EXPECT_TRUE(onServer == content) << "the server's copy differs";
  } else {
    // vsftpd stores ASCII uploads as they came over the wire: with CR LF.
    EXPECT_EQ(onServer.size(), content.size() + std::count(content.begin(), content.end(), '\n'));
  }
  ASSERT_FALSE(session_.owner.progress.empty());
  // The expected size is that of the local file, even in ASCII, where the server may receive an
  // extra CR for each line.
  EXPECT_EQ(session_.owner.progress.back().expectedSize, static_cast<int64_t>(content.size()));

  session_.owner.progress.clear();
  WriteFile(server_.OnDisk("down.dat"), content);
  Retrieve({server_.Remote("down.dat")}, std::nullopt, 7);
  ASSERT_TRUE(session_.Succeeded(7)) << session_.log.Text();
  EXPECT_TRUE(ReadFile(session_.LocalPath("down.dat")) == content) << "the retrieved copy differs";
  ASSERT_FALSE(session_.owner.progress.empty());
  for (size_t i = 1; i < session_.owner.progress.size(); ++i) {
    EXPECT_GE(session_.owner.progress[i].bytesSoFar, session_.owner.progress[i - 1].bytesSoFar);
  }
  // At least and not exactly, because an ASCII transfer can carry more bytes over the wire than
  // the finished file holds.
  EXPECT_GE(session_.owner.progress.back().bytesSoFar, static_cast<int64_t>(content.size()));
}

// Sizes around the block and buffer sizes, and line ends where a block may end: every
// byte arrives once, both ways.
TEST_P(RealServerTransfer, EdgeSizesArriveByteForByte) {
  struct EdgeCase {
    const char* name;
    std::string content;
    bool sendable;  // ASCII: pyftpdlib drops a CR that ends an upload, so such a file only comes down
  };
  std::vector<EdgeCase> cases;
  if (Ascii()) {
    cases = {
        {"empty", "", true},
        {"one_line_end", "\n", true},
        {"line_end_at_64k", std::string(65535, 'x') + "\ny\n", true},
        {"line_end_after_64k", std::string(65536, 'x') + "\n", true},
        {"line_end_at_256k", std::string(262143, 'x') + "\n" + std::string(70000, 'z'), true},
        {"lone_cr_at_end", std::string(65535, 'x') + "\r", false},
        {"lone_cr_inside", "a\rb\n", true},
    };
  } else {
    // One byte below, exactly at and one byte above 65536 and 262144, besides the empty file and a
    // single byte.
    for (size_t size : {0, 1, 65535, 65536, 65537, 262143, 262144, 262145}) {
      cases.push_back({"", MixedBytes(size, static_cast<uint32_t>(size) + 3), true});
    }
  }
  // Each case takes two cookies, one per direction, and names its files after the first: case one
  // sends edge-100.up under 100 and fetches edge-100.down under 101. A case that cannot be sent
  // just leaves its first cookie unused.
  int32_t cookie = 100;
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.name) + " " + std::to_string(c.content.size()));
    const std::string name = "edge-" + std::to_string(cookie);
    if (c.sendable) {
      WriteFile(session_.LocalPath(name + ".up"), c.content);
      Store(session_.LocalPath(name + ".up"), cookie);
      ASSERT_TRUE(session_.Succeeded(cookie)) << session_.log.Text();
      std::string expected = c.content;
      if (Ascii() && server_.Kind() == ServerKind::Vsftpd) {
        // vsftpd keeps an ASCII upload as it came over the wire.
        expected.clear();
        // Each LF gains a CR while a lone CR stays as it is: "a\nb" becomes "a\r\nb". Comparing
        // with this form proves that the client converted line ends once, also where a block ends
        // between CR and LF.
        for (char byte : c.content) expected += byte == '\n' ? std::string("\r\n") : std::string(1, byte);
      }
      EXPECT_TRUE(ReadFile(server_.OnDisk(name + ".up")) == expected) << "the server's copy differs";
    }
    ++cookie;
    WriteFile(server_.OnDisk(name + ".down"), c.content);
    Retrieve({server_.Remote(name + ".down")}, std::nullopt, cookie);
    ASSERT_TRUE(session_.Succeeded(cookie)) << session_.log.Text();
    EXPECT_TRUE(ReadFile(session_.LocalPath(name + ".down")) == c.content) << "the retrieved copy differs";
    ++cookie;
  }
}

TEST_P(RealServerTransfer, AbortedRetrieveLeavesTheLocalFileAlone) {
  WriteFile(server_.OnDisk("big.bin"), "");
  ASSERT_EQ(::truncate(server_.OnDisk("big.bin").c_str(), 256 << 20), 0);
  WriteFile(session_.LocalPath("big.bin"), "old");
  // Any value but 0 from the callback asks for an abort; this one does so at the first report. The
  // 256 MiB file makes sure that the transfer is still running then.
  session_.owner.onProgress = [](const ProgressReport&) { return 1; };

  Retrieve({server_.Remote("big.bin")}, std::nullopt, 8);
  EXPECT_TRUE(session_.Failed(8)) << session_.log.Text();
  EXPECT_THAT(session_.owner.filesDone, IsEmpty());
  EXPECT_EQ(ReadFile(session_.LocalPath("big.bin")), "old");
  // No second name may appear: whatever was received before the abort has to be gone again, not
  // left beside the old file.
  EXPECT_THAT(session_.LocalNames(), ElementsAre("big.bin"));
  EXPECT_NE(session_.log.Text().find("ABOR\r\n"), std::string::npos);
  ExpectAbortUnderstood();

  session_.owner.onProgress = nullptr;
  ExpectSessionStillWorks(9);
}

TEST_P(RealServerTransfer, AbortedSendEndsTheCommand) {
  WriteFile(session_.LocalPath("big-up.bin"), "");
  ASSERT_EQ(::truncate(session_.LocalPath("big-up.bin").c_str(), 256 << 20), 0);
  // The same abort as for a retrieve, but here the client is the one sending. What the server
  // keeps of the partial upload is up to the server and is not checked.
  session_.owner.onProgress = [](const ProgressReport&) { return 1; };

  Store(session_.LocalPath("big-up.bin"), 10);
  EXPECT_TRUE(session_.Failed(10)) << session_.log.Text();
  EXPECT_THAT(session_.owner.filesDone, IsEmpty());
  EXPECT_NE(session_.log.Text().find("ABOR\r\n"), std::string::npos);
  ExpectAbortUnderstood();

  session_.owner.onProgress = nullptr;
  ExpectSessionStillWorks(11);
}

// GoogleTest accepts letters, digits and underscores in these names, hence the underscores between
// the parts, as in "vsftpd_active_ascii".
std::string ParamName(const ::testing::TestParamInfo<MatrixParam>& info) {
  return ServerName(std::get<0>(info.param)) +
         (std::get<1>(info.param) == Mode::Passive ? "_passive" : "_active") +
         (std::get<2>(info.param) == TransferType::Ascii ? "_ascii" : "_binary");
}

// Two servers, two modes and two types give eight runs of each test.
INSTANTIATE_TEST_SUITE_P(Servers, RealServerTransfer,
                         ::testing::Combine(::testing::Values(ServerKind::Pyftpdlib, ServerKind::Vsftpd),
                                            ::testing::Values(Mode::Passive, Mode::Active),
                                            ::testing::Values(TransferType::Binary, TransferType::Ascii)),
                         ParamName);

}  // namespace
}  // namespace transfer_tests
