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

struct HeaderCase {
  const char* header;
  std::vector<std::string> titles;
};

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
  ASSERT_EQ(ListingTable().size(), kHeaders.size());
  for (size_t i = 0; i < kHeaders.size(); ++i) {
    const std::string header = kHeaders[i].header;
    SCOPED_TRACE(header);
    EXPECT_EQ(FindListingFormat(header), i);
    EXPECT_EQ(FindListingFormat(header + "   "), i) << "trailing blanks";
    EXPECT_EQ(FindListingFormat(" " + header), std::nullopt) << "extra leading blank";
    std::string changed = header;
    changed[changed.find_first_not_of(' ')] ^= 0x20;  // one letter in the other case
    EXPECT_EQ(FindListingFormat(changed), std::nullopt) << "changed letter";
    std::string respaced = header;
    respaced.insert(respaced.rfind(' '), " ");
    EXPECT_EQ(FindListingFormat(respaced), std::nullopt) << "different spacing";
    EXPECT_EQ(SplitColumns(header, ListingTable()[i]), kHeaders[i].titles);
  }
}

TEST(ListingFormatsTest, RowsAreCutAtTheWidthsAndTheLastColumnTakesTheRest) {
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

constexpr const char* kHeader = "Login       Name              TTY Idle    When            Office";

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

  EXPECT_THAT(consumed, ElementsAre(false, true, true, true, true, true));
  EXPECT_TRUE(out.tableShown);
  EXPECT_THAT(out.columns, ElementsAre("Login", "Name", "TTY", "Idle", "When", "Office"));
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
  EXPECT_FALSE(router.RouteLine("login       Name              TTY Idle    When            Office"));
  EXPECT_FALSE(router.RouteLine("jo       Jo Smith"));
  EXPECT_FALSE(out.tableShown);
  EXPECT_THAT(out.rows, IsEmpty());
  EXPECT_EQ(out.lines.size(), 2u);
}

TEST(ListingRouterTest, RowsBeyondTheLimitAreLeftOutWithOneNotice) {
  RecordingOutput out;
  CListingRouter router(out);
  router.RouteLine(kHeader);
  for (size_t i = 0; i < CListingRouter::kMaxRows + 3; ++i) router.RouteLine("u" + std::to_string(i));
  EXPECT_EQ(out.rows.size(), CListingRouter::kMaxRows);
  EXPECT_EQ(out.notices.size(), 1u);
}

}  // namespace
}  // namespace finger
