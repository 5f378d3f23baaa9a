// The watch between the site document and its reports: a tagged command holds the
// document's notices while it runs, a Cancel of one of its files stops the rest, and its
// waiter hears once of its end; other commands pass untouched.

#include "ftp/app/dragdrop/TransferWatch.h"
#include "tests/unit/document/DocTestSupport.h"

#include <gtest/gtest.h>

namespace {

class RecordingReports final : public CSiteTransferObserver {
 public:
  void TransferEvent(const TransferEventInfo& event) override {
    events.push_back(event.start);
    heldAtEvent.push_back(held());
  }
  int TransferProgress(int64_t, int64_t, int32_t, std::string_view, std::string_view) override { return answer; }
  void FileDone(std::string_view, bool, bool, bool, bool) override { heldAtFileDone.push_back(held()); }

  std::function<bool()> held;
  std::vector<bool> events, heldAtEvent, heldAtFileDone;
  int answer = 0;
};

class TransferWatchTest : public ::testing::Test {
 protected:
  TransferWatchTest() { reports_.held = [this] { return rig_.doc.TransferNoticesHeld(); }; }

  int32_t CookieWithValue(std::int64_t value) {
    TransferContext* context = rig_.doc.Model().Contexts().TakeTransfer();
    context->value = value;
    return rig_.doc.CookieFor(context);
  }
  void Event(bool start, int32_t cookie) {
    TransferEventInfo event;
    event.start = start;
    event.cookie = cookie;
    watch_.TransferEvent(event);
  }
  int Progress(int32_t cookie) { return watch_.TransferProgress(100, 10, cookie, "local", "remote"); }

  doc_test::DocRig rig_;
  RecordingReports reports_;
  CDropTransferWatch watch_{rig_.doc, reports_};
};

TEST_F(TransferWatchTest, ATaggedCommandIsQuietAndACancelStopsEveryFileAfterIt) {
  const std::int64_t tag = watch_.NewTag();
  const int32_t cookie = CookieWithValue(tag);
  int ends = 0;
  bool cancelled = false;
  watch_.WhenEnded(tag, [&](bool wasCancelled) {
    ++ends;
    cancelled = wasCancelled;
  });

  Event(true, cookie);
  EXPECT_EQ(Progress(cookie), 0);
  watch_.FileDone("local", true, false, false, false);
  reports_.answer = 1;  // the dialog's Cancel
  EXPECT_EQ(Progress(cookie), 1);
  reports_.answer = 0;  // the dialog counts Cancel afresh for the next file
  Event(true, cookie);
  EXPECT_EQ(Progress(cookie), 1) << "the files after a cancelled one stop as well";
  Event(false, cookie);

  EXPECT_EQ(reports_.heldAtEvent, (std::vector<bool>{true, true, true}));
  EXPECT_EQ(reports_.heldAtFileDone, (std::vector<bool>{true}));
  EXPECT_FALSE(rig_.doc.TransferNoticesHeld()) << "released at the end";
  EXPECT_EQ(ends, 1);
  EXPECT_TRUE(cancelled);
}

TEST_F(TransferWatchTest, OtherCommandsGiveTheirNoticesAndAnswerAsTheReportsDo) {
  const int32_t other = CookieWithValue(7);
  const std::int64_t tag = watch_.NewTag();
  const int32_t tagged = CookieWithValue(tag);
  // A tagged command that a reset dropped before its end leaves nothing held for the next.
  Event(true, tagged);
  Event(true, other);
  EXPECT_FALSE(rig_.doc.TransferNoticesHeld());
  watch_.FileDone("local", true, true, false, false);
  reports_.answer = 1;
  EXPECT_EQ(Progress(other), 1);
  reports_.answer = 0;
  EXPECT_EQ(Progress(other), 0) << "only a watched fetch keeps stopping";
  Event(false, other);
  EXPECT_EQ(reports_.heldAtFileDone, (std::vector<bool>{false}));
}

}  // namespace
