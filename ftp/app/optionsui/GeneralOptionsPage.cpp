/*
 * Builds the general page, fills it and stores it from two places: the e-mail address and the
 * viewer live in the current user's settings keys, the rest in the options record. The format list
 * is rebuilt whenever the transfer type changes and is empty for binary, so the chosen format is
 * kept in a member and not in the list. The filling flag separates signals raised by the code from
 * those raised by the user.
 */
#include "ftp/app/optionsui/GeneralOptionsPage.h"

#include "framework/dialogs/DialogControls.h"
#include "framework/settings/SettingsKey.h"
#include "ftp/app/optionsui/OptionsTexts.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace ftp_options {
namespace {

constexpr int kSpinLimit = 32767;
// List positions are cast to AsciiFormat and added to kFirstAsciiFormat, so this count must fit
// both the enum and the texts.
constexpr int kAsciiFormatCount = 4;

QSpinBox* MakeSpin(QWidget* parent) {
  auto* spin = new QSpinBox(parent);
  // Values set from the record are limited to this range as well: -1 shows as 0 and 40000 as
  // 32767, and OK stores what is shown.
  spin->setRange(0, kSpinLimit);
  return spin;
}

}  // namespace

CGeneralOptionsPage::CGeneralOptionsPage(SiteSettings& options, const OptionsServices& services)
    : COptionsPage(tr("General"), options, services) {
  auto* typeGroup = new QGroupBox(tr("Transfer type"), this);
  ascii_ = new QRadioButton(tr("A&SCII"), typeGroup);
  binary_ = new QRadioButton(tr("&Binary"), typeGroup);
  formatLabel_ = new QLabel(OptionsText(text::kChooseAsciiParameter), typeGroup);
  format_ = new QComboBox(typeGroup);
  framework::LabelControl(formatLabel_, format_);
  auto* typeLayout = new QVBoxLayout(typeGroup);
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(ascii_);
  buttons->addWidget(binary_);
  buttons->addStretch(1);
  typeLayout->addLayout(buttons);
  typeLayout->addWidget(formatLabel_);
  typeLayout->addWidget(format_);

  retries_ = MakeSpin(this);
  delay_ = MakeSpin(this);
  delay_->setSuffix(tr(" ms"));
  email_ = new QLineEdit(this);
  viewer_ = new QLineEdit(this);
  auto* fields = new QFormLayout;
  const std::pair<QString, QWidget*> rows[] = {{tr("Login &retries:"), retries_},
                                               {tr("Delay on &keyboard select:"), delay_},
                                               {tr("&Email address:"), email_},
                                               {tr("Text &viewer:"), viewer_}};
  for (const auto& [text, control] : rows) {
    auto* label = new QLabel(text, this);
    framework::LabelControl(label, control);
    fields->addRow(label, control);
  }

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(typeGroup);
  layout->addLayout(fields);
  layout->addStretch(1);

  Help().SetHelp({
      {ascii_, tr("Transfers files as text, turning line ends into the local form.")},
      {binary_, tr("Transfers files byte for byte.")},
      {format_, tr("The format parameter sent with an ASCII transfer type.")},
      {retries_, tr("How often a login that the server closes is tried again without asking.")},
      {delay_, tr("How long the folder tree waits after a key before it lists the folder.")},
      {email_, tr("Sent as the password of anonymous logins.")},
      {viewer_, tr("The program that shows text files.")},
  });

  // One connection covers both buttons: they exclude each other within the group, so choosing
  // binary toggles this one off.
  connect(ascii_, &QRadioButton::toggled, this, [this](bool on) {
    ShowTransferType(on);
    Changed();
  });
  connect(format_, &QComboBox::currentIndexChanged, this, [this](int index) {
    if (filling_) return;
    // An empty list reports index -1, which is no format; the member then keeps the last real
    // choice.
    if (ascii_->isChecked() && index >= 0) asciiFormat_ = static_cast<AsciiFormat>(index);
    Changed();
  });
  for (QSpinBox* spin : {retries_, delay_}) {
    connect(spin, &QSpinBox::valueChanged, this, [this] { Changed(); });
  }
  for (QLineEdit* edit : {email_, viewer_}) {
    connect(edit, &QLineEdit::textEdited, this, [this] { Changed(); });
  }
}

void CGeneralOptionsPage::OnInitPage() {
  filling_ = true;
  const SiteSettings& options = Options();
  // Must be loaded before the buttons are set, because checking ASCII runs ShowTransferType, which
  // selects this format in the list.
  asciiFormat_ = options.asciiFormat;
  const bool asciiSelected = options.transferType == TransferType::Ascii;
  (asciiSelected ? ascii_ : binary_)->setChecked(true);
  // Called directly as well, since a button already in the wanted state emits nothing. On a first
  // fill with binary, ascii_ was never on, and without this call the format list would stay
  // enabled.
  ShowTransferType(asciiSelected);
  retries_->setValue(options.loginRetries);
  delay_->setValue(options.keyboardSelectDelayMs);
  CSettingsKey general(CSettingsKey::Root::CurrentUser, CSettingsKey::kGeneral);
  email_->setText(QString::fromStdString(general.GetString("EmailAddress")));
  CSettingsKey program(CSettingsKey::Root::CurrentUser);
  program.ChangeKey("Settings");
  viewer_->setText(QString::fromStdString(program.GetString("UserEditor")));
  filling_ = false;
}

void CGeneralOptionsPage::ShowTransferType(bool asciiSelected) {
  // This also runs inside OnInitPage, so the old value is put back at the end; a plain false would
  // end that fill too early.
  const bool wasFilling = filling_;
  filling_ = true;
  // Clearing the list and adding the first item both change the current index. Without filling_,
  // that first item would overwrite asciiFormat_ with 0. As it is, format 2 is selected again
  // after a switch to binary and back.
  format_->clear();
  if (asciiSelected) {
    for (int i = 0; i < kAsciiFormatCount; ++i) {
      format_->addItem(OptionsText(text::kFirstAsciiFormat + i));
    }
    format_->setCurrentIndex(static_cast<int>(asciiFormat_));
  }
  format_->setEnabled(asciiSelected);
  formatLabel_->setText(OptionsText(asciiSelected ? text::kChooseAsciiParameter : text::kNoParameter));
  framework::NameControl(format_, formatLabel_->text());
  filling_ = wasFilling;
}

void CGeneralOptionsPage::OnOK() {
  CSettingsKey general(CSettingsKey::Root::CurrentUser, CSettingsKey::kGeneral);
  general.SetString("EmailAddress", email_->text().toStdString());
  CSettingsKey program(CSettingsKey::Root::CurrentUser);
  program.ChangeKey("Settings");
  program.SetString("UserEditor", viewer_->text().toStdString());
  SiteSettings& options = Options();
  options.transferType = ascii_->isChecked() ? TransferType::Ascii : TransferType::Binary;
  // Taken from the member because the list is empty while binary is selected; the ASCII format
  // thus survives saving a binary setup.
  options.asciiFormat = asciiFormat_;
  options.loginRetries = retries_->value();
  options.keyboardSelectDelayMs = delay_->value();
  SaveOptions();
}

}  // namespace ftp_options
