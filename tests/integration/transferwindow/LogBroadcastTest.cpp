// An appearance change announced by one ftp window restyles the session log of another:
// the receiver reads the stored options again and redraws its logs in them.

#include "ftp/app/logbroadcast/LogRefreshBroadcast.h"

#include "framework/messages/WindowMessages.h"
#include "ftp/app/log/MainCommLog.h"
#include "ftp/app/options/FtpOptions.h"
#include "tests/support/LoopHelpers.h"
#include "tests/unit/framework/TempSettings.h"

#include <QImage>
#include <QPixmap>

#include <gtest/gtest.h>

namespace {

bool Shows(MainCommLog& log, uint32_t rgb) {
  const QImage image = log.viewport()->grab().toImage();
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      // The mask drops the alpha byte, and the match is exact: pixels blended by antialiasing do
      // not count, but one solid pixel is enough.
      if ((image.pixel(x, y) & 0xFFFFFFu) == rgb) return true;
    }
  }
  return false;
}

TEST(LogBroadcast, AnErrorColourChangedInOneWindowReachesTheOthersLog) {
  TempSettings settings;
  constexpr uint32_t kGreen = 0x00AA00;
  SiteSettings changing;
  // Stores a known starting set first, so that both copies agree until the colour is changed.
  SaveOptions(changing);
  SiteSettings other;
  LoadOptions(other);

  CWindowMessages announcer;
  int ownReloads = 0;
  CLogRefreshListener own(announcer, [&] { ++ownReloads; });
  CWindowMessages receiver;
  ASSERT_NE(receiver.Id(), 0u);
  int reloads = 0;
  CLogRefreshListener listener(receiver, [&] {
    ++reloads;
    LoadOptions(other);
  });
  // The log asks this function for its options, so what the listener loads into `other` is what a
  // redraw uses.
  MainCommLog log(nullptr, [&] { return other; });
  log.resize(320, 120);
  log.LogCategory(LogCategory::Error);
  log.LogWrite("550 Permission denied: the colour of errors\r\n");
  // Green must be absent beforehand, or finding it later would prove nothing.
  ASSERT_FALSE(Shows(log, kGreen));

  changing.logColours[static_cast<int>(LogColour::Error)] = kGreen;
  SaveOptions(changing);
  EXPECT_GE(BroadcastLogRefresh(announcer), 1);
  ASSERT_TRUE(testing_support::RunLoopUntil([&] { return reloads >= 1; }));
  EXPECT_EQ(other.Colour(LogColour::Error), kGreen);
  EXPECT_TRUE(Shows(log, kGreen)) << "the error line is drawn in the new colour";

  // The loop runs a little longer so that a message wrongly sent back to the announcer has time to
  // arrive and be counted.
  testing_support::RunLoopFor(std::chrono::milliseconds(50));
  EXPECT_EQ(ownReloads, 0) << "the announcing window has restyled its logs already";
}

}  // namespace
