/*
 * Tests the login dialogs as real Qt widgets and then the prompter that shows them modally.
 * Widgets are found by object name, driven by simulated input or direct calls, and the outcome is
 * read through Result or from the struct passed to the prompter. The prompter's calls block until
 * the dialog closes, so the step that answers it must be scheduled beforehand. All of this needs a
 * QApplication.
 */
#include "ftp/app/loginprompt/LoginDialogs.h"
#include "ftp/app/loginprompt/QtLoginPrompter.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>

namespace {

// Searches nested children too. A wrong name or type is recorded as a failure that shows the name,
// and null is still returned.
template <typename T>
T* Child(QWidget& parent, const char* name) {
  T* child = parent.findChild<T*>(name);
  EXPECT_NE(child, nullptr) << name;
  return child;
}

// A check box takes clicks on its box and label only, not on the rest of a stretched row.
void ClickBox(QCheckBox* box) { QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(6, box->height() / 2)); }

// The results of making the folder and saving the picture are not checked, so a picture that
// cannot be written does not fail a test.
void KeepScreenshot(QWidget& widget, const QString& name) {
  const QString folder = QString(VELMORA_BINARY_DIR) + "/test-logs";
  QDir().mkpath(folder);
  widget.grab().save(folder + "/" + name + ".png");
}

// The two pairs differ in every value, so a test can tell which one the fields show. `anonymous`
// keeps its default, with which the dialog opens on alice's pair.
LoginCredentials Alice() {
  LoginCredentials credentials;
  credentials.host = "ftp.example.org";
  credentials.userName = "alice";
  credentials.password = "secret";
  credentials.anonymousUserName = "anonymous";
  credentials.anonymousPassword = "me@example.org";
  credentials.remember = true;
  return credentials;
}

TEST(LoginDialogs, ThePasswordPromptNamesUserAndHostAndMasksThePassword) {
  CPasswordDialog dialog(PasswordPrompt{"alice", "ftp.example.org", "", false});
  dialog.show();
  // The click below is aimed at a position inside the check box, so the window has to be laid out
  // and on screen first.
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
  EXPECT_EQ(Child<QLabel>(dialog, "question")->text(), "Please enter a password for alice on ftp.example.org.");
  QLineEdit* password = Child<QLineEdit>(dialog, "password");
  EXPECT_EQ(password->echoMode(), QLineEdit::Password);
  QTest::keyClicks(password, "typed");
  ClickBox(Child<QCheckBox>(dialog, "remember"));
  KeepScreenshot(dialog, "password-prompt");
  const PasswordPrompt result = dialog.Result();
  EXPECT_EQ(result.password, "typed");
  EXPECT_TRUE(result.remember);
}

TEST(LoginDialogs, TheAnonymousBoxSwitchesThePairOfFields) {
  CLoginDialog dialog(Alice());
  dialog.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
  QLineEdit* user = Child<QLineEdit>(dialog, "userName");
  QLineEdit* password = Child<QLineEdit>(dialog, "password");
  QCheckBox* anonymous = Child<QCheckBox>(dialog, "anonymous");
  QCheckBox* remember = Child<QCheckBox>(dialog, "remember");
  EXPECT_EQ(Child<QGroupBox>(dialog, "loginGroup")->title(), "Login for ftp.example.org.");
  EXPECT_EQ(user->text(), "alice");
  EXPECT_EQ(password->echoMode(), QLineEdit::Password);
  EXPECT_TRUE(remember->isEnabled());

  // An edited name instead of the starting one: after both clicks, "alicia" proves that the typed
  // text was kept and not loaded again from the credentials.
  user->setText("alicia");
  ClickBox(anonymous);
  EXPECT_EQ(user->text(), "anonymous");
  EXPECT_EQ(password->text(), "me@example.org");
  EXPECT_EQ(password->echoMode(), QLineEdit::Normal) << "an e-mail address is shown in clear";
  EXPECT_FALSE(remember->isEnabled());
  KeepScreenshot(dialog, "login-dialog-anonymous");

  ClickBox(anonymous);
  EXPECT_EQ(user->text(), "alicia");
  EXPECT_EQ(password->text(), "secret");
  // The box is disabled in anonymous mode, but its tick from the starting credentials must survive
  // the way there and back.
  EXPECT_TRUE(remember->isChecked());

  const LoginCredentials result = dialog.Result();
  EXPECT_FALSE(result.anonymous);
  EXPECT_EQ(result.userName, "alicia");
  EXPECT_EQ(result.password, "secret");
  EXPECT_EQ(result.host, "ftp.example.org");
}

}  // namespace

namespace {

// Runs `step` on the dialog the prompter shows, once its modal loop is running.
void WithShownDialog(std::function<void(QDialog&)> step) {
  // A zero timer fires only once an event loop runs, here the dialog's own. The step is copied
  // into the lambda because this function has returned by then.
  QTimer::singleShot(0, [step] {
    auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    ASSERT_NE(dialog, nullptr);
    step(*dialog);
  });
}

TEST(QtLoginPrompter, AnAcceptedPromptHandsBackWhatWasTyped) {
  QWidget owner;
  owner.show();
  CQtLoginPrompter prompter(&owner);
  PasswordPrompt prompt{"alice", "ftp.example.org", "", false};
  // Has to come before AskPassword, which does not return until the dialog is closed.
  WithShownDialog([](QDialog& dialog) {
    dialog.findChild<QLineEdit*>("password")->setText("typed");
    dialog.accept();
  });
  ASSERT_TRUE(prompter.AskPassword(prompt));
  EXPECT_EQ(prompt.password, "typed");

  LoginCredentials credentials = Alice();
  // Rejecting gives false and leaves the caller's credentials as they were.
  WithShownDialog([](QDialog& dialog) { dialog.reject(); });
  EXPECT_FALSE(prompter.AskLogin(credentials));
  EXPECT_EQ(credentials.userName, "alice");
}

// A window that closes while its login question is open takes the dialog with it; the
// question then counts as not answered, and nothing is deleted twice.
TEST(QtLoginPrompter, AnOwnerThatGoesAwayLeavesTheQuestionUnanswered) {
  // Created on the heap because the step below deletes it while AskLogin is still waiting.
  auto* owner = new QWidget;
  owner->show();
  CQtLoginPrompter prompter(owner);
  LoginCredentials credentials = Alice();
  WithShownDialog([owner](QDialog&) { delete owner; });
  EXPECT_FALSE(prompter.AskLogin(credentials));
  EXPECT_EQ(credentials.password, "secret");
}

}  // namespace
