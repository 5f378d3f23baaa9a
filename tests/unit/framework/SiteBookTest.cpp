// Sites saved into the site book: the line appended to the book's list and the message
// that tells the book program about it.

#include "framework/sitebook/SiteBook.h"

#include "framework/document/BaseDoc.h"
#include "framework/settings/SettingsKey.h"
#include "platform/ipc/MessageEndpoint.h"
#include "tests/support/FileBytes.h"
#include "tests/support/LoopHelpers.h"
#include "tests/unit/framework/TempSettings.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

namespace {

// The smallest document the site book can work with: fixed address and host, and a name that each
// test can choose. Reading and writing are stubs, because only the three getters matter here.
class SiteDocument final : public COleBaseDoc {
 public:
  explicit SiteDocument(std::string name = "Demo")
      : COleBaseDoc(DocTemplateStrings::Parse("\nSite\nSite\n\n.ftp\nVelmoraFTP\nFTP Site"), "Ready", 4),
        name_(std::move(name)) {}
  std::string GetDisplayName() const override { return name_; }
  std::string GetAddress() const override { return "ftp://127.0.0.1/pub"; }
  std::string GetHostName() const override { return "127.0.0.1"; }

 protected:
  bool WriteDocument(std::string&) override { return false; }
  DocumentLoad ReadDocument(std::string_view) override { return {}; }

 private:
  std::string name_;
};

const std::string kClassId = "{11E633E0-8FA8-11CE-A78E-0000C08EBD97}";

// Case and a trailing slash on the folder make no difference, but the match must end at a path
// separator and start at the beginning. So Bookshelf is not inside Book, the folder is not inside
// itself, and an empty folder holds nothing.
TEST(SiteBook, AFolderHoldsOnlyPathsBelowItsOwnComponents) {
  struct Case {
    const char* path;
    const char* folder;
    bool inside;
  };
  const Case cases[] = {
      {"/home/me/Book/site.ftp", "/home/me/Book", true},
      {"/HOME/me/book/site.ftp", "/home/me/Book/", true},
      {"/home/me/Book/sub/site.ftp", "/home/me/Book", true},
      {"/home/me/Bookshelf/site.ftp", "/home/me/Book", false},
      {"/tmp/home/me/Book/site.ftp", "/home/me/Book", false},
      {"/home/me/Book", "/home/me/Book", false},
      {"/home/me/site.ftp", "", false},
  };
  for (const Case& c : cases) EXPECT_EQ(IsInsideFolder(c.path, c.folder), c.inside) << c.path << " in " << c.folder;
}

// Sets up a book folder, the list file's folder and a listener that plays the part of the book
// program. Messages are kept by name in heard_, in the order they arrive.
class SiteBookTest : public ::testing::Test {
 protected:
  SiteBookTest() {
    // Set before the listener is opened at the end, so that a lookup of the runtime folder finds
    // the temporary one.
    setenv("XDG_RUNTIME_DIR", runtime_.path().toUtf8().constData(), 1);
    book_ = dir_.filePath("Book").toStdString();
    const std::string extensions = dir_.filePath("extensions").toStdString();
    // The list file itself is not created, only its folder. The tests thus start without any list.
    QDir().mkpath(QString::fromStdString(extensions + "/Almanor"));
    CSettingsKey general(CSettingsKey::Root::CurrentUser, CSettingsKey::kGeneral);
    // The code under test is given neither folder by the tests. It has to find both through these
    // settings.
    general.SetString("AlmanorPath", book_);
    general.SetString("ExtensionPath", extensions);
    list_ = extensions + "/Almanor/SavetoAlmanor";
    listener_ = platform::MessageEndpoint::Open([this](const platform::IpcMessage& m) { heard_.push_back(m.name); });
  }
  ~SiteBookTest() override { unsetenv("XDG_RUNTIME_DIR"); }

  TempSettings settings_;
  QTemporaryDir dir_;
  QTemporaryDir runtime_;
  std::string book_;
  std::string list_;
  std::unique_ptr<platform::MessageEndpoint> listener_;
  std::vector<std::string> heard_;
};

TEST_F(SiteBookTest, ASiteSavedIntoTheBookIsAppendedAndAnnounced) {
  SiteDocument document;
  EXPECT_TRUE(AnnounceSavedSite(book_ + "/Demo.ftp", document, kClassId));
  EXPECT_FALSE(AnnounceSavedSite(dir_.filePath("elsewhere.ftp").toStdString(), document, kClassId));
  EXPECT_TRUE(RecordInBook(book_ + "/Other.ftp"));
  // An announced site gives path, address, host, name and class identifier, separated by tabs.
  // RecordInBook gives the path alone. Both lines end in a carriage return and line feed, and the
  // site outside the book leaves no line.
  EXPECT_EQ(ReadWhole(list_), book_ + "/Demo.ftp\tftp://127.0.0.1/pub\t127.0.0.1\tDemo\t" + kClassId +
                                  "\r\n" + book_ + "/Other.ftp\r\n");
  // Messages are delivered by the event loop, so the test has to run it. Two are expected, one for
  // each line appended.
  ASSERT_TRUE(testing_support::RunLoopUntil([&] { return heard_.size() == 2; }));
  EXPECT_EQ(heard_[0], kIncomingUpdateMessage);
}

TEST_F(SiteBookTest, ASitePickedToOpenIsRecordedOnlyWhenItIsInTheBook) {
  EXPECT_TRUE(RecordPickedSite(book_ + "/Picked.ftp"));
  EXPECT_FALSE(RecordPickedSite(dir_.filePath("Elsewhere.ftp").toStdString()));
  EXPECT_EQ(ReadWhole(list_), book_ + "/Picked.ftp\r\n");
}

// The tab in the name would add a sixth field, and the line feed in the path would split the line
// in two. Both sites are refused whole and nothing is written, not even a shortened line.
TEST_F(SiteBookTest, AFieldThatWouldBreakTheLineKeepsTheSiteOutOfTheBook) {
  std::string why;
  EXPECT_FALSE(AnnounceSavedSite(book_ + "/Demo.ftp", SiteDocument("two\tparts"), kClassId, &why));
  EXPECT_FALSE(AnnounceSavedSite(book_ + "/a\nb.ftp", SiteDocument(), kClassId, &why));
  EXPECT_FALSE(why.empty());
  EXPECT_EQ(ReadWhole(list_), "");
}

TEST_F(SiteBookTest, WithoutABookFolderNothingIsAnnounced) {
  // Overrides the folder set by the fixture. An empty book folder contains no path, so every site
  // counts as outside.
  CSettingsKey(CSettingsKey::Root::CurrentUser, CSettingsKey::kGeneral).SetString("AlmanorPath", "");
  EXPECT_FALSE(AnnounceSavedSite("/home/me/site.ftp", SiteDocument(), kClassId));
  EXPECT_EQ(ReadWhole(list_), "");
}

}  // namespace
