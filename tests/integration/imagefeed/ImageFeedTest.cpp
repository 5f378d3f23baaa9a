// Pictures handed to a stand-in image viewer while they arrive: chunk by chunk, with the
// end flag at the end, and without ever holding up the transfer.

#include "ftp/app/imagefeed/ImageFeed.h"

#include "framework/settings/SettingsKey.h"
#include "ftp/engine/transfer/TransferRequests.h"
#include "tests/integration/transfer/RealServers.h"
#include "tests/integration/transfer/TransferSession.h"
#include "tests/support/FileBytes.h"
#include "tests/support/LoopHelpers.h"
#include "tests/unit/framework/TempSettings.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <sstream>

namespace {

using namespace std::chrono_literals;

class ImageFeedTest : public ::testing::Test {
 protected:
  ImageFeedTest() : feed_(0x1234, viewer_, [this] { return nowMs_; }) {
    CSettingsKey(CSettingsKey::Root::Classes,
                 std::string("VelmoraImageManager\\protocol\\StdFileEditing\\server"))
        .SetDefault(VELMORA_BINARY_DIR "/tests/standins/standin-image-viewer");
    CSettingsKey(CSettingsKey::Root::CurrentUser, CSettingsKey::kGeneral)
        .SetDword("ViewIncrementalImages", 1);
    log_ = dir_.filePath("viewer.log").toStdString();
    // The viewer inherits the environment when it is started, so its variables must be set before
    // Begin; the tests that make it stop or stall do the same.
    setenv("VELMORA_VIEWER_LOG", log_.c_str(), 1);
  }
  // The variables belong to the whole test process and would otherwise reach the viewers of later
  // tests.
  ~ImageFeedTest() override {
    unsetenv("VELMORA_VIEWER_LOG");
    unsetenv("VELMORA_VIEWER_STOP_AFTER");
    unsetenv("VELMORA_VIEWER_STALL");
  }

  std::vector<std::string> ViewerLog() {
    std::istringstream lines(ReadWhole(log_));
    std::vector<std::string> entries;
    for (std::string line; std::getline(lines, line);) entries.push_back(line);
    return entries;
  }
  // The last line tells how the viewer finished: "end" after the end flag, "stopped" when it quit
  // early. The log may still be empty while the program starts, hence the check before back().
  bool ViewerEnded() {
    return testing_support::RunLoopUntil([&] {
      const auto log = ViewerLog();
      return !log.empty() && (log.back() == "end" || log.back() == "stopped");
    });
  }
  void FeedBlocks(const std::vector<size_t>& sizes) {
    for (size_t size : sizes) {
      const std::string block(size, 'p');
      feed_.Feed(block.data(), block.size());
    }
  }

