/*
 * Builds the page where attachments are listed and a delivery time is chosen, and holds the result
 * of both. The list widget is the only store of the attachments: the add and remove handlers
 * change it, and the line and check methods read it back. When the sheet has a print item, row 0
 * is that item and not a path, so removal and checking treat row 0 apart. An accepted delivery
 * dialog replaces the mode, the packed values and their display texts together, and the schedule
 * check works from the packed ones.
 */
#include "faxwizard/PageThree.h"

#include <QDateTime>
#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <algorithm>

#include "faxhost/automation/SendFaxObject.h"
#include "faxhost/datetime/PackedDateTime.h"
#include "faxhost/ui/ControlLabels.h"
#include "faxhost/ui/HelpDialog.h"
#include "faxhost/ui/MultiFileDialog.h"
#include "faxhost/ui/Prompter.h"
#include "faxwizard/DeliveryDialog.h"
#include "faxwizard/FxWizSheet.h"
#include "faxwizard/Summary.h"
#include "faxwizard/WizardTexts.h"

namespace pagewing {
namespace {

// Lines no wider than the list, so that a long path is shortened in its middle and the
// file's name at its end stays in sight; the whole path is the line's tool tip.
class CFitToWidth : public QStyledItemDelegate {
 public:
  explicit CFitToWidth(QListWidget* list) : QStyledItemDelegate(list), list_(list) {}
  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    QSize size = QStyledItemDelegate::sizeHint(option, index);
    // A hint of 900 pixels in a 300 pixel viewport becomes 300, so the text has to be elided; a
    // hint of 200 stays 200.
    size.setWidth(std::min(size.width(), list_->viewport()->width()));
    return size;
  }

 private:
  QListWidget* list_;
};

}  // namespace

CPageThree::CPageThree() : CFaxPage(26827, 26822, 26908, 0, 0) {
  auto* grid = new QGridLayout(Body());
  auto* intro = new QLabel(
      "You can attach files to send with this fax, such as a text file, spreadsheet or other "
      "document.",
      Body());
  intro->setWordWrap(true);
  list_ = new QListWidget(Body());
  list_->setObjectName("files");
  list_->setEnabled(false);
  list_->setTextElideMode(Qt::ElideMiddle);
  list_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // Lays the lines out again when the list is resized, so that the delegate measures them against
  // the new viewport width.
  list_->setResizeMode(QListView::Adjust);
  list_->setItemDelegate(new CFitToWidth(list_));
  auto* listLabel = new QLabel("&Files to send:", Body());
  faxtide::LabelControl(listLabel, list_);
  add_ = new QPushButton("&Add File", Body());
  remove_ = new QPushButton("&Remove", Body());
  delivery_ = new QPushButton("&Delivery...", Body());
  add_->setObjectName("addFile");
  remove_->setObjectName("removeFile");
  delivery_->setObjectName("delivery");
  list_->setWhatsThis("The files sent with the fax, after the cover page.");
  add_->setWhatsThis("Chooses files to send with the fax.");
  remove_->setWhatsThis("Leaves the selected file out of the fax.");
  delivery_->setWhatsThis("Chooses when the fax is sent: now, at a time you set, off-peak, or "
                          "held in the Outbox.");
  faxtide::SetHelpTopic(this, "fax/wizard.html#attachments");
  remove_->setEnabled(false);
  auto* note = new QLabel(
      "If you want to change the date and time the fax is sent, click Delivery.", Body());
  note->setWordWrap(true);
  grid->addWidget(intro, 0, 0, 1, 2);
  grid->addWidget(listLabel, 1, 0, 1, 2);
  grid->addWidget(list_, 2, 0, 3, 1);
  grid->addWidget(add_, 2, 1);
  grid->addWidget(remove_, 3, 1);
  grid->addWidget(note, 5, 0);
  grid->addWidget(delivery_, 5, 1);
  connect(add_, &QPushButton::clicked, this, [this] { OnAddFile(); });
  connect(remove_, &QPushButton::clicked, this, [this] { OnRemove(); });
  connect(delivery_, &QPushButton::clicked, this, [this] { OnDelivery(); });
  // Fires for changes of row made by code as well as by the user, so each setCurrentRow below that
  // moves the row also refreshes the Remove button.
  connect(list_, &QListWidget::currentRowChanged, this, [this] { OnSelectionChanged(); });
}

// Resets the delivery choice and puts the print item in as row 0. Selecting that row runs
// OnSelectionChanged, which keeps Remove disabled for it.
void CPageThree::OnSetUp() {
  deliveryMode_ = 0;
  packedDate_ = packedTime_ = 0;
  dateText_.clear();
  timeText_.clear();
  if (FaxSheet()->PrintItem()) {
    list_->addItem(QString(text::kItemToPrint).toUpper());
    list_->setEnabled(true);
    list_->setCurrentRow(0);
  }
}

int CPageThree::LineCount() const { return list_->count(); }

// With a print item the first line returned is its upper-case caption, not a file path, so a
// caller that wants files has to start at index 1.
std::vector<std::string> CPageThree::Lines() const {
  std::vector<std::string> lines;
  for (int i = 0; i < list_->count(); ++i) lines.push_back(list_->item(i)->text().toStdString());
  return lines;
}

// Returns a row of the list, not a position among the files: with a print item and two files, rows
// 1 and 2 are tested, and an unreadable second file gives 2. A folder fails the test too, since
// isFile is false for it.
int CPageThree::MissingAttachment() const {
  for (int i = FaxSheet()->PrintItem() ? 1 : 0; i < list_->count(); ++i) {
    QFileInfo file(list_->item(i)->text());
    if (!file.isFile() || !file.isReadable()) return i;
  }
  return -1;
}

