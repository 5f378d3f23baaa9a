// The addresses the finger program publishes: which words of a text other programs hand
// to it, as a host or as a user at a host, and the host captured for ping.
#include "finger/query/FingerAddress.h"
#include "finger/query/FingerPatterns.h"
#include "framework/handlers/HandlerRegistry.h"
#include "tests/unit/framework/TempSettings.h"

#include <gtest/gtest.h>

namespace finger {
namespace {

TEST(FingerPatternsTest, PublishedPatternsTakeFingerWordsAndTheirHost) {
  TempSettings settings;
  framework::CPatternSet set;
  DeclareFingerPatterns(set);
  ASSERT_TRUE(framework::RegisterPatterns(set, "VelmoraFinger", "/usr/bin/finger", true));

  const struct {
    const char* word;
    const char* command;  // the best handler's command; empty when none takes it
    const char* host;
  } cases[] = {
      {"finger://alpha.example", "Finger Site", "alpha.example"},
      {"<URL:finger://alpha.example:7979>", "Finger Site", "alpha.example"},
      {"@alpha.example", "Finger Site", "alpha.example"},
      {"finger://jo@alpha.example", "Finger User", "alpha.example"},
      {"finger://alpha.example/jo", "Finger User", "alpha.example"},
      {"jo@alpha.example", "Finger User", "alpha.example"},
      {"alpha.example:79/jo", "Finger User", "alpha.example"},
      {"no-dot-here", "", ""},
      {"not an address at all", "", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.word);
    const framework::HandlerLookup found = framework::FindHandlers(c.word);
    EXPECT_EQ(IsFingerAddress(c.word), *c.command != '\0');
    if (*c.command == '\0') {
      EXPECT_TRUE(found.handlers.empty());
      continue;
    }
    ASSERT_FALSE(found.handlers.empty());
    EXPECT_EQ(found.handlers.back().command, c.command);
    EXPECT_EQ(found.handlers.back().identifier, "/usr/bin/finger");
    EXPECT_EQ(found.capture, c.host);
    // The program started with the word reads the same host from it.
    const auto site = ParseFingerAddress(c.word);
    ASSERT_TRUE(site);
    EXPECT_EQ(site->host, c.host);
  }
}

}  // namespace
}  // namespace finger
