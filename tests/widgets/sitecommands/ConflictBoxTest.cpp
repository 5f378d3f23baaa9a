// The question about a retrieved file that exists here already: its buttons give the
// answers, Resume only where the file can be continued, and "Do this for all" goes along.

#include "ftp/app/sitecommands/ConflictBox.h"

#include "tests/support/Screenshot.h"

#include <QCheckBox>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

// Opens the conflict question once for each of four cases, presses a button from a timer while Ask
// is waiting, and checks the decision it returns. ButtonNamed looks a button up by its accessible
// name and gives null when there is none, which is how the test notices that Resume is absent.
QAbstractButton* ButtonNamed(QMessageBox& box, const QString& name) {
  for (QAbstractButton* button : box.buttons()) {
    if (button->accessibleName() == name) return button;
  }
  return nullptr;
}

TEST(ConflictBox, EachButtonGivesItsAnswerAndResumeOnlyWhenPossible) {
  struct Case {
    const char* button;
    bool canResume;
    bool forAll;
    ConflictDecision::Choice expected;
  };
  // Only the Skip row has canResume false, so that is the row where the Resume button must be
  // missing.
  for (const Case& c : {Case{"Replace", true, true, ConflictDecision::Replace},
                        Case{"Skip", false, false, ConflictDecision::Skip},
                        Case{"Resume", true, true, ConflictDecision::Resume},
                        Case{"Cancel", true, false, ConflictDecision::Cancel}}) {
    SCOPED_TRACE(c.button);
    CConflictBox box(nullptr, "/home/user/Downloads/report.pdf", 20000, 50000, c.canResume);
    EXPECT_EQ(ButtonNamed(box.Box(), "Resume") != nullptr, c.canResume);
    EXPECT_EQ(box.Box().defaultButton(), ButtonNamed(box.Box(), "Skip")) << "Enter never overwrites";
    // Ask does not return until a button is pressed, so the click is queued beforehand and runs
    // inside its event loop.
    QTimer::singleShot(0, [&] {
      if (c.canResume && std::string(c.button) == "Replace") {
        testing_support::SaveScreenshot(box.Box().grab(), "file-exists-question");
      }
      box.Box().checkBox()->setChecked(c.forAll);
      ButtonNamed(box.Box(), c.button)->click();
    });
    const ConflictDecision decision = box.Ask();
    EXPECT_EQ(decision.choice, c.expected);
    EXPECT_EQ(decision.forAll, c.forAll && c.expected != ConflictDecision::Cancel);
  }
}

}  // namespace
