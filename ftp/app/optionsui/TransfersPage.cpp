/*
 * Edits the download folder, the yes/no choices for downloads and two numeric limits of one
 * options object. The constructor builds and connects the controls but gives them no values;
 * OnInitPage fills them from Options(), and OnOK writes them back, stores them and creates the
 * folder. A table pairs each check box with its option member, so loading and saving follow the
 * same pairs. Edits by the user reach the page through Changed(), while a folder picked in the
 * browser marks the page modified directly.
 */
#include "ftp/app/optionsui/TransfersPage.h"

#include "framework/dialogs/DialogControls.h"
#include "framework/settings/SettingsKey.h"
#include "framework/text/PathHelpers.h"
#include "ftp/engine/job/JobTypes.h"
#include "ftp/app/options/FtpOptions.h"
#include "platform/virusscan/VirusScanner.h"

#include <QCheckBox>
#include <QFileDialog>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace ftp_options {
namespace {

// Each box with the option it edits.
struct BoxField {
  CTransfersPage::Box box;
  bool SiteSettings::*field;
};
// The enum value in each row picks the box, so the order of rows is free. A new Box needs a row
// here as well as a caption in the constructor; without the row its tick would be neither loaded
// nor stored.
constexpr BoxField kBoxFields[] = {
    {CTransfersPage::kConfirmOverwrite, &SiteSettings::confirmOverwrite},
    {CTransfersPage::kViewImages, &SiteSettings::viewImagesWhileDownloading},
    {CTransfersPage::kVirusCheck, &SiteSettings::virusCheck},
    {CTransfersPage::kLaunch, &SiteSettings::launchAfterDownload},
    {CTransfersPage::kHistory, &SiteSettings::transferHistory},
    {CTransfersPage::kMinimise, &SiteSettings::minimisedTransferWindow},
    {CTransfersPage::kConfirmName, &SiteSettings::confirmFileNameWhenSaving},
};

}  // namespace

CTransfersPage::CTransfersPage(SiteSettings& options, const OptionsServices& services)
    : COptionsPage(tr("Transfers"), options, services) {
  auto* folderGroup = new QGroupBox(tr("Download folder"), this);
  folder_ = new QLineEdit(folderGroup);
  framework::NameControl(folder_, tr("Download folder"));
  browse_ = new QPushButton(tr("&Browse..."), folderGroup);
  auto* folderRow = new QHBoxLayout(folderGroup);
  folderRow->addWidget(folder_, 1);
  folderRow->addWidget(browse_);

  // Captions are matched to boxes by position, so their order must be that of the Box enum:
  // texts[2] becomes the caption of kVirusCheck, which is 2.
  const QString texts[kBoxCount] = {
      tr("&Confirm before overwriting existing files"), tr("View &images as they download"),
      tr("Check every downloaded file for &viruses"), tr("Automatically &launch downloaded files"),
      tr("Display transfer &history when complete"), tr("&Minimize transfer dialog"),
      tr("Confirm file name when &saving")};
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(folderGroup);
  for (int i = 0; i < kBoxCount; ++i) {
    boxes_[i] = new QCheckBox(texts[i], this);
    layout->addWidget(boxes_[i]);
    connect(boxes_[i], &QCheckBox::toggled, this, [this] { Changed(); });
    // The note is made inside the loop so that the layout places it directly under the virus box
    // and above the next one. It stays hidden until OnInitPage has looked for the database.
    if (i == kVirusCheck) {
      noDatabase_ = new QLabel(this);
      noDatabase_->setWordWrap(true);
      noDatabase_->setIndent(20);
      noDatabase_->hide();
      layout->addWidget(noDatabase_);
    }
  }
  auto* timeoutRow = new QHBoxLayout;
  auto* timeoutLabel = new QLabel(tr("&Give up on a silent server after"), this);
  idleTimeout_ = new QSpinBox(this);
  idleTimeout_->setRange(0, static_cast<int>(kLongestIdleTimeout));
  idleTimeout_->setSuffix(tr(" seconds"));
  // Qt shows this text in place of the number and suffix when the value is the minimum. The
  // minimum is 0, so 0 reads "never" and 30 reads "30 seconds"; raising the lower limit would move
  // "never" to another value.
  idleTimeout_->setSpecialValueText(tr("never"));
  timeoutLabel->setBuddy(idleTimeout_);
  framework::NameControl(idleTimeout_, tr("Give up on a silent server after"));
  timeoutRow->addWidget(timeoutLabel);
  timeoutRow->addWidget(idleTimeout_);
  timeoutRow->addStretch(1);
  layout->addLayout(timeoutRow);
  connect(idleTimeout_, &QSpinBox::valueChanged, this, [this] { Changed(); });
  auto* connectionsRow = new QHBoxLayout;
  auto* connectionsLabel = new QLabel(tr("C&onnections per folder transfer:"), this);
  connections_ = new QSpinBox(this);
  // The spin box clamps what it is given: a stored 0 would show as 1, and OnOK would then write 1
  // back.
  connections_->setRange(1, kMaxJobConnections);
  connectionsLabel->setBuddy(connections_);
  framework::NameControl(connections_, tr("Connections per folder transfer"));
  connectionsRow->addWidget(connectionsLabel);
  connectionsRow->addWidget(connections_);
  connectionsRow->addStretch(1);
  layout->addLayout(connectionsRow);
  connect(connections_, &QSpinBox::valueChanged, this, [this] { Changed(); });
  layout->addStretch(1);

  Help().SetHelp({
      {folder_, tr("Where retrieved files go; the folder is created when it is missing.")},
      {browse_, tr("Chooses the download folder.")},
      {boxes_[kConfirmOverwrite], tr("Asks before a download replaces a file of the same name.")},
      {boxes_[kViewImages], tr("Shows pictures while they arrive.")},
      {boxes_[kVirusCheck], tr("Examines each finished download for viruses with the ClamAV signatures.")},
      {boxes_[kLaunch], tr("Opens safe documents and pictures once they have arrived.")},
      {boxes_[kHistory], tr("Shows the transfer history when transfers have finished.")},
      {boxes_[kMinimise], tr("Starts transfer windows minimised.")},
      {boxes_[kConfirmName], tr("Asks for the local name of each file retrieved.")},
      {connections_, tr("How many connections of their own whole folders are moved over at once.")},
      {idleTimeout_, tr("How long a connection, a reply or a transfer may stay silent before the command fails "
                        "and the connection is closed; 0 waits for ever.")},
  });

  // textEdited fires for typing but not for setText, so filling the field in OnInitPage does not
  // come through here, and FolderChosen has to mark the page itself.
  connect(folder_, &QLineEdit::textEdited, this, [this] { Changed(); });
  connect(browse_, &QPushButton::clicked, this, &CTransfersPage::Browse);
}