// The line must be an existing row, such as a result of MissingAttachment other than -1, because
// the item is dereferenced without a check.
void CPageThree::ReportMissingAttachment(int line) {
  QString path = list_->item(line)->text();
  qWarning("Pagewing: the attachment %s cannot be read; the fax waits for the user",
           qUtf8Printable(path));
  list_->setCurrentRow(line);
  faxtide::Prompter().ShowMessage(this, QString(text::kAttachmentMissing).arg(path).toStdString(),
                                  text::kAttachmentMissingCaption,
                                  faxtide::MessageIcon::Warning);
  list_->setFocus();
}

bool CPageThree::SchedulePassed() const {
  int day, month, year, hour, minute, second;
  // Another delivery mode, or packed values that do not unpack, counts as not passed. The
  // comparison is strict: a fax set for 14:30:00 has passed at 14:30:05 but not at exactly
  // 14:30:00.
  if (deliveryMode_ != kScheduled || !faxtide::UnpackDate(packedDate_, &day, &month, &year) ||
      !faxtide::UnpackTime(packedTime_, &hour, &minute, &second))
    return false;
  return QDateTime(QDate(year, month, day), QTime(hour, minute, second)) <
         QDateTime::currentDateTime();
}

void CPageThree::ReportSchedulePassed() {
  QString chosen = QString::fromStdString(timeText_ + text::kOn + dateText_);
  faxtide::Prompter().ShowMessage(this, QString(text::kScheduleInPast).arg(chosen).toStdString(),
                                  text::kDeliveryCaption, faxtide::MessageIcon::Warning);
  delivery_->setFocus();
}

void CPageThree::OnAddFile() {
  faxtide::CMultiFileDialog dialog(
      true, "", "",
      faxtide::CMultiFileDialog::kAllowMultiSelect | faxtide::CMultiFileDialog::kFileMustExist |
          faxtide::CMultiFileDialog::kHideReadOnly,
      std::string(text::kAttachFilterA) + text::kAttachFilterB, this);
  dialog.SetTitle(text::kAttachTitle);
  if (dialog.DoModal() == 1) {
    // An empty string marks the end of the chosen files. Paths are not compared with those already
    // listed, so choosing a file twice gives two lines.
    for (std::string file = dialog.FirstFile(); !file.empty(); file = dialog.NextFile()) {
      // Constructing the item with the list as its parent appends it and hands it over to the
      // list.
      auto* line = new QListWidgetItem(QString::fromStdString(file), list_);
      line->setToolTip(line->text());
      list_->setCurrentRow(list_->count() - 1);
    }
  }
  // Runs after a cancelled dialog as well. OnSelectionChanged has to come after Remove is enabled,
  // because it disables the button again when the print item is the selected row.
  if (list_->count() > 0) {
    remove_->setEnabled(true);
    list_->setEnabled(true);
    OnSelectionChanged();
    FaxSheet()->UpdateFinish();
  }
}

void CPageThree::OnRemove() {
  bool print = FaxSheet()->PrintItem();
  int selected = list_->currentRow();
  if (selected < 0 || (selected == 0 && print)) return;
  // takeItem gives up the list's ownership of the line, so it has to be deleted here.
  delete list_->takeItem(selected);
  int left = list_->count();
  // Reached only without a print item, which cannot be removed. An emptied list may change whether
  // the wizard can finish, hence the update.
  if (left == 0) {
    remove_->setEnabled(false);
    list_->setEnabled(false);
    add_->setFocus();
    FaxSheet()->UpdateFinish();
  } else if (left == 1) {
    list_->setCurrentRow(0);
    // The one line left is the print item. It may already have been the current row, in which case
    // no row change would refresh the button.
    if (print) remove_->setEnabled(false);
  } else {
    // Selects the first real attachment: with a print item and files A, B and C, removing B leaves
    // three lines and selects row 1, which is A.
    list_->setCurrentRow(print ? 1 : 0);
  }
}

void CPageThree::OnSelectionChanged() {
  int selected = list_->currentRow();
  remove_->setEnabled(selected >= 0 && !(selected == 0 && FaxSheet()->PrintItem()));
}

void CPageThree::OnDelivery() {
  uint16_t date = packedDate_, time = packedTime_;
  // Unless the mode is 1, the dialog opens at the present date and time; in mode 1 it opens at the
  // values chosen before.
  if (deliveryMode_ != 1) {
    QDateTime now = QDateTime::currentDateTime();
    date = faxtide::PackDate(now.date().day(), now.date().month(), now.date().year());
    time = faxtide::PackTime(now.time().hour(), now.time().minute(), now.time().second());
  }
  bool canHold = FaxSheet()->SendFaxObject().Call(faxtide::kMemberCanHold).Short(1) != 0;
  CDeliveryDialog dialog(FaxSheet(), deliveryMode_, date, time, canHold);
  // Cancelling returns before any field is written, so the earlier mode, date and time stay as
  // they were.
  if (dialog.DoModal() != QDialog::Accepted) return;
  deliveryMode_ = dialog.Option();
  packedDate_ = dialog.PackedDate();
  dateText_ = dialog.DateText();
  packedTime_ = dialog.PackedTime();
  timeText_ = dialog.TimeText();
}

bool CPageThree::OnNextPressed() {
  CFxWizSheet* sheet = FaxSheet();
  // Leaving the page takes either a cover page or something to send; with neither, the user is
  // told and the focus goes to Add File.
  if (sheet->CoverChosen() || sheet->SomethingToSend()) return true;
  faxtide::Prompter().ShowMessage(this, text::kNothingSelected, text::kNothingSelectedCaption,
                                  faxtide::MessageIcon::Question);
  add_->setFocus();
  return false;
}

}  // namespace pagewing
