/*
 * Shows a transfer's progress and passes Cancel on to the derived class. Numbers go into
 * progress_, which does the arithmetic, and ShowProgress then copies its lines, percent and state
 * to the widgets. StartFile, Report, SetDone and ResetProgress all end there, so the widgets
 * follow the model after each change. The window title has two sources, the normal title and the
 * minimised one, and ApplyTitle picks between them.
 */
#include "ftp/app/transferui/TransferDialog.h"

#include "ftp/app/transferui/TransferAnimation.h"

#include "framework/settings/SettingsKey.h"

#include <QCloseEvent>
#include <QDialogButtonBox>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
QString Q(const std::string& text) { return QString::fromStdString(text); }

// A value field: a screen reader hears what the field is and what it holds now, not only
// what it is.
void ShowValue(QLabel* field, const QString& caption, const QString& value) {
  field->setText(value);
  // With the caption "Folder" and the value "To: docs" the name is "Folder: To: docs"; an empty
  // value leaves the caption alone.
  const QString name = value.isEmpty() ? caption : caption + QStringLiteral(": ") + value;
  if (field->accessibleName() != name) field->setAccessibleName(name);
}
}  // namespace

CTransferDialog::CTransferDialog(QWidget* parent, const QString& title, bool startHidden,
                                 const CTransferClock& clock)
    : QDialog(parent),
      progress_(clock),
      animation_(new CTransferAnimation(this)),
      fileName_(new QLabel(this)),
      fromTo_(new QLabel(this)),
      done_(new QLabel(this)),
      bar_(new QProgressBar(this)),
      remaining_(new QLabel(this)),
      cancel_(new QPushButton(tr("Cancel"), this)),
      normalTitle_(title) {
  setModal(false);
  setWindowTitle(title);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(animation_, 0, Qt::AlignHCenter);
  for (QLabel* label : {fileName_, fromTo_, done_}) {
    // File names come from outside, so they are shown as plain text; a name holding markup would
    // otherwise be rendered as such.
    label->setTextFormat(Qt::PlainText);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    layout->addWidget(label);
  }
  ShowValue(fileName_, tr("File name"), {});
  ShowValue(fromTo_, tr("Folder"), {});
  ShowValue(done_, tr("Transferred"), {});
  bar_->setRange(0, 100);
  bar_->setAccessibleName(tr("Progress"));
  layout->addWidget(bar_);
  remaining_->setTextFormat(Qt::PlainText);
  ShowValue(remaining_, tr("Time remaining"), {});
  layout->addWidget(remaining_);
  auto* buttons = new QDialogButtonBox(this);
  buttons->addButton(cancel_, QDialogButtonBox::RejectRole);
  cancel_->setAccessibleName(tr("Cancel"));
  cancel_->setWhatsThis(tr("Stops the transfer."));
  // The lambda makes a virtual call at click time, when the derived object exists. CancelPressed
  // is pure virtual here and must not be called from this constructor.
  connect(cancel_, &QPushButton::clicked, this, [this] { CancelPressed(); });
  layout->addWidget(buttons);
  setMinimumWidth(360);
  // Brings the bar and lines to their empty state before the dialog can appear.
  ResetProgress();
  if (!startHidden) ShowForTransfer();
}

CTransferDialog::~CTransferDialog() = default;

void CTransferDialog::ShowForTransfer() {
  CSettingsKey general(CSettingsKey::Root::CurrentUser, CSettingsKey::kGeneral);
  // The setting is read at each showing, so a change takes effect the next time the dialog is
  // shown.
  if (general.GetDword("MinimizeTransferDialog") != 0) {
    showMinimized();
  } else {
    showNormal();
    raise();
  }
}

void CTransferDialog::ResetProgress() {
  progress_.Reset();
  // Stopped before ShowProgress, which does not restart it because the reset has cleared Moving().
  // The file name and folder stay as they were.
  animation_->Stop();
  ShowProgress();
}

void CTransferDialog::StartFile(int64_t expectedBytes, const std::string& shownPath,
                                bool retrieve, bool quiet) {
  progress_.StartFile(expectedBytes);
  const ShownPath shown = ShowPath(shownPath, retrieve, quiet);
  // Kept apart from the label because ApplyTitle needs the name for the minimised title, and
  // ShowJob puts other text in the label.
  shownName_ = shown.fileName;
  ShowValue(fileName_, tr("File name"), Q(shown.fileName));
  ShowValue(fromTo_, tr("Folder"), Q(shown.fromToLine));
  ShowProgress();
}

void CTransferDialog::Report(int64_t expectedBytes, int64_t bytesSoFar) {
  progress_.Report(expectedBytes, bytesSoFar);
  ShowProgress();
}

void CTransferDialog::ShowJob(const QString& filesLine, const QString& currentFiles) {
  fileName_->setText(currentFiles);
  fromTo_->setText(filesLine);
}

void CTransferDialog::SetDone(int64_t done) {
  progress_.SetDone(done);
  ShowProgress();
}

void CTransferDialog::ShowProgress() {
  // Play is skipped while the animation runs, since starting a running timer again would restart
  // its interval and frequent reports could hold the picture still.
  if (progress_.Moving() && !animation_->IsPlaying()) animation_->Play();
  ShowValue(done_, tr("Transferred"), Q(progress_.DoneLine()));
  bar_->setVisible(progress_.BarVisible());
  bar_->setValue(progress_.Percent());
  ShowValue(remaining_, tr("Time remaining"), Q(progress_.TimeRemainingLine()));
  // A minimised title carries the percent and so changes with progress; the normal title does not.
  if (isMinimized()) ApplyTitle();
}

void CTransferDialog::SetNormalTitle(const QString& title) {
  normalTitle_ = title;
  ApplyTitle();
}

void CTransferDialog::ApplyTitle() {
  const std::string minimised = isMinimized() ? progress_.MinimisedTitle(shownName_) : std::string();
  // Without a total there is no percent to show, so even a minimised dialog falls back to the
  // normal title.
  setWindowTitle(minimised.empty() ? normalTitle_ : Q(minimised));
}

void CTransferDialog::SetScanning(bool scanning) {
  scanning_ = scanning;
  cancel_->setEnabled(!scanning);
  animation_->SetClip(scanning ? CTransferAnimation::Clip::Scanning
                               : CTransferAnimation::Clip::Transfer);
  // A check may begin with the animation stopped, so it is started here. The end of a check
  // changes the picture and leaves the timer running.
  if (scanning) animation_->Play();
}

QString CTransferDialog::FileNameText() const { return fileName_->text(); }
QString CTransferDialog::FromToText() const { return fromTo_->text(); }
QString CTransferDialog::DoneText() const { return done_->text(); }
QString CTransferDialog::TimeRemainingText() const { return remaining_->text(); }
bool CTransferDialog::BarShown() const { return !bar_->isHidden(); }

void CTransferDialog::closeEvent(QCloseEvent* event) {
  // The close box is Cancel; the dialog itself stays until its owner hides it.
  event->ignore();
  // Disabling the button does not affect the close box, so the scanning state is tested here as
  // well.
  if (!scanning_) CancelPressed();
}

void CTransferDialog::changeEvent(QEvent* event) {
  QDialog::changeEvent(event);
  // Restoring the window brings the normal title back, and minimising it puts the percent in.
  if (event->type() == QEvent::WindowStateChange) ApplyTitle();
}
