/*
 * Checks two sources of a file's expected size: the text of the server's opening reply, and a size
 * attached to a listed name as bytes.
 */
#include "ftp/engine/transfer/TransferSizes.h"

#include <gtest/gtest.h>

namespace transfer {
namespace {

TEST(TransferSizesTest, ExpectedSizeFromTheOpeningReply) {
  // The number directly before "bytes" counts, and the first one wins. Zero stands for an empty
  // file as well as for no usable number; twenty nines overflow 64 bits and also give zero.
  const std::pair<const char*, int64_t> cases[] = {
      {"150 Opening BINARY mode data connection for a.bin (1234 bytes).\r\n", 1234},
      {"150 Opening BINARY mode data connection for big (5368709127 bytes).\r\n", 5368709127},
      {"150 Opening data connection (0 bytes)\r\n", 0},
      {"150 File status okay. About to open data connection.\r\n", 0},
      {"150 Here comes the directory listing.\r\n", 0},
      {"150 bytes\r\n", 0},
      {"150 (x bytes)\r\n", 0},
      {"150 12 bytes and 34 bytes\r\n", 12},
      {"150 (99999999999999999999 bytes)\r\n", 0},
  };
  for (const auto& [line, size] : cases) EXPECT_EQ(ExpectedSizeFromReply(line), size) << line;
}

TEST(TransferSizesTest, ListedSizeTravelsWithTheName) {
  for (int64_t size : {int64_t{0}, int64_t{1}, (int64_t{5} << 30) + 7}) {
    EXPECT_EQ(ListedSize(AttachListedSize(size)), size);
  }
  EXPECT_EQ(ListedSize({}), std::nullopt);
  // Three bytes that AttachListedSize did not make must give no size, rather than a wrong one.
  const std::vector<uint8_t> other = {1, 2, 3};
  EXPECT_EQ(ListedSize(other), std::nullopt);
}

}  // namespace
}  // namespace transfer