void CTransfersPage::OnInitPage() {
  // Setting a box or number to a different value fires the signals connected to Changed(). The
  // flag stays up until all values are in, which sets these changes apart from the user's own.
  filling_ = true;
  folder_->setText(QString::fromStdString(Options().downloadFolder));
  for (const BoxField& entry : kBoxFields) boxes_[entry.box]->setChecked(Options().*entry.field);
  for (const BoxField& entry : kBoxFields) boxes_[entry.box]->setChecked(Options().*entry.field);
  idleTimeout_->setValue(Options().idleTimeoutSeconds);
  connections_->setValue(Options().transferConnections);
  filling_ = false;
  const std::string database = VirusDatabaseFolder();
  const bool found = platform::VirusDatabaseFound(database);
  noDatabase_->setText(tr("No virus database was found in %1, so downloads cannot be checked. "
                          "Installing ClamAV's signatures (clamav-freshclam) lets the check work.")
                           .arg(QString::fromStdString(database)));
  noDatabase_->setVisible(!found);
  // The note is a separate label, so its text is also attached to the check box, where a screen
  // reader finds it; the description is emptied when a database is found.
  boxes_[kVirusCheck]->setAccessibleDescription(found ? QString() : noDatabase_->text());
}

void CTransfersPage::Browse() {
  // open() returns at once, so the dialog lives on the heap and deletes itself on closing. The
  // answer comes later through fileSelected; cancelling sends none, and the field keeps its text.
  auto* browser = new QFileDialog(this);
  browser->setFileMode(QFileDialog::Directory);
  browser->setOption(QFileDialog::ShowDirsOnly, true);
  browser->setOption(QFileDialog::DontUseNativeDialog, true);
  browser->setDirectory(folder_->text());
  browser->setAttribute(Qt::WA_DeleteOnClose);
  connect(browser, &QFileDialog::fileSelected, this, &CTransfersPage::FolderChosen);
  browser->open();
}

void CTransfersPage::FolderChosen(const QString& folder) {
  if (folder.isEmpty()) return;
  folder_->setText(folder);
  SetModified(true);
}

// All controls are copied into the shared options object before SaveOptions stores it. The folder
// is then also written as DownloadPath under the general key, and created last; an empty folder is
// stored too, but nothing is created for it.
void CTransfersPage::OnOK() {
  SiteSettings& options = Options();
  options.downloadFolder = folder_->text().toStdString();
  for (const BoxField& entry : kBoxFields) options.*entry.field = boxes_[entry.box]->isChecked();
  options.idleTimeoutSeconds = idleTimeout_->value();
  options.transferConnections = connections_->value();
  SaveOptions();
  CSettingsKey general(CSettingsKey::Root::CurrentUser, CSettingsKey::kGeneral);
  general.SetString("DownloadPath", options.downloadFolder);
  if (!options.downloadFolder.empty()) CreatePath(options.downloadFolder);
}

}  // namespace ftp_options