  // The order of these members matters: feed_ uses viewer_, which uses launcher_, so they are
  // built in that order and destroyed in reverse.
  TempSettings settings_;
  QTemporaryDir dir_;
  std::string log_;
  int64_t nowMs_ = 1'000;
  platform::DetachedProcessLauncher launcher_;
  CRegisteredImageViewer viewer_{launcher_};
  CImageFeed feed_;
};

TEST_F(ImageFeedTest, HandsThePictureOverInChunksAndEndsWithTheEndFlag) {
  feed_.Begin(dir_.filePath("my photo.jpg").toStdString());
  ASSERT_TRUE(feed_.Active());
  // Blocks are gathered into chunks of 2048 bytes: four of 1024 make two chunks, and the last 904
  // go out as a short one once End is called.
  FeedBlocks({1024, 1024, 1024, 1024, 904});
  EXPECT_TRUE(feed_.End());
  ASSERT_TRUE(ViewerEnded());
  EXPECT_EQ(ViewerLog(), (std::vector<std::string>{"2048", "2048", "904", "end"}));
  EXPECT_TRUE(testing_support::RunLoopUntil([&] { return !feed_.Draining(); }));
}

TEST_F(ImageFeedTest, AViewerThatStopsEndsTheViewingButNotTheFeedersWork) {
  setenv("VELMORA_VIEWER_STOP_AFTER", "1", 1);
  feed_.Begin("/tmp/x/shot.GIF");
  FeedBlocks({2048});
  // Waits until the viewer has gone, so that the blocks after this meet a feed with nobody to take
  // them. They must be dropped, not kept as pending.
  ASSERT_TRUE(ViewerEnded());
  FeedBlocks({2048, 4096, 100});
  EXPECT_FALSE(feed_.End()) << "the picture was not shown whole";
  EXPECT_EQ(feed_.Pending(), 0u);
  EXPECT_EQ(ViewerLog(), (std::vector<std::string>{"2048", "stopped"}));
}

TEST_F(ImageFeedTest, AStalledViewerIsGivenUpAndNothingIsKeptForIt) {
  setenv("VELMORA_VIEWER_STALL", "1", 1);
  feed_.Begin("/tmp/x/big.bmp");
  FeedBlocks({4096});
  EXPECT_TRUE(feed_.Active()) << "a viewer may take its time";
  // Moves the feed's clock on by 12 seconds; the block fed next must find the viewer given up and
  // leave nothing pending.
  nowMs_ += 12'000;
  FeedBlocks({4096});
  EXPECT_FALSE(feed_.Active());
  EXPECT_EQ(feed_.Pending(), 0u);
  EXPECT_FALSE(feed_.End());
}

TEST_F(ImageFeedTest, StartsTheViewerOnlyForPicturesWhenTheUserWantsIt) {
  class CountingViewer : public CImageViewerStarter {
   public:
    bool Start(const std::string&) override { return ++starts, true; }
    int starts = 0;
  } counting;
  CImageFeed feed(1, counting, [this] { return nowMs_; });
  // None of these counts as a picture: .jpeg and .png are not among the endings taken, and "jpg"
  // is a bare name without a dot. A.TIF below shows that case does not matter.
  for (const char* name : {"a.jpeg", "a.png", "jpg", "/x/a.txt"}) feed.Begin(name);
  EXPECT_EQ(counting.starts, 0);
  feed.Begin("/x/A.TIF");
  EXPECT_EQ(counting.starts, 1);
  // The same feed object must obey the change, so the setting has to be read at each Begin and not
  // once when the feed is made.
  CSettingsKey(CSettingsKey::Root::CurrentUser, CSettingsKey::kGeneral)
      .SetDword("ViewIncrementalImages", 0);
  feed.Begin("/x/b.jpg");
  EXPECT_EQ(counting.starts, 1);
  EXPECT_FALSE(feed.End());
}

// Slashes become underscores and blanks are dropped, after the number and an underscore; the
// path's leading slash gives the double underscore in "77__home".
TEST(ImageFeedNames, TagsHoldNoBlanksOrSlashes) {
  EXPECT_EQ(ImageFeedTag(77, "/home/me/My Photos/a b.jpg"), "77__home_me_MyPhotos_ab.jpg");
  // The path part is cut to 120 characters: 305 go in, and the "1_" in front makes 122.
  EXPECT_EQ(ImageFeedTag(1, "/" + std::string(300, 'x') + ".jpg").size(), 2 + 120u);
}

TEST_F(ImageFeedTest, ARetrievedPictureReachesTheViewerAndTheDiskWhole) {
  transfer_tests::RealServer server(transfer_tests::ServerKind::Pyftpdlib);
  std::string error;
  if (!server.Start(error)) GTEST_SKIP() << error;
  std::string picture;
  // The step of 7 runs through all 256 byte values, zero and line ends included, so a transfer
  // that altered any of them would fail the comparison.
  for (int i = 0; i < 5000; ++i) picture += static_cast<char>(i * 7);
  WriteWhole(server.OnDisk("photo.jpg"), picture);
  transfer_tests::TransferSession session;
  ASSERT_TRUE(session.Login(server.Port()));
  CImageFeed feed(0x1234, viewer_);
  transfer::RetrieveRequest request;
  request.remoteNames = CNameList::Of({server.Remote("photo.jpg")});
  request.localNames = CNameList::Of({session.LocalPath("photo.jpg")});
  request.cookie = 5;
  request.type = 1;
  // The request holds only a pointer, so the feed has to outlive the transfer.
  request.imageFeed = &feed;
  transfer::Retrieve(session.engine, std::move(request));
  ASSERT_TRUE(session.Succeeded(5));
  ASSERT_TRUE(ViewerEnded());
  EXPECT_EQ(ReadWhole(session.LocalPath("photo.jpg")), picture);
  EXPECT_EQ(ViewerLog(), (std::vector<std::string>{"2048", "2048", "904", "end"}));
  ASSERT_EQ(session.owner.filesDone.size(), 1u);
  EXPECT_TRUE(session.owner.filesDone[0].imageShown);
}

}  // namespace
