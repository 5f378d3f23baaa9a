/*
 * Builds the two Qt dialogs that ask for login data and hand the edited record back through
 * Result(). The password dialog keeps a copy of its prompt and lays the fields over it; the login
 * dialog keeps a model that decides what its fields show. There, toggling the anonymous box makes
 * a round trip: the fields go into the model, the model switches, and the model is shown again.
 * The child widgets belong to their dialog and go with it, so Result() must be called while the
 * dialog exists.
 */
#include "ftp/app/loginprompt/LoginDialogs.h"

#include "framework/help/HelpTopics.h"
#include "ftp/engine/session/LogSink.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QStyle>
#include <QVBoxLayout>

namespace {

QString Text(const std::string& text) { return QString::fromStdString(text); }

// The style supplies both the picture and its size, so the icon matches the message boxes of the
// desktop. Top alignment keeps it beside the first line when the fields stand taller.
QLabel* QuestionIcon(QWidget* parent) {
  auto* icon = new QLabel(parent);
  const int size = parent->style()->pixelMetric(QStyle::PM_MessageBoxIconSize);
  icon->setPixmap(parent->style()->standardIcon(QStyle::SP_MessageBoxQuestion).pixmap(size, size));
  icon->setAlignment(Qt::AlignTop);
  return icon;
}

// Ok and Cancel end the dialog through accept() and reject(). The accepted signal that follows Ok
// is what CQtLoginPrompter listens for to fetch the result.
QDialogButtonBox* OkCancel(QDialog* dialog) {
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, dialog);
  QObject::connect(buttons, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
  QObject::connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
  return buttons;
}

}  // namespace

// The whole prompt is copied because Result() starts from it: what has no widget of its own, such
// as user and host, comes back unchanged.
CPasswordDialog::CPasswordDialog(const PasswordPrompt& prompt, QWidget* parent)
    : QDialog(parent), prompt_(prompt), password_(new QLineEdit(this)), remember_(new QCheckBox(tr("&Remember Password"), this)) {
  setWindowTitle(tr("Password"));
  password_->setObjectName("password");
  password_->setEchoMode(QLineEdit::Password);
  password_->setText(Text(prompt.password));
  remember_->setObjectName("remember");
  remember_->setChecked(prompt.remember);

  auto* question = new QLabel(Text(FormatLogText("Please enter a password for %s on %s.", {prompt.user, prompt.host})), this);
  question->setObjectName("question");
  auto* fields = new QVBoxLayout;
  fields->addWidget(question);
  fields->addWidget(password_);
  fields->addWidget(remember_);
  auto* body = new QHBoxLayout;
  body->addWidget(QuestionIcon(this));
  body->addLayout(fields);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(body);
  layout->addWidget(OkCancel(this));

  password_->setWhatsThis(tr("Your password on this site. It is sent to the server to log you in; "
                             "over plain FTP it travels unprotected."));
  remember_->setWhatsThis(tr("Keeps the password, protected, with the site, so that you are not "
                             "asked again."));
  framework::SetHelpTopic(this, QStringLiteral("ftp/logins.html#password"));
  framework::DescribeStandardButtons(this);
}

PasswordPrompt CPasswordDialog::Result() const {
  PasswordPrompt result = prompt_;
  result.password = password_->text().toStdString();
  result.remember = remember_->isChecked();
  return result;
}

CLoginDialog::CLoginDialog(const LoginCredentials& credentials, QWidget* parent)
    : QDialog(parent),
      model_(credentials),
      user_(new QLineEdit(this)),
      password_(new QLineEdit(this)),
      anonymous_(new QCheckBox(tr("&Anonymous FTP"), this)),
      remember_(new QCheckBox(tr("&Remember Password"), this)) {
  setWindowTitle(tr("Login"));
  user_->setObjectName("userName");
  password_->setObjectName("password");
  anonymous_->setObjectName("anonymous");
  remember_->setObjectName("remember");

  auto* group = new QGroupBox(Text(model_.Title()), this);
  group->setObjectName("loginGroup");
  auto* form = new QFormLayout(group);
  form->addRow(tr("&User Name:"), user_);
  form->addRow(tr("&Password:"), password_);
  form->addRow(anonymous_);
  form->addRow(remember_);
  auto* body = new QHBoxLayout;
  body->addWidget(QuestionIcon(this));
  body->addWidget(group);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(body);
  layout->addWidget(OkCancel(this));

  user_->setWhatsThis(tr("Your user name on this site."));
  password_->setWhatsThis(tr("Your password on this site."));
  anonymous_->setWhatsThis(tr("Logs in as \"anonymous\" with your e-mail address as the password, "
                              "as public sites expect."));
  remember_->setWhatsThis(tr("Keeps the user name and password, protected, with the site."));
  framework::SetHelpTopic(this, QStringLiteral("ftp/logins.html#login"));
  framework::DescribeStandardButtons(this);

  ShowModel();
  connect(anonymous_, &QCheckBox::toggled, this, [this](bool anonymous) {
    // What was typed must reach the model before the switch, as ShowModel() overwrites both text
    // fields from the model and the typed text would be lost.
    TakeFields();
    model_.SetAnonymous(anonymous);
    ShowModel();
  });
}

void CLoginDialog::TakeFields() {
  model_.SetUserField(user_->text().toStdString());
  model_.SetPasswordField(password_->text().toStdString());
  // A disabled box shows the model's value and not a choice of the user, so it is not read back.
  if (remember_->isEnabled()) model_.SetRemember(remember_->isChecked());
}

void CLoginDialog::ShowModel() {
  // setChecked() emits toggled when the state changes. Blocked, it cannot re-enter the handler,
  // which would read the fields back in the middle of this update.
  const QSignalBlocker blockAnonymous(anonymous_);
  user_->setText(Text(model_.UserField()));
  password_->setText(Text(model_.PasswordField()));
  password_->setEchoMode(model_.PasswordMasked() ? QLineEdit::Password : QLineEdit::Normal);
  anonymous_->setChecked(model_.Anonymous());
  remember_->setChecked(model_.Remember());
  remember_->setEnabled(model_.RememberEnabled());
}

// Being const, this repeats the steps of TakeFields() on a copy of the model. The fields must be
// read here because typing alone does not update model_; only a toggle of the anonymous box does.
LoginCredentials CLoginDialog::Result() const {
  CLoginDialogModel current = model_;
  current.SetUserField(user_->text().toStdString());
  current.SetPasswordField(password_->text().toStdString());
  if (remember_->isEnabled()) current.SetRemember(remember_->isChecked());
  return current.Result();
}
