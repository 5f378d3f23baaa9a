// The FEAT answer read into the features the engine asks about.

#include "ftp/engine/session/features/ServerFeatures.h"

#include <gtest/gtest.h>

namespace {

// Adds the lines one after another to the same object, as they would come from the server.
ServerFeatures Read(std::initializer_list<const char*> lines) {
  ServerFeatures features;
  for (const char* line : lines) AddFeatureLine(features, line);
  return features;
}

// A feature line begins with a blank or a tab, which leaves out the two 211 lines. The line with
// nothing after its blank adds no entry, so five remain.
TEST(ServerFeatures, FeatureLinesAreReadAndTheReplysOwnLinesAreNot) {
  const ServerFeatures features = Read({"211-Features:\r\n", " EPSV\r\n", " mlst type*;size*;modify*;\r\n",
                                        " REST STREAM\r\n", " AUTH TLS SSL\r\n", "\tUTF8\r\n", " \r\n",
                                        "211 End\r\n"});
  EXPECT_TRUE(features.Has("EPSV"));
  EXPECT_TRUE(features.Has("MLST"));
  // The lower-case "mlst" is found under its upper-case name, while its parameter keeps its own
  // case and loses the line end.
  EXPECT_EQ(features.Parameter("MLST"), "type*;size*;modify*;");
  EXPECT_EQ(features.Parameter("REST"), "STREAM");
  EXPECT_TRUE(features.Has("UTF8"));
  EXPECT_EQ(features.Parameter("AUTH"), "TLS SSL");
  EXPECT_FALSE(features.Has("211-FEATURES:"));
  EXPECT_FALSE(features.Has("EPRT"));
  EXPECT_EQ(features.entries.size(), 5u);
}

}  // namespace
