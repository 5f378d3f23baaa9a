/*
 * Reads another client's site file into a checklist and turns the ticked rows into site files
 * through the maker. ShowFile() is the way in for the known files, the file picker and the combo
 * box; it fills read_ and builds one row per site in the same order, so a row's index is also its
 * site's index in read_.sites. ShowDetails() and ImportTicked() rely on that match, so rows must
 * not be sorted or removed on their own. The maker and the prompter are held by reference and must
 * outlive the dialog.
 */
#include "ftp/app/siteimportui/SiteImportDialog.h"

#include "framework/dialogs/ContextHelp.h"
#include "ftp/app/siteimport/SitesFile.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace siteimport {
namespace {

// Column numbers of the checklist, in the order of the header labels set in the constructor;
// kSiteColumn also carries the tick.
enum Column { kSiteColumn, kKindColumn, kAddressColumn, kFileColumn, kNotKeptColumn };

QString Text(const std::string& text) { return QString::fromStdString(text); }

// Builds user@host:port followed by the remote folder. A host with a colon in it is taken for an
// IPv6 address and gets brackets, so that its own colons stay apart from the port's: bob, ::1, 21
// and /pub give bob@[::1]:21/pub. An anonymous site shows no user part.
QString Address(const ImportedSite& site) {
  const QString host = site.host.find(':') != std::string::npos ? "[" + Text(site.host) + "]" : Text(site.host);
  const QString user = site.anonymous ? QString() : Text(site.user) + "@";
  return user + host + ":" + QString::number(site.port) + Text(site.remoteFolder);
}

}  // namespace

CSiteImportDialog::CSiteImportDialog(CSiteMaker& maker, std::vector<std::string> knownFiles,
                                     CImportPrompter& prompter, QWidget* parent)
    : CHelpDialog(parent), maker_(maker), prompter_(prompter), source_(new QComboBox(this)), sites_(new QTreeWidget(this)),
      messages_(new QPlainTextEdit(this)), details_(new QLabel(this)),
      destination_(new QLabel(this)) {
  SetHelpTopic(QStringLiteral("ftp/site-files.html#import"));
  setWindowTitle(tr("Import Sites"));

  auto* sourceLabel = new QLabel(tr("Sites &from:"), this);
  sourceLabel->setBuddy(source_);
  source_->setAccessibleName(tr("Sites from"));
  // Filled before the change signal is connected below, so adding the files reads none of them.
  // The first one added becomes the current entry.
  for (const std::string& file : knownFiles) source_->addItem(Text(file));
  auto* choose = new QPushButton(tr("&Choose File..."), this);

  auto* listLabel = new QLabel(tr("&Sites found (the ticked ones are imported):"), this);
  listLabel->setBuddy(sites_);
  sites_->setAccessibleName(tr("Sites found"));
  sites_->setRootIsDecorated(false);
  sites_->setUniformRowHeights(true);
  sites_->setHeaderLabels({tr("Site"), tr("Kind"), tr("Address"), tr("Made as"), tr("Not kept")});
  sites_->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
  sites_->header()->setStretchLastSection(true);

  auto* messagesLabel = new QLabel(tr("&What could not be read:"), this);
  messagesLabel->setBuddy(messages_);
  messages_->setAccessibleName(tr("What could not be read"));
  messages_->setReadOnly(true);
  messages_->setMaximumHeight(fontMetrics().lineSpacing() * 5);
  details_->setWordWrap(true);
  details_->setTextInteractionFlags(Qt::TextSelectableByMouse);
  destination_->setText(tr("The sites are made in %1.").arg(Text(maker_.BookFolder())));
  destination_->setWordWrap(true);

  auto* buttons = new QDialogButtonBox(this);
  import_ = buttons->addButton(tr("&Import"), QDialogButtonBox::AcceptRole);
  import_->setDefault(true);
  buttons->addButton(QDialogButtonBox::Cancel);

  framework::ContextHelp::SetHelp({
      {source_, tr("The file of another client whose sites are shown: FileZilla's site manager, lftp's "
                   "bookmarks or a .netrc file.")},
      {choose, tr("Picks another file to import from.")},
      {sites_, tr("The sites found in the file. Each ticked site becomes a site file in the site book; the "
                  "last column says what of it this program cannot keep.")},
      {messages_, tr("Entries of the file that cannot become sites, and why.")},
      {import_, tr("Makes a site file for each ticked site.")},
  });

  auto* top = new QGridLayout;
  top->addWidget(sourceLabel, 0, 0);
  top->addWidget(source_, 0, 1);
  top->addWidget(choose, 0, 2);
  top->setColumnStretch(1, 1);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(top);
  layout->addWidget(listLabel);
  layout->addWidget(sites_, 1);
  layout->addWidget(details_);
  layout->addWidget(messagesLabel);
  layout->addWidget(messages_);
  layout->addWidget(destination_);
  layout->addWidget(buttons);
  resize(960, 460);

  connect(choose, &QPushButton::clicked, this, &CSiteImportDialog::ChooseFile);
  connect(source_, &QComboBox::currentTextChanged, this, [this](const QString& path) {
    if (!path.isEmpty()) ShowFile(path.toStdString());
  });
  connect(sites_, &QTreeWidget::itemChanged, this, [this] { UpdateImportButton(); });
  connect(sites_, &QTreeWidget::currentItemChanged, this, [this] { ShowDetails(); });
  connect(import_, &QPushButton::clicked, this, &CSiteImportDialog::ImportTicked);
  connect(buttons, &QDialogButtonBox::rejected, this, &CSiteImportDialog::reject);
  // The first known file is already the current entry, so this call reads it directly. With no
  // known files the list stays empty and UpdateImportButton() disables Import.
  if (!knownFiles.empty()) ShowFile(knownFiles.front());
  UpdateImportButton();
}

