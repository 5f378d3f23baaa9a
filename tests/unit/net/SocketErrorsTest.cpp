/*
 * Checks the tables that turn system and lookup failures into socket error numbers, and those
 * numbers into texts. An errno value or a getaddrinfo result is mapped to a code first, and the
 * code then selects a text id from 5000 to 5050. Codes without an entry get id 0 and a generic
 * text that carries the number.
 */
#include "framework/net/SocketErrors.h"
#include "framework/text/ResText.h"

#include <gtest/gtest.h>
#include <netdb.h>

#include <cerrno>

namespace {

// The id is 5000 plus the position in the table, not a function of the code's value, so inserting
// or sorting entries would shift the ids after that point and pair errors with the wrong texts.
TEST(SocketErrors, TextNumberIsThePositionInTheErrorTable) {
  const struct {
    int code;
    int textId;
  } cases[] = {
      {kSocketErrorInterrupted, 5000},
      {kSocketErrorWouldBlock, 5006},
      {kSocketErrorConnectionRefused, 5032},
      {kSocketErrorRemote, 5042},
      {kSocketErrorDisconnecting, 5043},  // listed before 10091
      {kSocketErrorSystemNotReady, 5044},
      {kSocketErrorNotInitialised, 5046},
      {kSocketErrorHostNotFound, 5047},
      {kSocketErrorNoData, 5050},
      {kSocketErrorProcessLimit, 5038},
      {10000, 0},
      {10072, 0},
      {11005, 0},
      {ENOENT, 0},
  };
  for (const auto& c : cases) EXPECT_EQ(SocketErrorTextId(c.code), c.textId) << c.code;
}

TEST(SocketErrors, EveryErrorHasAText) {
  for (int id = 5000; id <= 5050; ++id) EXPECT_FALSE(LoadResText(id).empty()) << id;
  EXPECT_NE(SocketErrorText(12345).find("12345"), std::string::npos);
  for (int phase = 0; phase <= 4; ++phase) EXPECT_FALSE(SocketErrorCaption(phase).empty()) << phase;
}

// EAGAIN and EWOULDBLOCK are the same number on Linux, so both rows must give the same code.
TEST(SocketErrors, PlatformErrorsMapToSocketErrorNumbers) {
  const struct {
    int errnoValue;
    int code;
  } cases[] = {
      {ECONNREFUSED, kSocketErrorConnectionRefused},
      {ECONNRESET, kSocketErrorConnectionReset},
      {EPIPE, kSocketErrorConnectionReset},
      {EAGAIN, kSocketErrorWouldBlock},
      {EWOULDBLOCK, kSocketErrorWouldBlock},
      {EADDRINUSE, kSocketErrorAddressInUse},
      {ETIMEDOUT, kSocketErrorTimedOut},
      {EHOSTUNREACH, kSocketErrorHostUnreachable},
      {ENOENT, ENOENT},  // no socket meaning: kept, shown with the generic text
  };
  for (const auto& c : cases) EXPECT_EQ(SocketErrorFromErrno(c.errnoValue), c.code) << c.errnoValue;
}

// EAI_SYSTEM means the real cause is in errno, which is why the second argument counts in that
// row.
TEST(SocketErrors, LookupErrorsMapToHostErrors) {
  const struct {
    int gai;
    int systemError;
    int code;
  } cases[] = {
      {0, 0, 0},
      {EAI_NONAME, 0, kSocketErrorHostNotFound},
      {EAI_AGAIN, 0, kSocketErrorTryAgain},
      {EAI_FAIL, 0, kSocketErrorNoRecovery},
      {EAI_NODATA, 0, kSocketErrorNoData},
      {EAI_SYSTEM, ECONNREFUSED, kSocketErrorConnectionRefused},
      {EAI_SERVICE, 0, kSocketErrorNoRecovery},
  };
  for (const auto& c : cases) EXPECT_EQ(SocketErrorFromLookup(c.gai, c.systemError), c.code) << c.gai;
}

}  // namespace
