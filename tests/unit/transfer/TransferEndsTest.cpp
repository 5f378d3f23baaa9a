/*
 * Checks the two ends of a transfer against real files. The send source offers pending bytes and
 * is told how many were taken, converting line ends in ASCII mode. The retrieve target converts
 * what arrives and replaces the local file only on completion. Both must give the same result
 * however the bytes are cut up.
 */
#include "ftp/engine/transfer/TransferEnds.h"

#include "tests/support/FileBytes.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace transfer {
namespace {

namespace fs = std::filesystem;

// Sends the whole source through a "socket" that takes at most `take` bytes per call.
std::string Drain(CSendSource& source, size_t take) {
  std::string wire;
  for (std::string_view pending = source.Pending(); !pending.empty();
       pending = source.Pending()) {
    size_t n = std::min(take, pending.size());
    wire.append(pending.substr(0, n));
    // Called after the append, since the view belongs to the source and may not outlast this call.
    // An empty view ends the loop for a read error too, so callers also check Failed.
    source.Consumed(n);
  }
  return wire;
}

class TransferEndsTest : public ::testing::Test {
 protected:
  fs::path Path(const char* name) const { return fs::path(dir_.path().toStdString()) / name; }
  QTemporaryDir dir_;
};

TEST_F(TransferEndsTest, SendSourceResumesAfterPartialSends) {
  std::string content;
  // Slightly more than three blocks, so the source has to refill several times and the last block
  // is a short one.
  for (int i = 0; content.size() < 3 * kTransferBlockSize + 17; ++i) {
    content += "line " + std::to_string(i) + "\n";
  }
  // The temporary stream closes at the end of the statement, so the content is on disk before the
  // source opens it.
  std::ofstream(Path("src"), std::ios::binary) << content;

  struct Case {
    bool ascii;
    size_t take;
  };
  // A take of one byte less than a block leaves a remainder to offer again; one above the block
  // size can take all that is pending.
  for (Case c : {Case{false, 1000}, Case{false, kTransferBlockSize - 1}, Case{true, 777},
                 Case{true, kTransferBlockSize + 3}}) {
    CSendSource source;
    ASSERT_TRUE(source.Open(Path("src").string(), c.ascii));
    EXPECT_EQ(source.FileSize(), static_cast<int64_t>(content.size()));
    std::string wire = Drain(source, c.take);
    EXPECT_FALSE(source.Failed());
    if (c.ascii) {
      CAsciiDecoder decoder;
      std::string back;
      decoder.Decode(wire.data(), wire.size(), back);
      decoder.Finish(back);
      EXPECT_EQ(back, content) << "take " << c.take;
      // Each LF gains one CR on the wire, so the length grows by the number of lines.
      EXPECT_EQ(wire.size(), content.size() + std::count(content.begin(), content.end(), '\n'));
    } else {
      EXPECT_EQ(wire, content) << "take " << c.take;
    }
  }
}

TEST_F(TransferEndsTest, EmptySourceHasNothingPending) {
  std::ofstream(Path("empty"), std::ios::binary).flush();
  CSendSource source;
  ASSERT_TRUE(source.Open(Path("empty").string(), false));
  EXPECT_TRUE(source.Pending().empty());
  EXPECT_FALSE(source.Failed());
}

TEST_F(TransferEndsTest, AsciiRetrieveConvertsAcrossWrites) {
  CRetrieveTarget target;
  ASSERT_TRUE(target.Open(Path("text").string(), true));
  // Joined, the pieces are "one\r\ntwo\r\n\r". Both line ends are split across writes, and the
  // final CR belongs to no line end, so it must still come out by the time Complete returns.
  for (const char* piece : {"one\r", "\ntwo\r", "\n\r"}) ASSERT_TRUE(target.Write(piece, strlen(piece)));
  ASSERT_TRUE(target.Complete());
  EXPECT_EQ(ReadWhole(Path("text")), "one\ntwo\n\r");
}

TEST_F(TransferEndsTest, AbandonedRetrieveKeepsTheOldFile) {
  std::ofstream(Path("old"), std::ios::binary) << "old";
  CRetrieveTarget target;
  ASSERT_TRUE(target.Open(Path("old").string(), false));
  ASSERT_TRUE(target.Write("new", 3));
  target.Abandon();
  EXPECT_EQ(ReadWhole(Path("old")), "old");
  // One entry means that the temporary file is gone as well.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir_.path().toStdString()), {}), 1);
}

}  // namespace
}  // namespace transfer
