/*
 * Builds the warning about a certificate that failed verification and turns the way the dialog was
 * closed into a TrustChoice. The constructor lays out the problems, the certificate's fields and
 * the buttons from the prompt, which it does not keep. Connect and Cancel only set the dialog's
 * result; Choice() combines that with the checkbox, so it is to be called after the dialog has
 * finished.
 */
#include "ftp/app/tlsprompt/CertificateDialog.h"

#include "framework/help/HelpTopics.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

#include <algorithm>

namespace {

QString Text(const std::string& text) { return QString::fromStdString(text); }

// A read-only field: the text can be selected and copied, and is read out with its label.
QLineEdit* Field(const std::string& text, const QString& label, QWidget* parent) {
  auto* field = new QLineEdit(Text(text), parent);
  field->setReadOnly(true);
  // Screen readers get the label without its mnemonic and colon: "SHA-256 &fingerprint:" is
  // announced as "SHA-256 fingerprint".
  field->setAccessibleName(QString(label).remove('&').remove(':'));
  field->setCursorPosition(0);
  // Wide enough to show the whole text (the fingerprint above all), within reason.
  const int baseline = field->fontMetrics().horizontalAdvance(QString(32, 'M'));
  const int whole = field->fontMetrics().horizontalAdvance(field->text()) + 16;
  // At least 32 and at most 96 letters M wide. If an M takes 10 pixels, a 500-pixel text gets 516,
  // a short one 320, and a 2000-pixel one stops at 960 and may have to be scrolled.
  field->setMinimumWidth(std::min(std::max(baseline, whole), 3 * baseline));
  return field;
}

}  // namespace

CCertificateDialog::CCertificateDialog(const CertificatePrompt& prompt, QWidget* parent)
    : QDialog(parent), always_(new QCheckBox(tr("&Always trust this certificate for this server"), this)) {
  setWindowTitle(tr("Unverified Certificate"));
  const QString host = Text(prompt.host) + ":" + QString::number(prompt.port);
  // Every problem on a line of its own: an expired certificate for another host is two.
  std::vector<std::string> problems = prompt.certificate.problems;
  // The single problem text is a fallback for when the list is empty; with a filled list it is
  // left out.
  if (problems.empty() && !prompt.certificate.problem.empty()) problems.push_back(prompt.certificate.problem);
  QString list;
  for (const std::string& problem : problems) list += QStringLiteral("\n\u2022 ") + Text(problem);
  // Both texts go in with one arg() call, so a percent sign inside a problem's text is not taken
  // for a marker.
  auto* warning = new QLabel(tr("The certificate of %1 could not be verified:%2\n"
                                "Connect only if you know this certificate belongs to the server.")
                                 .arg(host, list),
                             this);
  warning->setObjectName("warning");
  warning->setWordWrap(true);
  auto* icon = new QLabel(this);
  const int size = style()->pixelMetric(QStyle::PM_MessageBoxIconSize);
  icon->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxWarning).pixmap(size, size));
  icon->setAlignment(Qt::AlignTop);

  auto* form = new QFormLayout;
  // Points to the prompt's strings instead of copying them; Field() copies the text, so nothing
  // refers to the prompt afterwards.
  const std::pair<QString, const std::string*> rows[] = {
      {tr("&Subject:"), &prompt.certificate.subject},
      {tr("&Issuer:"), &prompt.certificate.issuer},
      {tr("Valid &from:"), &prompt.certificate.validFrom},
      {tr("Valid &until:"), &prompt.certificate.validUntil},
      {tr("SHA-256 &fingerprint:"), &prompt.certificate.sha256Fingerprint},
  };
  for (const auto& [label, text] : rows) {
    QLineEdit* field = Field(*text, label, this);
    field->setWhatsThis(tr("What the certificate the server sent says; compare it with what the "
                           "site's owner publishes before you trust it."));
    auto* caption = new QLabel(label, this);
    caption->setBuddy(field);
    form->addRow(caption, field);
  }
  always_->setObjectName("always");
  always_->setWhatsThis(tr("Remembers this certificate for this server, so that the question does "
                           "not come back while the server keeps it. Without the tick, it is "
                           "trusted for this connection only."));

  auto* buttons = new QDialogButtonBox(this);
  QPushButton* connect = buttons->addButton(tr("&Connect"), QDialogButtonBox::AcceptRole);
  connect->setObjectName("connect");
  connect->setWhatsThis(tr("Connects although the certificate could not be verified."));
  QPushButton* cancel = buttons->addButton(QDialogButtonBox::Cancel);
  cancel->setObjectName("cancel");
  cancel->setWhatsThis(tr("Does not connect. This is the safe answer when you are unsure."));
  // Enter pressed right after the dialog opens refuses: Cancel is both the default button and the
  // one given the focus.
  cancel->setDefault(true);
  cancel->setFocus();
  QObject::connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  QObject::connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

  auto* text = new QVBoxLayout;
  text->addWidget(warning);
  text->addLayout(form);
  text->addWidget(always_);
  auto* body = new QHBoxLayout;
  body->addWidget(icon);
  body->addLayout(text);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(body);
  layout->addWidget(buttons);
  framework::SetHelpTopic(this, QStringLiteral("ftp/security.html#certificate"));
  framework::AddHelpButton(buttons, this);
}

TrustChoice CCertificateDialog::Choice() const {
  // Cancel, Escape, closing the window and a dialog that never ran all end here, whatever the
  // checkbox says.
  if (result() != QDialog::Accepted) return TrustChoice::Refuse;
  return always_->isChecked() ? TrustChoice::Always : TrustChoice::ThisTime;
}
