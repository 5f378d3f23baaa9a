/*
 * Builds one of two dialogs about an SSH host key, chosen by the prompt's changed flag. An unknown
 * key gets a Connect button and a checkbox for remembering it; a changed key gets only Close, and
 * always_ stays null. changed_ is kept after construction because Choice() must know which form
 * was shown before it touches the checkbox. The key's type and fingerprint are shown in both
 * forms.
 */
#include "ftp/app/tlsprompt/HostKeyDialog.h"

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

namespace {

QString Text(const std::string& text) { return QString::fromStdString(text); }

QLineEdit* Field(const std::string& text, const QString& label, QWidget* parent) {
  auto* field = new QLineEdit(Text(text), parent);
  field->setReadOnly(true);
  field->setAccessibleName(QString(label).remove('&').remove(':'));
  field->setCursorPosition(0);
  // No upper limit here: the field asks for room for the whole fingerprint without scrolling,
  // since the user has to compare all of it.
  field->setMinimumWidth(field->fontMetrics().horizontalAdvance(field->text()) + 24);
  return field;
}

}  // namespace

CHostKeyDialog::CHostKeyDialog(const HostKeyPrompt& prompt, QWidget* parent)
    : QDialog(parent), changed_(prompt.changed) {
  const QString host = Text(prompt.host) + ":" + QString::number(prompt.port);
  setWindowTitle(changed_ ? tr("Host Key Changed") : tr("Unknown Host Key"));
  auto* warning = new QLabel(this);
  warning->setObjectName("warning");
  warning->setWordWrap(true);
  if (changed_) {
    warning->setText(tr("WARNING: the host key of %1 has changed!\n"
                        "Someone could be listening in between (a man-in-the-middle attack), or the "
                        "server was given a new key. The connection is refused.\n"
                        "If the change is expected, remove the old key from known_hosts "
                        "(ssh-keygen -R) and connect again.")
                         .arg(host));
  } else {
    warning->setText(tr("The authenticity of %1 cannot be established: known_hosts has no key for it.\n"
                        "Connect only if you know this key belongs to the server.")
                         .arg(host));
  }
  auto* icon = new QLabel(this);
  const int size = style()->pixelMetric(QStyle::PM_MessageBoxIconSize);
  icon->setPixmap(style()
                      ->standardIcon(changed_ ? QStyle::SP_MessageBoxCritical : QStyle::SP_MessageBoxWarning)
                      .pixmap(size, size));
  icon->setAlignment(Qt::AlignTop);

  auto* form = new QFormLayout;
  // Pointers into the prompt are enough, because Field() copies each text into its line edit
  // before the constructor ends.
  const std::pair<QString, const std::string*> rows[] = {
      {tr("Key &type:"), &prompt.keyType},
      {tr("&Fingerprint:"), &prompt.fingerprint},
  };
  for (const auto& [label, text] : rows) {
    QLineEdit* field = Field(*text, label, this);
    field->setWhatsThis(tr("The key the server showed; compare it with what the site's owner "
                           "publishes (ssh-keygen -l prints it so) before you trust it."));
    auto* caption = new QLabel(label, this);
    // The buddy makes the label's mnemonic, such as Alt+T for the key type, move the focus to the
    // field.
    caption->setBuddy(field);
    form->addRow(caption, field);
  }

  auto* buttons = new QDialogButtonBox(this);
  auto* text = new QVBoxLayout;
  text->addWidget(warning);
  text->addLayout(form);
  // With a changed key nothing is connected to accept(), so this form cannot end as accepted
  // through its buttons.
  if (changed_) {
    QPushButton* close = buttons->addButton(QDialogButtonBox::Close);
    // The same object name as Cancel in the other form, so a lookup by name finds the refusing
    // button in both.
    close->setObjectName("cancel");
    close->setDefault(true);
    close->setFocus();
    QObject::connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  } else {
    always_ = new QCheckBox(tr("&Always trust this key for this server (add it to known_hosts)"), this);
    always_->setObjectName("always");
    always_->setWhatsThis(tr("Adds the key to known_hosts, so that the question does not come back "
                             "while the server keeps it. Without the tick, it is trusted for this "
                             "connection only."));
    text->addWidget(always_);
    QPushButton* connect = buttons->addButton(tr("&Connect"), QDialogButtonBox::AcceptRole);
    connect->setObjectName("connect");
    connect->setWhatsThis(tr("Connects although known_hosts does not vouch for the key."));
    QPushButton* cancel = buttons->addButton(QDialogButtonBox::Cancel);
    cancel->setObjectName("cancel");
    cancel->setWhatsThis(tr("Does not connect. This is the safe answer when you are unsure."));
    // Going on takes a deliberate step: Enter pressed at once triggers Cancel.
    cancel->setDefault(true);
    cancel->setFocus();
    QObject::connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  }
  auto* body = new QHBoxLayout;
  body->addWidget(icon);
  body->addLayout(text);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(body);
  layout->addWidget(buttons);
  framework::SetHelpTopic(this, QStringLiteral("ftp/security.html#host-key"));
  framework::AddHelpButton(buttons, this);
}

TrustChoice CHostKeyDialog::Choice() const {
  // The test of changed_ comes first and guards the line below, where always_ would be null for a
  // changed key. A dialog closed in another way than by Connect also refuses, even with the box
  // ticked.
  if (changed_ || result() != QDialog::Accepted) return TrustChoice::Refuse;
  return always_->isChecked() ? TrustChoice::Always : TrustChoice::ThisTime;
}
