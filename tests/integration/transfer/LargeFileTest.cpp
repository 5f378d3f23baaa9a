// Files beyond 4 GiB: sizes and progress counts are 64-bit from the server's reply to the
// owner. The servers serve sparse files, so nothing large lies on disk; only the slow
// test moves the whole file, and it runs only when asked for (VELMORA_SLOW_TESTS=1).

#include "ftp/engine/transfer/TransferRequests.h"
#include "ftp/engine/transfer/TransferSizes.h"
#include "tests/integration/transfer/RealServers.h"
#include "tests/integration/transfer/TransferSession.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

namespace transfer_tests {
namespace {

using ::testing::IsEmpty;

constexpr int64_t kHugeSize = (int64_t{5} << 30) + 7;

class LargeFile : public ::testing::TestWithParam<ServerKind> {
 protected:
  LargeFile() : server_(GetParam()) {}

  void SetUp() override {
    std::string error;
    if (!server_.Start(error)) GTEST_SKIP() << error;
    WriteFile(server_.OnDisk("huge.bin"), "");
    ASSERT_EQ(::truncate(server_.OnDisk("huge.bin").c_str(), kHugeSize), 0);
    ASSERT_TRUE(session_.Login(server_.Port())) << session_.log.Text();
  }

  void Retrieve(int32_t cookie, bool withListedSize) {
    transfer::RetrieveRequest request;
    request.remoteNames = CNameList::Of({server_.Remote("huge.bin")});
    CNameList local;
    local.Append(session_.LocalPath("huge.bin"),
                 withListedSize ? transfer::AttachListedSize(kHugeSize) : std::vector<uint8_t>{});
    request.localNames = std::move(local);
    request.cookie = cookie;
    transfer::Retrieve(session_.engine, std::move(request));
  }

  RealServer server_;
  TransferSession session_;
};

TEST_P(LargeFile, SizeFromTheListingReachesTheOwner) {
  session_.owner.onProgress = [](const ProgressReport&) { return 1; };
  Retrieve(1, true);
  EXPECT_TRUE(session_.Failed(1));
  ASSERT_FALSE(session_.owner.events.empty());
  EXPECT_TRUE(session_.owner.events.front().start);
  EXPECT_EQ(session_.owner.events.front().expectedSize, kHugeSize);
  ASSERT_FALSE(session_.owner.progress.empty());
  EXPECT_EQ(session_.owner.progress.front().expectedSize, kHugeSize);
  EXPECT_THAT(session_.LocalNames(), IsEmpty());
}

TEST_P(LargeFile, SizeFromTheOpeningReplyReachesTheOwner) {
  if (server_.Kind() != ServerKind::Vsftpd) GTEST_SKIP() << "only vsftpd names the size in its 150 reply";
  // Stops as soon as a report carries a size: that one came from the 150 reply.
  session_.owner.onProgress = [](const ProgressReport& report) { return report.expectedSize > 0 ? 1 : 0; };
  Retrieve(2, false);
  EXPECT_TRUE(session_.Failed(2));
  ASSERT_FALSE(session_.owner.progress.empty());
  EXPECT_EQ(session_.owner.progress.back().expectedSize, kHugeSize);
  EXPECT_LT(session_.owner.progress.back().bytesSoFar, kHugeSize);
  EXPECT_THAT(session_.owner.filesDone, IsEmpty());
}

TEST_P(LargeFile, WholeTransferCountsEveryByte) {
  if (std::getenv("VELMORA_SLOW_TESTS") == nullptr) GTEST_SKIP() << "set VELMORA_SLOW_TESTS=1 to move 5 GiB";
  Retrieve(3, false);
  ASSERT_TRUE(session_.Succeeded(3, std::chrono::minutes(5))) << session_.log.Text();
  ASSERT_FALSE(session_.owner.progress.empty());
  EXPECT_EQ(session_.owner.progress.back().bytesSoFar, kHugeSize);
  EXPECT_EQ(static_cast<int64_t>(std::filesystem::file_size(session_.LocalPath("huge.bin"))), kHugeSize);
  ASSERT_EQ(session_.owner.filesDone.size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Servers, LargeFile, ::testing::Values(ServerKind::Pyftpdlib, ServerKind::Vsftpd),
                         [](const auto& info) { return ServerName(info.param); });

}  // namespace
}  // namespace transfer_tests
