// The user listings the finger program turns into tables: which header lines it knows,
// how rows are cut, and where each line of an answer ends up.
#include "finger/query/ListingFormats.h"
#include "finger/query/ListingRouter.h"
#include "tests/unit/finger/RecordingOutput.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace finger {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// The titles are the trimmed cells expected when the header line itself is cut at its format's
// column widths.
struct HeaderCase {
  const char* header;
  std::vector<std::string> titles;
};

// The order matters: entry i here must be entry i of ListingTable(), since the tests use one index
// for both. Several headers differ by a blank or by TTY against Tty alone. In the last one,
// host:tty has no blank inside, so the split into host: and tty can come from the widths only.
const std::vector<HeaderCase> kHeaders = {
    {"Login       Name               TTY Idle    When            Office",
     {"Login", "Name", "TTY", "Idle", "When", "Office"}},
    {"Login       Name              TTY Idle    When            Office",
     {"Login", "Name", "TTY", "Idle", "When", "Office"}},
    {"Login       Name              TTY Idle    When    Where",
     {"Login", "Name", "TTY", "Idle", "When", "Where"}},
    {" User    Personal Name          Job   Subsys       Terminal  Console Location",
     {"User", "Personal Name", "Job", "Subsys", "Terminal", "Console Location"}},
    {"Login    Name                 TTY  Idle  Login Time   Office     Office Phone",
     {"Login", "Name", "TTY", "Idle", "Login Time", "Office", "Office Phone"}},
    {"Login    Name                 Tty  Idle  Login Time   Office     Office Phone",
     {"Login", "Name", "Tty", "Idle", "Login Time", "Office", "Office Phone"}},
    {"Login       Name               TTY          Idle    When", {"Login", "Name", "TTY", "Idle", "When"}},
    {"Login       Name               TTY         Idle    When    Where",
     {"Login", "Name", "TTY", "Idle", "When", "Where"}},
    {"Login Name      Full Name            Email Address", {"Login Name", "Full Name", "Email Address"}},
    {"  User     Real Name         Idle  TTY   Host              Where",
     {"User", "Real Name", "Idle", "TTY", "Host", "Where"}},
    {"Login    Name                 Tty   Idle  Login Time   Office     Office Phone",
     {"Login", "Name", "Tty", "Idle", "Login Time", "Office", "Office Phone"}},
    {"User     Full Name                 Location       Login Time    Idle",
     {"User", "Full Name", "Location", "Login Time", "Idle"}},
    {"Login       Name              TTY Idle    When      Location",
     {"Login", "Name", "TTY", "Idle", "When", "Location"}},
    {"login    name                   host:tty idle when      location        type",
     {"login", "name", "host:", "tty", "idle", "when", "location", "type"}},
};

TEST(ListingFormatsTest, EachHeaderIsKnownExactlyAndSplitsIntoItsTitles) {
  // Stops the test on a length mismatch, before the loop indexes both tables with the same i.
  ASSERT_EQ(ListingTable().size(), kHeaders.size());
  for (size_t i = 0; i < kHeaders.size(); ++i) {
    const std::string header = kHeaders[i].header;
    SCOPED_TRACE(header);
    EXPECT_EQ(FindListingFormat(header), i);
    EXPECT_EQ(FindListingFormat(header + "   "), i) << "trailing blanks";
    EXPECT_EQ(FindListingFormat(" " + header), std::nullopt) << "extra leading blank";
    std::string changed = header;
    // Flipping bit 0x20 swaps the case of an ASCII letter. The first character that is not a blank
    // is chosen because some headers start with blanks, and a flipped blank would become a NUL
    // instead.
    changed[changed.find_first_not_of(' ')] ^= 0x20;  // one letter in the other case
    EXPECT_EQ(FindListingFormat(changed), std::nullopt) << "changed letter";
    std::string respaced = header;
    // Doubles the last blank of the header, so the words and their order stay the same and just
    // the spacing differs. FindListingFormat must still refuse it.
    respaced.insert(respaced.rfind(' '), " ");
    EXPECT_EQ(FindListingFormat(respaced), std::nullopt) << "different spacing";
    // Header words need not start where a column starts. In entry 1 Name stands at offset 12 while
    // its column covers 9 to 28, so the cell holds blanks on both sides that trimming removes.
    EXPECT_EQ(SplitColumns(header, ListingTable()[i]), kHeaders[i].titles);
  }
}

