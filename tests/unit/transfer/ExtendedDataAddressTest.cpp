// EPRT's argument for both address families, and the partial file a broken retrieve keeps.

#include "ftp/engine/transfer/DataAddress.h"
#include "ftp/engine/transfer/LocalFiles.h"
#include "tests/fixtures/RealFtpServers.h"
#include "tests/support/FileBytes.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

// The leading number is the address family, 1 for IPv4 and 2 for IPv6. A host name is refused, and
// so is "::1|2|", whose bars would be read as field delimiters.
TEST(ExtendedDataAddress, EprtNamesTheFamilyAndRefusesWhatIsNoAddress) {
  struct Case {
    const char* address;
    uint16_t port;
    const char* argument;
  } cases[] = {
      {"10.0.0.5", 1025, "|1|10.0.0.5|1025|"},
      {"::1", 50000, "|2|::1|50000|"},
      {"fe80::1:2", 21, "|2|fe80::1:2|21|"},
      {"host.example.org", 21, ""},
      {"::1|2|", 21, ""},
      {"", 21, ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(transfer::BuildExtendedPortArgument(c.address, c.port), c.argument) << c.address;
  }
}

TEST(PartialDownload, APartialFileIsKeptContinuedAndStartedOverOnRequest) {
  test_servers::TemporaryFolder folder;
  const std::string target = folder.Path() + "/file.bin";
  const std::string partial = folder.Path() + "/.file.bin.part";
  // -1 means that there is no part, which keeps it apart from an empty part of size 0.
  EXPECT_EQ(transfer::CLocalFileSink::PartialSize(target), -1);
  {
    transfer::CLocalFileSink sink;
    // Starts at -1 so that the 0 checked below must have been written by OpenPartial.
    int64_t existing = -1;
    ASSERT_TRUE(sink.OpenPartial(target, &existing));
    EXPECT_EQ(existing, 0);
    ASSERT_TRUE(sink.Write("first ", 6));
  }  // dropped midway: the part stays
  EXPECT_EQ(ReadWhole(partial), "first ");
  EXPECT_EQ(transfer::CLocalFileSink::PartialSize(target), 6);
  {
    transfer::CLocalFileSink sink;
    int64_t existing = -1;
    ASSERT_TRUE(sink.OpenPartial(target, &existing));
    EXPECT_EQ(existing, 6);
    // Writing goes on behind the six bytes kept from the first sink, so the committed file holds
    // both pieces.
    ASSERT_TRUE(sink.Write("second", 6));
    ASSERT_TRUE(sink.Commit());
  }
  EXPECT_EQ(ReadWhole(target), "first second");
  EXPECT_FALSE(std::filesystem::exists(partial));
  {
    WriteWhole(partial, "stale part");
    transfer::CLocalFileSink sink;
    int64_t existing = -1;
    ASSERT_TRUE(sink.OpenPartial(target, &existing));
    // "stale part" is ten bytes long. The finished target from the block above does not hide the
    // part beside it.
    EXPECT_EQ(existing, 10);
    ASSERT_TRUE(sink.Restart());
    ASSERT_TRUE(sink.Write("new", 3));
    sink.Discard();
  }
  EXPECT_FALSE(std::filesystem::exists(partial)) << "an explicit discard removes the part";
  // A link planted under the part's name is not followed.
  std::filesystem::create_symlink(folder.Path() + "/elsewhere", partial);
  transfer::CLocalFileSink sink;
  int64_t existing = -1;
  // The link points to a file that does not exist. Following it would create "elsewhere", which
  // the last check rules out; the size query does not count the link as a part either.
  EXPECT_FALSE(sink.OpenPartial(target, &existing));
  EXPECT_EQ(transfer::CLocalFileSink::PartialSize(target), -1);
  EXPECT_FALSE(std::filesystem::exists(folder.Path() + "/elsewhere"));
}

}  // namespace
