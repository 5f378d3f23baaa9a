// After FEAT the login asks for the UNIX mode among the machine listing's facts when the
// server offers it but does not send it, so that MLSD listings carry permissions.

#include "tests/fixtures/ScriptedFtpServer.h"
#include "tests/integration/transfer/TransferSession.h"
#include "tests/support/LoopHelpers.h"

#include <gtest/gtest.h>

namespace {

using namespace test_servers;
using Script = std::vector<ScriptStep>;

// Each case scripts one whole login: the greeting, anonymous sign-in and FEAT reply are fixed, and
// only the OPTS steps after them change. A pass needs the script worked through without a mismatch
// and the log agreeing on whether OPTS MLST was sent.
TEST(MachineFacts, TheLoginTurnsOnTheModeFactOnlyWhereItIsOfferedAndOff) {
  struct Case {
    const char* name;
    const char* features;  // the FEAT reply's feature lines
    bool machineListings;
    Script afterFeatures;
    bool asksForFacts;
  };
  // In a FEAT line a star marks a fact the server sends by default. OPTS MLST replaces that whole
  // set, so the first case must repeat type, size and modify and add UNIX.mode in the server's own
  // spelling; unix.uid is off too and stays unasked.
  const Case cases[] = {
      {"offered but off: asked for with the default facts", " MLST type*;size*;modify*;UNIX.mode;unix.uid;\r\n",
       true, {Expect("OPTS MLST type;size;modify;UNIX.mode;"), Reply("200 MLST OPTS")}, true},
      {"after OPTS UTF8", " UTF8\r\n MLST type*;unix.mode;\r\n", true,
       {Expect("OPTS UTF8 ON"), Reply("200 ok"), Expect("OPTS MLST type;unix.mode;"), Reply("200 ok")}, true},
      {"a refusal still logs in", " MLST type*;unix.mode;\r\n", true,
       {Expect("OPTS MLST type;unix.mode;"), Reply("501 no")}, true},
      {"sent already", " MLST type*;unix.mode*;\r\n", true, {}, false},
      {"not offered", " MLST type*;size*;\r\n", true, {}, false},
      {"machine listings turned off", " MLST type*;unix.mode;\r\n", false, {}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Script script = {Reply("220 ready"), Expect("USER anonymous"), Reply("331 e-mail please"),
                     ExpectPrefix("PASS "), Reply("230 in"), Expect("FEAT"),
                     Send("211-Features:\r\n" + std::string(c.features) + "211 End\r\n")};
    script.insert(script.end(), c.afterFeatures.begin(), c.afterFeatures.end());
    ScriptedFtpServer server(script);
    ASSERT_NE(server.Port(), 0);
    transfer_tests::TransferSession session;
    // On in every case, because the script expects FEAT even where machine listings are off.
    session.owner.site.askFeatures = true;
    session.owner.site.machineListings = c.machineListings;
    ASSERT_TRUE(session.Login(server.Port())) << session.log.Text();
    EXPECT_TRUE(testing_support::RunLoopUntil([&] { return server.Finished(); }));
    EXPECT_TRUE(server.Failures().empty()) << server.Failures().front();
    // With no steps left after the FEAT reply, the script has nothing to compare a stray OPTS
    // with, so the log decides.
    EXPECT_EQ(session.log.Text().find("OPTS MLST") != std::string::npos, c.asksForFacts) << session.log.Text();
  }
}

}  // namespace
