// The wizard's directory and what its answers come to, as tables.
#include "ftp/app/wizard/SiteDirectory.h"
#include "ftp/app/wizard/WizardOutcome.h"
#include "ftp/app/wizard/WizardTexts.h"

#include <gtest/gtest.h>

#include <array>

namespace ftp_wizard {
namespace {

// Feeds the wizard's text table and sets of answers to plain functions and checks the sites that
// come out. DirectoryTopics and DirectorySites read the table, and ResultFromAnswers turns the
// answers of either path, a typed or a listed address, into a site, no site or a wish for the
// dialog. CheckTypedAddress links the two halves, since each address in the directory must pass it
// as a site. Topics are numbered from 1, so 0 and 9 give empty lists.
TEST(SiteDirectoryTest, ListsTopicsAndTheirSitesUpToTheEndMarks) {
  const std::vector<std::string> topics = DirectoryTopics(WizardTexts());
  ASSERT_EQ(topics.size(), 4u);
  EXPECT_EQ(topics[2], "Science data");
  const std::vector<DirectorySite> science = DirectorySites(WizardTexts(), 3);
  ASSERT_EQ(science.size(), 2u);
  EXPECT_EQ(science[1].address, "ftp://ftp.ebi.ac.uk/pub/");
  EXPECT_TRUE(DirectorySites(WizardTexts(), 0).empty());
  EXPECT_TRUE(DirectorySites(WizardTexts(), 9).empty());
  // Every listed site gives a site to connect to.
  for (size_t t = 1; t <= topics.size(); ++t) {
    // The topic number t is one more than its index in topics: "Science data" is topics[2] and
    // topic 3.
    const std::vector<DirectorySite> sites = DirectorySites(WizardTexts(), static_cast<int>(t));
    EXPECT_FALSE(sites.empty()) << topics[t - 1];
    for (const DirectorySite& site : sites) {
      EXPECT_EQ(CheckTypedAddress(site.address), TypedAddressKind::Site) << site.address;
    }
  }
}

// A site takes two neighbouring entries, its name at 52100 and its address at 52101. The table has
// no 52001 and no 52102, and each gap must end its list just as an end mark would.
TEST(SiteDirectoryTest, ATableWithoutEndMarksStopsAtTheFirstMissingText) {
  constexpr std::array table = std::to_array<ResTextEntry>(
      {{52000, "Only topic"}, {52100, "One site"}, {52101, "ftp.alpha.beta"}});
  EXPECT_EQ(DirectoryTopics(table), std::vector<std::string>{"Only topic"});
  const std::vector<DirectorySite> sites = DirectorySites(table, 1);
  ASSERT_EQ(sites.size(), 1u);
  EXPECT_EQ(sites[0].address, "ftp.alpha.beta");
}

// The defaults describe an anonymous site on port 21 with no folder, so a row that expects no site
// can stop after its kind.
struct AnswerCase {
  const char* name;
  WizardAnswers answers;
  WizardResultKind kind;
  std::string host = {};
  int port = 21;
  std::string folder = {};
  bool anonymous = true;
  std::string user = {};
  std::string password = {};
};

class WizardResultTest : public testing::TestWithParam<AnswerCase> {};

TEST_P(WizardResultTest, GivesTheSiteOfThePathTaken) {
  const AnswerCase& c = GetParam();
  SiteSettings fresh;
  // No answer supplies this value, so finding it in the result shows that the options came from
  // the fresh settings.
  fresh.downloadFolder = "/tmp/downloads";
  const WizardResult result = ResultFromAnswers(c.answers, fresh);
  // A wrong kind ends the test here, since the site fields mean something only for a result that
  // is a site.
  ASSERT_EQ(result.kind, c.kind) << c.name;
  if (c.kind != WizardResultKind::Site) return;
  EXPECT_EQ(result.site.hostName, c.host) << c.name;
  EXPECT_EQ(result.site.port, c.port) << c.name;
  EXPECT_EQ(result.site.initialFolder, c.folder) << c.name;
  EXPECT_EQ(result.site.anonymous, c.anonymous) << c.name;
  EXPECT_EQ(result.site.userName, c.user) << c.name;
  EXPECT_EQ(result.site.password, c.password) << c.name;
  EXPECT_EQ(result.site.downloadFolder, "/tmp/downloads") << "the options stay";
}

// Answers of a user who knows the address. The login defaults to anonymous, so rows about named
// users pass all four arguments.
WizardAnswers Typed(std::string address, bool anonymous = true, std::string user = {},
                    std::string password = {}) {
  WizardAnswers answers;
  answers.knowsAddress = true;
  answers.typedAddress = std::move(address);
  answers.anonymous = anonymous;
  answers.userName = std::move(user);
  answers.password = std::move(password);
  return answers;
}

// Answers of a user who picked from the directory. An address typed earlier may remain in the
// answers, and knowsAddress being false is what must keep it out of the result.
WizardAnswers Listed(std::string address, std::string typedBefore = {}) {
  WizardAnswers answers;
  answers.knowsAddress = false;
  answers.directoryAddress = std::move(address);
  answers.typedAddress = std::move(typedBefore);
  return answers;
}

// The folder loses the slash after the host but keeps its last one: "/pub/gnu/" becomes
// "pub/gnu/", and a lone "/" becomes empty. A login inside the address is dropped in both login
// rows; the user comes from the page or is anonymous.
INSTANTIATE_TEST_SUITE_P(
    Cases, WizardResultTest,
    testing::Values(
        AnswerCase{"FinishedOnTheFirstPageWantsTheDialog",
                   [] {
                     // The address alone would give a site, so this row shows that finishing on
                     // the first page takes precedence.
                     WizardAnswers a = Typed("ftp.alpha.beta");
                     a.finishedOnFirstPage = true;
                     return a;
                   }(),
                   WizardResultKind::DialogWanted},
        AnswerCase{"BareHostIsAnAnonymousSite", Typed("ftp.alpha.beta"), WizardResultKind::Site,
                   "ftp.alpha.beta", 21, "", true},
        AnswerCase{"FolderPathKeepsItsTrailingSlash", Typed("ftp://ftp.alpha.beta:2121/pub/gnu/"),
                   WizardResultKind::Site, "ftp.alpha.beta", 2121, "pub/gnu/", true},
        AnswerCase{"FolderIsPercentDecoded", Typed("ftp://ftp.alpha.beta/my%20files/"),
                   WizardResultKind::Site, "ftp.alpha.beta", 21, "my files/", true},
        AnswerCase{"LoginInTheAddressIsIgnoredWhileAnonymous",
                   Typed("ftp://joe:pw@ftp.alpha.beta/"), WizardResultKind::Site,
                   "ftp.alpha.beta", 21, "", true},
        AnswerCase{"PageLoginReplacesTheAddressLogin",
                   Typed("ftp://joe:pw@ftp.alpha.beta/", false, "amy", "secret"),
                   WizardResultKind::Site, "ftp.alpha.beta", 21, "", false, "amy", "secret"},
        AnswerCase{"ListedSiteWinsOverAnAddressTypedBefore",
                   Listed("ftp://ftp.gamma.delta/pub/", "ftp.alpha.beta"), WizardResultKind::Site,
                   "ftp.gamma.delta", 21, "pub/", true},
        AnswerCase{"FileAddressGivesNoSite", Typed("ftp://ftp.alpha.beta/pub/readme.txt"),
                   WizardResultKind::NoSite},
        AnswerCase{"EmptyAddressGivesNoSite", Typed(""), WizardResultKind::NoSite}),
    [](const testing::TestParamInfo<AnswerCase>& info) { return std::string(info.param.name); });

TEST(TypedAddressTest, TellsSitesFromFilesAndFromText) {
  struct Case {
    const char* address;
    TypedAddressKind kind;
  };
  // The final slash separates a folder, which is a site, from a file such as readme.txt. Port
  // 99999 is above 65535, the highest port there is, so that address is no site at all.
  const Case cases[] = {{"ftp.alpha.beta", TypedAddressKind::Site},
                        {"127.0.0.1", TypedAddressKind::Site},
                        {"ftp://ftp.alpha.beta/pub/", TypedAddressKind::Site},
                        {"ftp://ftp.alpha.beta/pub/readme.txt", TypedAddressKind::File},
                        {"ftp://", TypedAddressKind::NotSite},
                        {"ftp://ftp.alpha.beta:99999/", TypedAddressKind::NotSite},
                        {"ftp://ftp.alpha.beta/pub;mode=x", TypedAddressKind::NotSite}};
  for (const Case& c : cases) EXPECT_EQ(CheckTypedAddress(c.address), c.kind) << c.address;
}

}  // namespace
}  // namespace ftp_wizard
