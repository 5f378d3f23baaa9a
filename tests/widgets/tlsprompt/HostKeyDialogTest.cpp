// The SSH host key question: what it shows, what each way out answers, that a changed key
// cannot be accepted, and pictures of both forms under build/screenshots/.

#include "ftp/app/tlsprompt/HostKeyDialog.h"
#include "ftp/app/tlsprompt/QtCertificatePrompter.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// Puts one host key to the dialog as unknown and as changed, with the flag as the only difference
// between the two prompts. The first test owns the dialog and checks both forms, down to which
// widgets exist at all. The second asks through CQtCertificatePrompter, which blocks until a
// queued click has answered, and uses the unknown form because the buttons it presses must be
// there.
HostKeyPrompt NewKey(bool changed) {
  HostKeyPrompt prompt;
  prompt.host = "files.example.org";
  prompt.port = 22;
  prompt.keyType = "ED25519";
  prompt.fingerprint = "SHA256:GR25WF/MZyofLud32ALxoMscfISeW4FrDANNGn0xWyo";
  prompt.changed = changed;
  return prompt;
}

TEST(HostKeyDialog, ShowsTheKeyAsOpenSshPrintsItAndCancelIsTheDefault) {
  for (const bool changed : {false, true}) {
    SCOPED_TRACE(changed ? "changed" : "unknown");
    CHostKeyDialog dialog(NewKey(changed));
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    const QString warning = dialog.findChild<QLabel*>("warning")->text();
    EXPECT_TRUE(warning.contains("files.example.org:22")) << warning.toStdString();
    // Comparing with the flag tests both directions: the words must appear for a changed key and
    // must be absent for an unknown one.
    EXPECT_EQ(warning.contains("has changed"), changed) << warning.toStdString();
    QStringList shown;
    QStringList names;
    for (QLineEdit* field : dialog.findChildren<QLineEdit*>()) {
      EXPECT_TRUE(field->isReadOnly());
      shown << field->text();
      names << field->accessibleName();
    }
    // The whole list is compared, so an extra field fails too. NewKey(false) serves for both
    // forms, since the fingerprint does not depend on the flag.
    EXPECT_EQ(shown, (QStringList{"ED25519", QString::fromStdString(NewKey(false).fingerprint)}));
    EXPECT_EQ(names, (QStringList{"Key type", "Fingerprint"}));
    EXPECT_TRUE(dialog.findChild<QPushButton*>("cancel")->isDefault());
    // A changed key has no way to go on from here.
    EXPECT_EQ(dialog.findChild<QPushButton*>("connect") == nullptr, changed);
    // With changed true the lookup must give null, so both sides are true. With changed false the
    // box must exist, so both are false.
    EXPECT_EQ(dialog.findChild<QCheckBox*>("always") == nullptr, changed);

    const QString folder = QString(VELMORA_BINARY_DIR) + "/screenshots";
    QDir().mkpath(folder);
    // Each form has its own file name, or the second pass would overwrite the picture from the
    // first.
    EXPECT_TRUE(dialog.grab().save(folder + (changed ? "/host-key-changed.png" : "/host-key-unknown.png")));
    QTest::keyClick(&dialog, Qt::Key_Return);
    EXPECT_EQ(dialog.Choice(), TrustChoice::Refuse);
  }
}

TEST(HostKeyDialog, EachWayOutGivesItsChoice) {
  struct Case {
    bool always;
    const char* button;
    TrustChoice choice;
  } cases[] = {{false, "connect", TrustChoice::ThisTime},
               {true, "connect", TrustChoice::Always},
               {true, "cancel", TrustChoice::Refuse}};
  for (const Case& c : cases) {
    CQtCertificatePrompter prompter;
    // Queued before the blocking call below; it runs inside the dialog's event loop, where the
    // dialog can be found as the active modal widget.
    QTimer::singleShot(0, [&] {
      auto* dialog = dynamic_cast<CHostKeyDialog*>(QApplication::activeModalWidget());
      ASSERT_NE(dialog, nullptr);
      if (c.always) dialog->findChild<QCheckBox*>("always")->setChecked(true);
      QTest::mouseClick(dialog->findChild<QPushButton*>(c.button), Qt::LeftButton);
    });
    EXPECT_EQ(prompter.AskHostKey(NewKey(false)), c.choice) << c.button;
  }
}

}  // namespace
