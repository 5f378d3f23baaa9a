/*
 * The error prompter's real message boxes are operated by timer callbacks. Showing a box blocks
 * the test until it is dismissed, so each test first schedules a step that finds the box, inspects
 * it and clicks a button. Values seen by the step are stored in locals and checked once the
 * blocking call has returned.
 */
#include "framework/prompt/QtSocketErrorPrompter.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

// Runs `step` on the modal box once it is shown; each step may schedule the next.
void WhenBoxShows(std::function<void(QMessageBox*)> step) {
  // The timer fires from the event loop, which the modal box itself runs, so this has to be called
  // before the box is opened. If no box is active yet, the step is scheduled again for the next
  // turn.
  QTimer::singleShot(0, [step = std::move(step)] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (!box) {
      WhenBoxShows(step);
      return;
    }
    step(box);
  });
}

// Gives null when the box has no such button, which is how the tests detect that ping is not
// offered.
QPushButton* PingButton(QMessageBox* box) { return box->findChild<QPushButton*>("pingButton"); }

TEST(QtSocketErrorPrompter, RetryBoxOffersPingOnlyWhenItCanBeOpened) {
  const struct {
    const char* name;
    bool withPing;
    QMessageBox::StandardButton pressed;
    RetryChoice expected;
  } cases[] = {
      {"retry without ping", false, QMessageBox::Retry, RetryChoice::Retry},
      {"cancel without ping", false, QMessageBox::Cancel, RetryChoice::Cancel},
      {"retry with ping", true, QMessageBox::Retry, RetryChoice::Retry},
      {"cancel with ping", true, QMessageBox::Cancel, RetryChoice::Cancel},
  };
  for (const auto& c : cases) {
    std::vector<std::string> pinged;
    CQtSocketErrorPrompter prompter;
    if (c.withPing) prompter.SetPingOpener([&](const std::string& host) { pinged.push_back(host); });
    EXPECT_EQ(prompter.PingAvailable(), c.withPing) << c.name;

    bool hadPing = false;
    bool openAfterPing = false;
    // Capturing locals by reference works because AskRetry does not return until the last click
    // has closed the box.
    WhenBoxShows([&](QMessageBox* box) {
      hadPing = PingButton(box) != nullptr;
      if (hadPing) {
        PingButton(box)->click();
        // Visibility is read between the two clicks, since the next click closes the box and would
        // hide whether Ping had done so.
        openAfterPing = box->isVisible();
      }
      box->button(c.pressed)->click();
    });
    EXPECT_EQ(prompter.AskRetry("Connection Error", "The remote host refused the connection.", "ftp.example.test"),
              c.expected)
        << c.name;
    EXPECT_EQ(hadPing, c.withPing) << c.name;
    if (c.withPing) {
      EXPECT_TRUE(openAfterPing) << c.name << ": Ping leaves the box open";
      EXPECT_EQ(pinged, std::vector<std::string>{"ftp.example.test"}) << c.name;
    }
  }
}

TEST(QtSocketErrorPrompter, MessageBoxShowsCaptionAndText) {
  CQtSocketErrorPrompter prompter;
  QString title;
  QString text;
  WhenBoxShows([&](QMessageBox* box) {
    // The texts are copied while the box is known to exist, and the click on Ok then lets
    // ShowError return.
    title = box->windowTitle();
    text = box->text();
    box->button(QMessageBox::Ok)->click();
  });
  prompter.ShowError("Error Sending Data", "The connection was reset by the remote host.");
  EXPECT_EQ(title, "Error Sending Data");
  EXPECT_EQ(text, "The connection was reset by the remote host.");
}

}  // namespace
