// The certificate question: what it shows, what each way out answers, and a picture of it
// under build/screenshots/.

#include "ftp/app/tlsprompt/CertificateDialog.h"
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

// Builds one certificate question with three problems and puts it to the dialog in two ways. The
// first test owns the dialog, so it can read labels, fields and the default button before pressing
// Enter. The second goes through CQtCertificatePrompter, whose AskTrust returns only once the
// modal dialog has been answered, so the click is queued beforehand. Expected texts are largely
// taken from the same prompt, so changing the sample data changes both sides together.
CertificatePrompt SelfSigned() {
  CertificatePrompt prompt;
  prompt.host = "ftp.example.org";
  prompt.port = 21;
  prompt.certificate.subject = "CN=localhost";
  prompt.certificate.issuer = "CN=localhost";
  prompt.certificate.validFrom = "Dec 21 13:43:01 2026 GMT";
  prompt.certificate.validUntil = "Dec 23 13:43:01 2026 GMT";
  prompt.certificate.sha256Fingerprint =
      "31:6A:28:4D:CE:ED:4D:80:4D:90:60:5E:BF:E7:81:90:58:29:62:24:FB:04:6E:CC:08:2E:61:8C:77:FF:66:D5";
  prompt.certificate.problems = {"certificate has expired", "Hostname mismatch", "self-signed certificate"};
  prompt.certificate.problem = "certificate has expired; Hostname mismatch; self-signed certificate";
  return prompt;
}

TEST(CertificateDialog, ShowsTheCertificateAndCancelIsTheDefault) {
  CCertificateDialog dialog(SelfSigned());
  dialog.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
  const QString warning = dialog.findChild<QLabel*>("warning")->text();
  EXPECT_TRUE(warning.contains("ftp.example.org:21")) << warning.toStdString();
  for (const std::string& problem : SelfSigned().certificate.problems) {
    EXPECT_TRUE(warning.contains(QString::fromStdString(problem))) << warning.toStdString();
  }
  // The names are compared as a whole ordered list, so a line edit that is added, removed or moved
  // in the dialog fails this test. The texts are only searched for the fingerprint.
  QStringList shown;
  QStringList names;
  for (QLineEdit* field : dialog.findChildren<QLineEdit*>()) {
    EXPECT_TRUE(field->isReadOnly());
    shown << field->text();
    names << field->accessibleName();
  }
  EXPECT_TRUE(shown.contains(QString::fromStdString(SelfSigned().certificate.sha256Fingerprint)));
  EXPECT_EQ(names, (QStringList{"Subject", "Issuer", "Valid from", "Valid until", "SHA-256 fingerprint"}));
  EXPECT_TRUE(dialog.findChild<QPushButton*>("cancel")->isDefault());

  const QString folder = QString(VELMORA_BINARY_DIR) + "/screenshots";
  // QPixmap::save does not create folders, so the folder has to exist first. mkpath also succeeds
  // when it is already there.
  QDir().mkpath(folder);
  EXPECT_TRUE(dialog.grab().save(folder + "/certificate-dialog.png"));

  // Enter takes the default button: the certificate is refused.
  QTest::keyClick(&dialog, Qt::Key_Return);
  EXPECT_EQ(dialog.Choice(), TrustChoice::Refuse);
}

TEST(CertificateDialog, EachWayOutGivesItsChoice) {
  // The third case ticks the box and then cancels: a ticked "always" must not turn a refusal into
  // lasting trust.
  struct Case {
    bool always;
    const char* button;
    TrustChoice choice;
  } cases[] = {{false, "connect", TrustChoice::ThisTime},
               {true, "connect", TrustChoice::Always},
               {true, "cancel", TrustChoice::Refuse}};
  for (const Case& c : cases) {
    CQtCertificatePrompter prompter;
    // AskTrust blocks in the dialog's own event loop, so the answer is queued before the call. The
    // zero timer fires once that loop runs, when the dialog is already the active modal widget.
    QTimer::singleShot(0, [&] {
      auto* dialog = dynamic_cast<CCertificateDialog*>(QApplication::activeModalWidget());
      ASSERT_NE(dialog, nullptr);
      if (c.always) dialog->findChild<QCheckBox*>("always")->setChecked(true);
      QTest::mouseClick(dialog->findChild<QPushButton*>(c.button), Qt::LeftButton);
    });
    EXPECT_EQ(prompter.AskTrust(SelfSigned()), c.choice) << c.button;
  }
}

}  // namespace
