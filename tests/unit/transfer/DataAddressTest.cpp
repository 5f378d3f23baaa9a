/*
 * Checks how FTP's data connection addresses are read, written and restricted. Replies to PASV and
 * EPSV are parsed into an endpoint, and the PORT argument is built from one. The endpoint then
 * passes through a rule that ties the data connection to the host of the control connection, in
 * passive and active mode alike. Malformed input gives an empty optional or an empty string.
 */
#include "ftp/engine/transfer/DataAddress.h"

#include <gtest/gtest.h>

namespace transfer {
namespace {

struct PassiveCase {
  const char* name;
  const char* line;
  std::optional<DataEndpoint> expected;
};

// Found by GoogleTest through argument-dependent lookup, so a failure prints the case's name
// instead of its raw bytes.
void PrintTo(const PassiveCase& c, std::ostream* out) { *out << c.name; }

class PassiveReplyTest : public ::testing::TestWithParam<PassiveCase> {};

TEST_P(PassiveReplyTest, ParsesTheAddressAndPort) {
  const PassiveCase& c = GetParam();
  EXPECT_EQ(ParsePassiveReply(c.line), c.expected) << c.line;
}

// The last two numbers of a reply are the port's high and low byte: 4 * 256 + 1 = 1025.
const DataEndpoint kLoop1025{"127.0.0.1", 1025};

// Port bytes 255,255 give 65535 and 0,21 give 21. Seven numbers are refused rather than read as
// six of them, and port zero is refused although its fields are well formed. The names become part
// of the test names, so they hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Forms, PassiveReplyTest,
    ::testing::Values(
        PassiveCase{"01_parenthesised", "227 Entering Passive Mode (127,0,0,1,4,1).\r\n", kLoop1025},
        PassiveCase{"02_no_parentheses", "227 Entering Passive Mode 127,0,0,1,4,1\r\n", kLoop1025},
        PassiveCase{"03_text_after_parenthesis", "227 Entering Passive Mode (127,0,0,1,4,1) ok\r\n",
                    kLoop1025},
        PassiveCase{"04_digits_after_the_numbers", "227 Passive (127,0,0,1,4,1) for 30 seconds\r\n",
                    kLoop1025},
        PassiveCase{"05_equals_sign", "227 =127,0,0,1,4,1\r\n", kLoop1025},
        PassiveCase{"06_bare_lf", "227 (127,0,0,1,4,1)\n", kLoop1025},
        PassiveCase{"07_high_port", "227 (10,1,2,3,255,255)\r\n", DataEndpoint{"10.1.2.3", 65535}},
        PassiveCase{"08_low_byte_only", "227 (192,168,0,9,0,21)\r\n", DataEndpoint{"192.168.0.9", 21}},
        PassiveCase{"09_five_numbers", "227 Entering Passive Mode (127,0,0,1,4)\r\n", std::nullopt},
        PassiveCase{"10_byte_over_255", "227 Entering Passive Mode (127,0,0,256,4,1)\r\n", std::nullopt},
        PassiveCase{"11_no_numbers", "227 Entering Passive Mode\r\n", std::nullopt},
        PassiveCase{"12_empty_field", "227 (127,0,,1,4,1)\r\n", std::nullopt},
        PassiveCase{"13_port_zero", "227 (127,0,0,1,0,0)\r\n", std::nullopt},
        PassiveCase{"14_seven_numbers", "227 (1,127,0,0,1,4,1)\r\n", std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

// The reply carries no host, so the address stays empty. The delimiter need not be a bar. Port 0,
// port 70000 (above 65535) and a missing delimiter are refused.
TEST(ExtendedPassiveReplyTest, ReadsThePortBetweenDelimiters) {
  EXPECT_EQ(ParseExtendedPassiveReply("229 Entering Extended Passive Mode (|||6446|)\r\n"),
            (DataEndpoint{"", 6446}));
  EXPECT_EQ(ParseExtendedPassiveReply("229 ok (!!!21!)\r\n"), (DataEndpoint{"", 21}));
  EXPECT_EQ(ParseExtendedPassiveReply("229 (|||0|)\r\n"), std::nullopt);
  EXPECT_EQ(ParseExtendedPassiveReply("229 (|||70000|)\r\n"), std::nullopt);
  EXPECT_EQ(ParseExtendedPassiveReply("229 (||6446|)\r\n"), std::nullopt);
  EXPECT_EQ(ParseExtendedPassiveReply("229 Entering Extended Passive Mode\r\n"), std::nullopt);
}

TEST(PortArgumentTest, SplitsThePortIntoHighAndLowByte) {
  EXPECT_EQ(BuildPortArgument("10.0.0.5", 1025), "10,0,0,5,4,1");
  EXPECT_EQ(BuildPortArgument("127.0.0.1", 255), "127,0,0,1,0,255");
  EXPECT_EQ(BuildPortArgument("127.0.0.1", 65535), "127,0,0,1,255,255");
  // PORT has room for four address bytes only, so an IPv6 address yields no argument.
  EXPECT_EQ(BuildPortArgument("::1", 1025), "");
  // A line break inside the address would end the command and start another one, so the whole
  // argument is refused.
  EXPECT_EQ(BuildPortArgument("10.0.0.5\r\nDELE x", 1025), "");
}

TEST(DataPeerTest, PassiveConnectionAlwaysGoesToTheControlPeer) {
  PassiveTarget same = ChoosePassiveTarget({"127.0.0.1", 1025}, "127.0.0.1");
  EXPECT_EQ(same.endpoint, (DataEndpoint{"127.0.0.1", 1025}));
  EXPECT_FALSE(same.replaced);

  // The host named in the reply is dropped and its port kept; `replaced` tells the caller that the
  // two hosts differed.
  PassiveTarget other = ChoosePassiveTarget({"10.9.8.7", 2000}, "127.0.0.1");
  EXPECT_EQ(other.endpoint, (DataEndpoint{"127.0.0.1", 2000}));
  EXPECT_TRUE(other.replaced);

  // An empty address, as an EPSV reply gives, is filled in and does not count as replaced.
  PassiveTarget portOnly = ChoosePassiveTarget({"", 3000}, "127.0.0.1");
  EXPECT_EQ(portOnly.endpoint, (DataEndpoint{"127.0.0.1", 3000}));
  EXPECT_FALSE(portOnly.replaced);
}

TEST(DataPeerTest, ActiveConnectionOnlyFromTheControlPeer) {
  EXPECT_TRUE(IsAcceptableDataPeer("127.0.0.1", "127.0.0.1"));
  EXPECT_FALSE(IsAcceptableDataPeer("127.0.0.2", "127.0.0.1"));
  // Two unknown addresses are equal as strings, yet they must not count as a match.
  EXPECT_FALSE(IsAcceptableDataPeer("", ""));
}

}  // namespace
}  // namespace transfer