// A row that ends early still gives one cell per column, with empty texts for the missing ones, so
// callers can index a row by its column number.
TEST(ListingFormatsTest, RowsAreCutAtTheWidthsAndTheLastColumnTakesTheRest) {
  // The five fixed widths add up to 54, which is where the last column starts. The long-rest row
  // is built to match: three letters of bob and 51 blanks put the 120 characters of the office at
  // offset 54, and they must come back whole.
  const ListingFormat& format = ListingTable()[1];  // 9, 20, 4, 5, 16, rest
  const std::string longOffice(120, 'x');
  const struct {
    const char* name;
    std::string line;
    std::vector<std::string> cells;
  } cases[] = {
      {"full", "jo       Jo Smith             p0  3d  Mon 09:12       Room 4",
       {"jo", "Jo Smith", "p0", "3d", "Mon 09:12", "Room 4"}},
      {"short", "ann      Ann", {"ann", "Ann", "", "", "", ""}},
      {"long-rest", "bob" + std::string(51, ' ') + longOffice, {"bob", "", "", "", "", longOffice}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(SplitColumns(c.line, format), c.cells);
  }
}

// Listings as today's servers print them, taken from their output (GNU finger's from its
// manual): the headers are matched by their titles, so the widths may change with the
// names, and a value longer than its column pushes the rest of its row along.
TEST(ListingFormatsTest, ListingsOfTodaysServersSplitIntoTheirColumns) {
  // A blank stretch must leave its own cell empty instead of shifting later values. In the first
  // gnu row 1:57 starts at offset 37, right below Idle, so What stays empty. In the who rows the
  // mark between name and line is dropped, while the question mark below IDLE is kept as a value.
  // The name systemd-timesync has 16 characters although LINE starts at offset 11, so the cells
  // after it are found further right than their titles.
  const struct {
    const char* name;
    const char* header;
    std::vector<std::string> titles;
    std::string row;
    std::vector<std::string> cells;
  } cases[] = {
      {"netkit", "Login     Name       Tty      Idle  Login Time   Office     Office Phone",
       {"Login", "Name", "Tty", "Idle", "Login Time", "Office", "Office Phone"},
       "nobody    nobody    *tty3       42  Dec 21 11:21 (host.example.org)",
       {"nobody", "nobody", "*tty3", "42", "Dec 21 11:21", "(host.example.org)", ""}},
      {"netkit, idle in days", "Login     Name       Tty      Idle  Login Time   Office     Office Phone",
       {"Login", "Name", "Tty", "Idle", "Login Time", "Office", "Office Phone"},
       "root      root       pts/0      12:05  Dec 21 17:21 Room 4     x1234",
       {"root", "root", "pts/0", "12:05", "Dec 21 17:21", "Room 4", "x1234"}},
      {"netkit, widened for a long login",
       "Login            Name            Tty      Idle  Login Time   Office     Office Phone",
       {"Login", "Name", "Tty", "Idle", "Login Time", "Office", "Office Phone"},
       "systemd-timesync systemd Time S  pts/3          Dec 21 17:19",
       {"systemd-timesync", "systemd Time S", "pts/3", "", "Dec 21 17:19", "", ""}},
      {"gnu", "  User     Real Name         What    Idle  TTY  Host      Console Location",
       {"User", "Real Name", "What", "Idle", "TTY", "Host", "Console Location"},
       "bson     Jan Brittenson              1:57  *sb nutrimat ",
       {"bson", "Jan Brittenson", "", "1:57", "*sb", "nutrimat", ""}},
      {"gnu, with a command", "  User     Real Name         What    Idle  TTY  Host      Console Location",
       {"User", "Real Name", "What", "Idle", "TTY", "Host", "Console Location"},
       "bson     Jan Brittenson     fgrep          *p0 apple-gu (nutrimat.gnu.ai.)",
       {"bson", "Jan Brittenson", "fgrep", "", "*p0", "apple-gu", "(nutrimat.gnu.ai.)"}},
      {"cfingerd", "USERNAME Real name                      Idletime TTY Remote console location",
       {"USERNAME", "Real name", "Idletime", "TTY", "Remote console location"},
       "nobody   nobody                             0:42   3 (host.example)           ",
       {"nobody", "nobody", "0:42", "3", "(host.example)"}},
      {"who", "NAME       LINE         TIME             IDLE          PID COMMENT",
       {"NAME", "LINE", "TIME", "IDLE", "PID", "COMMENT"},
       "root     ? pts/0        2026-12-21 17:21   ?         29181 (192.0.2.7)",
       {"root", "pts/0", "2026-12-21 17:21", "?", "29181", "(192.0.2.7)"}},
      {"who, a name longer than its column", "NAME       LINE         TIME             IDLE          PID COMMENT",
       {"NAME", "LINE", "TIME", "IDLE", "PID", "COMMENT"},
       "systemd-timesync ? pts/3        2026-12-21 17:19   ?         18180",
       {"systemd-timesync", "pts/3", "2026-12-21 17:19", "?", "18180", ""}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto layout = MatchListingHeader(c.header);
    // The layout is dereferenced below, so a header that is not recognised has to end the test
    // here.
    ASSERT_TRUE(layout.has_value());
    EXPECT_EQ(layout->titles, c.titles);
    EXPECT_EQ(SplitRow(c.row, *layout), c.cells);
  }
  // Titles out of order, a title run into the next word, or one more word: not a header.
  for (const char* other : {"Name      Login       Tty      Idle  Login Time   Office     Office Phone",
                            "Login     Names      Tty      Idle  Login Time   Office     Office Phone",
                            "Login     Name       Tty      Idle  Login Time   Office     Office Phone  Extra",
                            "NAME LINE TIME IDLE PID"}) {
    // The last text lacks COMMENT and has single blanks between its words, so a mere run of known
    // titles is not enough.
    EXPECT_FALSE(MatchListingHeader(other).has_value()) << other;
  }
}

// MatchListingHeader has to give the fixed widths for these headers, so that both ways of cutting
// a row agree on the same input.
TEST(ListingFormatsTest, TheFourteenHeadersCutRowsAsTheirWidthsSay) {
  for (size_t i = 0; i < kHeaders.size(); ++i) {
    SCOPED_TRACE(kHeaders[i].header);
    const auto layout = MatchListingHeader(kHeaders[i].header);
    ASSERT_TRUE(layout.has_value());
    EXPECT_EQ(layout->titles, kHeaders[i].titles);
    // A long first value is cut at its width, not pushed along as in the titled formats.
    const std::string row = std::string(40, 'x') + " y";
    // For entry 1 the widths 9, 20, 4 and 5 use up 38 of the 40 letters. The fifth cell then holds
    // the last two letters, a blank and the y, and the sixth is empty.
    EXPECT_EQ(SplitRow(row, *layout), SplitColumns(row, ListingTable()[i]));
  }
}

// This is the second entry of kHeaders, so the rows below it are cut at 9, 20, 4, 5 and 16.
constexpr const char* kHeader = "Login       Name              TTY Idle    When            Office";

// The router changes state twice: a known header starts the table and a blank line ends it. The
// header is passed with two trailing blanks, which do not hinder the match and are gone from the
// text it records.
TEST(ListingRouterTest, LinesBeforeTheHeaderStayTextAndRowsFillTheTable) {
  RecordingOutput out;
  CListingRouter router(out);
  const std::vector<std::string> answer = {
      "Welcome to alpha.",
      std::string(kHeader) + "  ",
      "jo       Jo Smith             p0  3d  Mon 09:12       Room 4",
      "ann      Ann Lee",
      "",
      "2 users.",
  };
  std::vector<bool> consumed;
  for (const auto& line : answer) consumed.push_back(router.RouteLine(line));

  // The result does not say whether the caller still has to show the line, as the router has put
  // out the welcome text itself. It is false before the header and stays true afterwards, even for
  // the line that follows the ended table.
  EXPECT_THAT(consumed, ElementsAre(false, true, true, true, true, true));
  EXPECT_TRUE(out.tableShown);
  EXPECT_THAT(out.columns, ElementsAre("Login", "Name", "TTY", "Idle", "When", "Office"));
  // Checked with ASSERT because the next lines index into rows.
  ASSERT_EQ(out.rows.size(), 2u);
  EXPECT_EQ(out.rows[0][0], "jo");
  EXPECT_EQ(out.rows[1][1], "Ann Lee");
  // The header is text under the table; the blank line that ended it is shown nowhere.
  EXPECT_THAT(out.lines, ElementsAre("Welcome to alpha.", kHeader, "2 users."));
  EXPECT_TRUE(router.TableEnded());
}

TEST(ListingRouterTest, AnswerWithoutKnownHeaderStaysText) {
  RecordingOutput out;
  CListingRouter router(out);
  // Only the first letter differs from a known header, and that is enough to keep the table from
  // starting.
  EXPECT_FALSE(router.RouteLine("login       Name              TTY Idle    When            Office"));
  // A line that would fit the columns is still text, because no header came before it.
  EXPECT_FALSE(router.RouteLine("jo       Jo Smith"));
  EXPECT_FALSE(out.tableShown);
  EXPECT_THAT(out.rows, IsEmpty());
  EXPECT_EQ(out.lines.size(), 2u);
}

TEST(ListingRouterTest, RowsBeyondTheLimitAreLeftOutWithOneNotice) {
  RecordingOutput out;
  CListingRouter router(out);
  router.RouteLine(kHeader);
  // Each line is a single word such as u0, so it fills the first cell and is not blank, which
  // would end the table early. The three lines beyond the limit must share one notice.
  for (size_t i = 0; i < CListingRouter::kMaxRows + 3; ++i) router.RouteLine("u" + std::to_string(i));
  EXPECT_EQ(out.rows.size(), CListingRouter::kMaxRows);
  EXPECT_EQ(out.notices.size(), 1u);
}

}  // namespace
}  // namespace finger
