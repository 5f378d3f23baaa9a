/*
 * Reads the site book when the dialog is built and writes that snapshot as a FileZilla site list
 * when Export is pressed. The constructor fills sites_ first, since the wording of the
 * introduction and the state of the Export button follow from it. Browse() only changes the path
 * in the file field; Export() reads that field and the password box, asks about an existing file,
 * writes, and closes the dialog only after success. Questions and reports go through the prompter,
 * which must outlive the dialog.
 */
#include "ftp/app/siteimportui/SiteExportDialog.h"

#include "framework/dialogs/ContextHelp.h"
#include "framework/text/SafeFile.h"
#include "ftp/app/siteimport/FileZillaSites.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <cstring>

namespace siteimport {

CSiteExportDialog::CSiteExportDialog(const CSiteMaker& book, CImportPrompter& prompter, QWidget* parent)
    : CHelpDialog(parent), prompter_(prompter), file_(new QLineEdit(this)), passwords_(new QCheckBox(this)),
      warning_(new QLabel(this)) {
  SetHelpTopic(QStringLiteral("ftp/site-files.html#export"));
  setWindowTitle(tr("Export Sites"));
  std::vector<std::string> unread;
  // The book is read once, here, and not kept: site files changed while the dialog is open do not
  // reach the export. Files that fail to read land in unread and are only counted.
  sites_ = book.ReadBook(unread);

  QString about = sites_.size() == 1
                      ? tr("The site of the site book in %1 is written as a FileZilla site list.")
                      : tr("The %1 sites of the site book in %2 are written as a FileZilla site list.")
                            .arg(sites_.size());
  // Fills the lowest marker still left: %1 in the single-site text, or %2 in the other, where the
  // count has already taken %1. With 3 sites, "The %1 sites ... in %2" has become "The 3 sites ...
  // in %2" by now.
  about = about.arg(QString::fromStdString(book.BookFolder()));
  if (!unread.empty()) about += "\n" + tr("%1 file(s) of the book cannot be read and are left out.").arg(unread.size());
  auto* intro = new QLabel(about, this);
  intro->setWordWrap(true);

  auto* fileLabel = new QLabel(tr("&File:"), this);
  fileLabel->setBuddy(file_);
  file_->setAccessibleName(tr("File"));
  file_->setText(QDir::home().filePath(QStringLiteral("sitemanager.xml")));
  auto* browse = new QPushButton(tr("&Browse..."), this);

  passwords_->setText(tr("Include the &passwords"));
  warning_->setText(tr("Passwords go into the file as base64, which is not a protection: anyone who can read the "
                       "file can read them. Keep the file where only you can reach it, and delete it once the "
                       "sites are imported."));
  warning_->setWordWrap(true);
  // The room for the warning is kept, so that ticking the box does not move the buttons.
  QSizePolicy keepRoom = warning_->sizePolicy();
  keepRoom.setRetainSizeWhenHidden(true);
  warning_->setSizePolicy(keepRoom);
  warning_->setVisible(false);

  auto* buttons = new QDialogButtonBox(this);
  export_ = buttons->addButton(tr("&Export"), QDialogButtonBox::AcceptRole);
  export_->setDefault(true);
  export_->setEnabled(!sites_.empty());
  buttons->addButton(QDialogButtonBox::Cancel);

  framework::ContextHelp::SetHelp({
      {file_, tr("The file the site list is written to. FileZilla imports it with File > Import.")},
      {browse, tr("Picks the file the site list is written to.")},
      {passwords_, tr("Writes the remembered passwords into the file too, readable by anyone who gets the "
                      "file. Without it the other client asks for each password at the first login.")},
      {export_, tr("Writes the file.")},
  });

  auto* grid = new QGridLayout;
  grid->addWidget(fileLabel, 0, 0);
  grid->addWidget(file_, 0, 1);
  grid->addWidget(browse, 0, 2);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(intro);
  layout->addLayout(grid);
  layout->addWidget(passwords_);
  layout->addWidget(warning_);
  layout->addStretch(1);
  layout->addWidget(buttons);
  setMinimumWidth(560);
  // heightForWidth() gives -1 when no item's height depends on its width; the size hint then
  // stands in.
  resize(560, layout->heightForWidth(560) > 0 ? layout->heightForWidth(560) : sizeHint().height());

  connect(browse, &QPushButton::clicked, this, &CSiteExportDialog::Browse);
  connect(passwords_, &QCheckBox::toggled, warning_, &QLabel::setVisible);
  // Bound to the click and not to the button box's accepted signal; accept() is left to Export(),
  // so a refused or failed export leaves the dialog open for another try.
  connect(export_, &QPushButton::clicked, this, &CSiteExportDialog::Export);
  connect(buttons, &QDialogButtonBox::rejected, this, &CSiteExportDialog::reject);
}

void CSiteExportDialog::Browse() {
  QFileDialog dialog(this, tr("Export Sites To"), file_->text());
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setNameFilters({tr("Site lists (*.xml)"), tr("All files (*)")});
  dialog.setDefaultSuffix(QStringLiteral("xml"));
  // The question about an existing file comes once, from Export.
  dialog.setOption(QFileDialog::DontConfirmOverwrite);
  if (dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty()) {
    file_->setText(dialog.selectedFiles().front());
  }
}

void CSiteExportDialog::Export() {
  const QString path = QFileInfo(file_->text().trimmed()).absoluteFilePath();
  // The field itself is tested, because an empty name made absolute turns into the current
  // folder's path and would no longer look empty.
  if (file_->text().trimmed().isEmpty()) {
    prompter_.Report(this, tr("Name the file the sites are written to."), true);
    return;
  }
  if (QFileInfo::exists(path) && !prompter_.AskReplace(this, path.toStdString())) return;
  const bool withPasswords = passwords_->isChecked();
  int error = 0;
  // The cause of a failed write arrives in error as an errno value, for strerror() below. A file
  // with passwords is made with mode 0600, for its owner alone; one without them gets 0644, which
  // others may read.
  if (!WriteFileAtomically(path.toStdString(), WriteFileZillaSites(sites_, withPasswords), &error,
                           withPasswords ? 0600 : 0644)) {
    prompter_.Report(this, tr("\"%1\" cannot be written: %2.").arg(path, QString::fromLocal8Bit(std::strerror(error))),
                     true);
    return;
  }
  prompter_.Report(this, tr("The sites were written to %1.").arg(path), false);
  accept();
}

}  // namespace siteimport