void CSiteImportDialog::ShowFile(const std::string& path) {
  if (source_->findText(Text(path)) < 0) source_->addItem(Text(path));
  // Picking another entry calls ShowFile() again through the signal, this time with the text
  // matching, so the reading below happens in that inner call and this one just returns.
  if (source_->currentText() != Text(path)) {
    source_->setCurrentText(Text(path));  // shows the file through the change signal
    return;
  }
  read_ = ReadSitesFile(path);
  // Keeps clear(), the new rows and their ticks from firing itemChanged and currentItemChanged
  // while the list is half built. ShowDetails() and UpdateImportButton() are therefore called by
  // hand below.
  const QSignalBlocker quiet(sites_);
  sites_->clear();
  for (const ImportedSite& site : read_.sites) {
    const SitePlan plan = maker_.Plan(site);
    auto* row = new QTreeWidgetItem(sites_);
    row->setText(kSiteColumn, Text(site.name));
    row->setText(kKindColumn, Text(ProtocolName(site.protocol)));
    row->setText(kAddressColumn, Address(site));
    row->setText(kFileColumn, Text(plan.relativePath));
    QStringList notes;
    for (const std::string& note : plan.notes) notes << Text(note);
    row->setText(kNotKeptColumn, notes.join(QStringLiteral("; ")));
    row->setToolTip(kNotKeptColumn, notes.join(QStringLiteral("\n")));
    row->setCheckState(kSiteColumn, Qt::Checked);
  }
  if (sites_->topLevelItemCount() > 0) sites_->setCurrentItem(sites_->topLevelItem(0));
  ShowDetails();
  QStringList messages;
  for (const std::string& message : read_.messages) messages << Text(message);
  // Said only for a file that was read properly; when reading fails, the reader's own messages
  // stand alone.
  if (read_.ok && read_.sites.empty()) messages << tr("The file holds no sites.");
  messages_->setPlainText(messages.join(QLatin1Char('\n')));
  UpdateImportButton();
}

// The whole of what becomes of the current site, which the columns may cut.
void CSiteImportDialog::ShowDetails() {
  // -1 stands for no current row, as with an empty list; the range check then clears the text
  // instead of indexing read_.sites.
  const int row = sites_->currentItem() ? sites_->indexOfTopLevelItem(sites_->currentItem()) : -1;
  if (row < 0 || row >= int(read_.sites.size())) {
    details_->clear();
    return;
  }
  const ImportedSite& site = read_.sites[std::size_t(row)];
  const SitePlan plan = maker_.Plan(site);
  QString text = tr("\"%1\" becomes %2.").arg(Text(site.name), Text(plan.relativePath));
  QStringList notes;
  for (const std::string& note : plan.notes) notes << Text(note);
  if (!notes.isEmpty()) text += " " + tr("Not kept: %1.").arg(notes.join(QStringLiteral("; ")));
  details_->setText(text);
}

void CSiteImportDialog::ChooseFile() {
  QFileDialog dialog(this, tr("Choose the File to Import"), QDir::homePath());
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  dialog.setOption(QFileDialog::HideNameFilterDetails, false);
  dialog.setFileMode(QFileDialog::ExistingFile);
  // Hidden entries must be listed, or a .netrc could not be seen and picked. The filter for all
  // files comes first below, since such a file does not end in .xml.
  dialog.setFilter(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
  dialog.setNameFilters({tr("All files (*)"), tr("FileZilla site manager (*.xml)")});
  if (dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty()) {
    ShowFile(dialog.selectedFiles().front().toStdString());
  }
}

// Goes through the rows' ticks from scratch, so an empty list or one without ticks disables
// Import.
void CSiteImportDialog::UpdateImportButton() {
  bool anyTicked = false;
  for (int i = 0; i < sites_->topLevelItemCount(); ++i) {
    anyTicked = anyTicked || sites_->topLevelItem(i)->checkState(kSiteColumn) == Qt::Checked;
  }
  import_->setEnabled(anyTicked);
}

void CSiteImportDialog::ImportTicked() {
  int made = 0;
  QStringList failures;
  // Handed to the maker, which gets the user's choice about an existing file through it without
  // knowing of any dialog.
  const auto ask = [this](const std::string& path) { return prompter_.AskExisting(this, path); };
  for (int i = 0; i < sites_->topLevelItemCount() && i < int(read_.sites.size()); ++i) {
    if (sites_->topLevelItem(i)->checkState(kSiteColumn) != Qt::Checked) continue;
    const ImportedSite& site = read_.sites[std::size_t(i)];
    const MadeSite result = maker_.Make(site, ask);
    if (result.ok) {
      ++made;
    } else {
      failures << tr("\"%1\": %2").arg(Text(site.name), Text(result.error));
    }
  }
  QString summary = made == 1 ? tr("1 site was made in %1.").arg(Text(maker_.BookFolder()))
                              : tr("%1 sites were made in %2.").arg(made).arg(Text(maker_.BookFolder()));
  if (!failures.isEmpty()) summary += "\n\n" + tr("These could not be made:") + "\n" + failures.join('\n');
  prompter_.Report(this, summary, !failures.isEmpty());
  // After a failure the dialog stays open with its ticks as they were, and pressing Import again
  // goes through all the ticked rows once more, those already made included.
  if (failures.isEmpty()) accept();
}

}  // namespace siteimport
