// The installed cover pages: listed for the wizard once, and filled with a fax's values
// as plain text.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "faxhost/coverpages/CoverPages.h"
#include "faxhost/settings/FaxSettings.h"

using namespace faxtide;

namespace {

// Every test gets its own empty settings store in memory, and the destructor takes it out again,
// so a page list written by one test cannot reach the next. The pages themselves are read from the
// source tree.
class CoverPagesTest : public ::testing::Test {
 protected:
  CoverPagesTest() { InstallSettingsStore(std::make_unique<CMemorySettingsStore>()); }
  ~CoverPagesTest() override { InstallSettingsStore(nullptr); }
  static constexpr const char* kShipped = VELMORA_SOURCE_DIR "/faxhost/coverpages";
};

TEST_F(CoverPagesTest, TheInstalledPagesAreListedOnceAndAListKeptByTheUserStays) {
  ASSERT_TRUE(RegisterCoverPages(kShipped));
  auto listed = SettingsStore().TextValues(kCoverPagesKey);
  ASSERT_TRUE(listed);
  // Pairs of file name and title, in the order of the file names. A page added to the shipped
  // folder has to be added here and to the count of 3 below.
  std::vector<std::pair<std::string, std::string>> expected{
      {"formal.cov", "Formal"}, {"simple.cov", "Simple"}, {"urgent.cov", "Urgent"}};
  EXPECT_EQ(*listed, expected);

  // The user removed one; the next start does not bring it back.
  InstallSettingsStore(std::make_unique<CMemorySettingsStore>());
  // The key now holds one page before registering. Because a list exists, RegisterCoverPages
  // reports success and adds nothing, so the size stays 1 instead of going back to 3.
  SettingsStore().WriteText(kCoverPagesKey, "formal.cov", "Formal");
  ASSERT_TRUE(RegisterCoverPages(kShipped));
  EXPECT_EQ(SettingsStore().TextValues(kCoverPagesKey)->size(), 1u);

  // The build puts the same pages beside the fax program.
  EXPECT_EQ(InstalledCoverPages(VELMORA_BINARY_DIR "/fax/coverpages").size(), 3u);
}

TEST_F(CoverPagesTest, ValuesAreFilledInAsPlainText) {
  CoverFields fields;
  fields.to = "Ann <b>Smith</b> & Co";
  fields.number = "555-0100";
  // The subject looks like a placeholder while message has a value of its own. If filled text were
  // searched again, the subject would turn into "Two pages follow."; it must stay as typed.
  fields.subject = "{{message}}";
  fields.message = "Two pages follow.";
  std::string html = FilledCoverPage("formal.cov", fields, kShipped);
  // Markup in a value is escaped, so <b> arrives as &lt;b&gt; and is shown as text instead of
  // making the name bold.
  EXPECT_NE(html.find("Ann &lt;b&gt;Smith&lt;/b&gt; &amp; Co"), std::string::npos) << html;
  EXPECT_NE(html.find("555-0100"), std::string::npos);
  EXPECT_NE(html.find("{{message}}"), std::string::npos) << "a value is not filled again";
  EXPECT_NE(html.find("Two pages follow."), std::string::npos);
  EXPECT_EQ(html.find("{{to}}"), std::string::npos);
}

TEST_F(CoverPagesTest, ANameOutsideTheFolderGivesTheQuickCoverPage) {
  QTemporaryDir dir;
  QFile outside(dir.filePath("secret.cov"));
  ASSERT_TRUE(outside.open(QIODevice::WriteOnly));
  outside.write("<title>Secret</title>secret text {{to}}");
  outside.close();
  CoverFields fields;
  fields.to = "Ann";
  // A name that climbs out of the folder, one without a file and an empty one. Each gives the
  // built-in page, still filled with the recipient, and not an empty text.
  for (const std::string& name : {std::string("../") + QDir(dir.path()).dirName().toStdString() +
                                      "/secret.cov",
                                  std::string("missing.cov"), std::string()}) {
    SCOPED_TRACE(name);
    std::string html = FilledCoverPage(name, fields, kShipped);
    EXPECT_EQ(html.find("secret text"), std::string::npos);
    EXPECT_NE(html.find("Quick Cover Page"), std::string::npos);
    EXPECT_NE(html.find("Ann"), std::string::npos);
  }
}

}  // namespace
