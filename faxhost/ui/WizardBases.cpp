/*
 * Builds a modal wizard from a stack of pages above one row of buttons. DoModal shows the start
 * page and runs the dialog's loop; Next and Back first ask the page in front through its virtual
 * handlers, and SetActivePage then brings up and activates the other page. A page does its set-up
 * on its first activation only, so it must be in the sheet by then. Button states are set through
 * the sheet, which holds them back while it waits. A run ends through done() with a result
 * constant.
 */
#include "faxhost/ui/WizardBases.h"

#include "framework/help/HelpTopics.h"

#include <QApplication>
#include <QCoreApplication>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace faxtide {
namespace {

// Dialog units of "MS Sans Serif" 8 in pixels, near enough for layout.
int DialogUnitsX(int units) { return units * 3 / 2; }
// Integer division rounds down: a height of 140 gives 1820 / 8, which is 227 pixels.
int DialogUnitsY(int units) { return units * 13 / 8; }

// The picture centred in a sunken frame, with the frame's inside filled when the
// picture does not cover it.
QPixmap FramedPicture(const QPixmap& picture, QSize frame) {
  QPixmap out(frame);
  out.fill(Qt::transparent);
  QPainter p(&out);
  if (picture.width() < frame.width() - 2 || picture.height() < frame.height() - 2)
    p.fillRect(1, 1, frame.width() - 2, frame.height() - 2, QColor(0, 128, 128));
  // The one-pixel border leaves the frame's size less 2 for the picture. In a 120 by 227 frame a
  // 200 by 100 picture shrinks to 118 by 59 and is drawn at (1, 84); a smaller picture is not
  // enlarged.
  QPixmap scaled = picture.width() > frame.width() - 2 || picture.height() > frame.height() - 2
                       ? picture.scaled(frame - QSize(2, 2), Qt::KeepAspectRatio,
                                        Qt::SmoothTransformation)
                       : picture;
  p.drawPixmap((frame.width() - scaled.width()) / 2, (frame.height() - scaled.height()) / 2,
               scaled);
  p.setPen(QColor(128, 128, 128));
  p.drawLine(0, 0, frame.width() - 1, 0);
  p.drawLine(0, 0, 0, frame.height() - 1);
  p.setPen(Qt::white);
  p.drawLine(frame.width() - 1, 0, frame.width() - 1, frame.height() - 1);
  p.drawLine(0, frame.height() - 1, frame.width() - 1, frame.height() - 1);
  return out;
}

}  // namespace

CWizardPageBase::CWizardPageBase(int dialogId, int bitmapId, int placeholderId,
                                 int placeholderWidth, int style)
    : dialogId_(dialogId), bitmapId_(bitmapId), style_(style) {
  setObjectName(QString("page%1").arg(dialogId));
  auto* row = new QHBoxLayout(this);
  placeholder_ = new QLabel(this);
  placeholder_->setObjectName(QString("picture%1").arg(placeholderId));
  placeholder_->setFixedSize(DialogUnitsX(placeholderWidth > 0 ? placeholderWidth : 80),
                             DialogUnitsY(140));
  placeholder_->setAlignment(Qt::AlignTop);
  row->addWidget(placeholder_, 0, Qt::AlignTop);
  body_ = new QWidget(this);
  body_->setMinimumSize(DialogUnitsX(276 - 90), DialogUnitsY(140));
  row->addWidget(body_, 1);
}

void CWizardPageBase::Activate() {
  if (!setUp_) {
    // Marked before OnSetUp runs, so if that leads back here the page is not set up twice.
    setUp_ = true;
    // The size asked for is the inside of the frame, so a picture that fills it exactly needs no
    // scaling.
    QPixmap picture = LoadBitmap(bitmapId_, placeholder_->size() - QSize(2, 2));
    if (!picture.isNull()) placeholder_->setPixmap(FramedPicture(picture, placeholder_->size()));
    OnSetUp();
  }
  OnSetActive();
  // The page's first control takes the focus, unless one of its controls has it already;
  // the focus never rests on the sheet's buttons when a page opens.
  if (!isAncestorOf(QApplication::focusWidget())) {
    // The focus chain is a ring through the whole window, so the walk starts after the body and
    // stops at the first widget outside it. If nothing on the way can take the focus, it stays
    // where it was.
    for (QWidget* w = body_->nextInFocusChain(); w && w != body_; w = w->nextInFocusChain()) {
      if (!body_->isAncestorOf(w)) break;
      if (w->isEnabled() && w->isVisibleTo(this) && (w->focusPolicy() & Qt::TabFocus)) {
        w->setFocus(Qt::TabFocusReason);
        break;
      }
    }
  }
}

CWizardSheetBase::CWizardSheetBase(const std::string& caption, QWidget* parent, int startPage,
                                   int /*style*/)
    : QDialog(parent), startPage_(startPage) {
  setWindowTitle(QString::fromStdString(caption));
  setObjectName("wizardSheet");
  auto* column = new QVBoxLayout(this);
  stack_ = new QStackedWidget(this);
  column->addWidget(stack_);
  auto* line = new QFrame(this);
  line->setFrameShape(QFrame::HLine);
  line->setFrameShadow(QFrame::Sunken);
  column->addWidget(line);
  auto* buttons = new QHBoxLayout;
  waitNote_ = new QLabel(this);
  waitNote_->setObjectName("waitNote");
  waitNote_->hide();
  buttons->addWidget(waitNote_);
  buttons->addStretch(1);
  back_ = new QPushButton("< &Back", this);
  next_ = new QPushButton("&Next >", this);
  // Alt+F belongs to the pages' own "&Files" controls.
  finish_ = new QPushButton("F&inish", this);
  cancel_ = new QPushButton("Cancel", this);
  back_->setObjectName("backButton");
  next_->setObjectName("nextButton");
  finish_->setObjectName("finishButton");
  cancel_->setObjectName("cancelButton");
  back_->setWhatsThis("Returns to the previous page; what you entered there is kept.");
  next_->setWhatsThis("Goes on to the next page.");
  finish_->setWhatsThis("Sends the fax as the pages describe it.");
  cancel_->setWhatsThis("Leaves the wizard; no fax is sent.");
  // Help opens the description of the page in front.
  help_ = framework::MakeHelpButton(this, [this] {
    QWidget* page = stack_->currentWidget();
    return framework::HelpTopicOf(page ? page : this);
  });
  help_->setObjectName("helpButton");
  for (QPushButton* b : {back_, next_, finish_, cancel_, help_}) {
    // An auto-default button becomes the default while it has the focus, which would override the
    // choice made by UpdateDefaultButton.
    b->setAutoDefault(false);
    buttons->addWidget(b);
  }
  next_->setDefault(true);
  column->addLayout(buttons);
  back_->setEnabled(false);
  finish_->setEnabled(false);
  connect(back_, &QPushButton::clicked, this, [this] { OnBack(); });
  connect(next_, &QPushButton::clicked, this, [this] { OnNext(); });
  connect(finish_, &QPushButton::clicked, this, [this] { OnFinishPressed(); });
  connect(cancel_, &QPushButton::clicked, this, [this] { OnCancelPressed(); });
}

// The sheet pointer is set here, so Sheet() is null in a page's constructor. Only push buttons
// that already exist are changed; one that a page creates later, in OnSetUp for instance, must
// have auto-default turned off there.
void CWizardSheetBase::AddPage(CWizardPageBase* page) {
  page->sheet_ = this;
  // Return goes to the sheet's default button, never to a page's button that happens to
  // have the focus.
  for (QPushButton* button : page->findChildren<QPushButton*>()) button->setAutoDefault(false);
  pages_.push_back(page);
  // This makes the page a child of the stack, which is how the sheet comes to own it; pages_ only
  // points to it.
  stack_->addWidget(page);
}

int CWizardSheetBase::DoModal() {
  if (pages_.empty()) return kNotRun;
  // A quit under the open sheet ends its loop without a button.
  bool quitting = false;
  auto quitWatch = connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, this,
                           [this, &quitting] {
                             quitting = true;
                             done(kAborted);
                           });
  SetActivePage(startPage_ >= 0 && startPage_ < PageCount() ? startPage_ : 0);
  int result = exec();
  // The handler holds a reference to the local flag, so it must be gone before DoModal returns.
  disconnect(quitWatch);
  // The flag outranks the code from exec(), and a code other than finished or aborted counts as
  // cancelled, so callers need to know only the constants.
  if (quitting) result = kAborted;
  else if (result != kFinished && result != kAborted) result = kCancelled;
  OnDestroyWindow();
  return result;
}

// While the sheet waits, the states asked for are kept and given to the buttons when
// the wait ends.
void CWizardSheetBase::EnableNext(bool enable) {
  if (waiting_) nextBefore_ = enable;
  else next_->setEnabled(enable);
  UpdateDefaultButton();
}
void CWizardSheetBase::EnableBack(bool enable) {
  if (waiting_) backBefore_ = enable;
  else back_->setEnabled(enable);
}
void CWizardSheetBase::EnableFinish(bool enable) {
  if (waiting_) finishBefore_ = enable;
  else finish_->setEnabled(enable);
  UpdateDefaultButton();
}
bool CWizardSheetBase::IsNextEnabled() const { return waiting_ ? nextBefore_ : next_->isEnabled(); }
bool CWizardSheetBase::IsBackEnabled() const { return waiting_ ? backBefore_ : back_->isEnabled(); }
bool CWizardSheetBase::IsFinishEnabled() const {
  return waiting_ ? finishBefore_ : finish_->isEnabled();
}

void CWizardSheetBase::UpdateDefaultButton() {
  // The real button states count here, not the kept ones. With both disabled, as during a wait,
  // the default stays as it was.
  if (next_->isEnabled()) next_->setDefault(true);
  else if (finish_->isEnabled()) finish_->setDefault(true);
}

void CWizardSheetBase::SetWaiting(const QString& note) {
  bool wait = !note.isEmpty();
  waitNote_->setText(note);
  waitNote_->setVisible(wait);
  // A new note during a wait changes the text and stops here; saving again would put the disabled
  // states over the kept ones.
  if (wait == waiting_) return;
  if (wait) {
    backBefore_ = back_->isEnabled();
    nextBefore_ = next_->isEnabled();
    finishBefore_ = finish_->isEnabled();
    for (QPushButton* b : {back_, next_, finish_}) b->setEnabled(false);
    stack_->setEnabled(false);
    cancel_->setFocus();
  } else {
    stack_->setEnabled(true);
    // These may differ from the states at the start of the wait: after EnableFinish(true) in
    // between, finishBefore_ is true and Finish comes back enabled.
    back_->setEnabled(backBefore_);
    next_->setEnabled(nextBefore_);
    finish_->setEnabled(finishBefore_);
  }
  waiting_ = wait;
  UpdateDefaultButton();
}

void CWizardSheetBase::SetActivePage(int index) {
  // Next on the last page and Back on the first arrive here with an index out of range, and the
  // same page stays in front.
  if (index < 0 || index >= PageCount()) return;
  stack_->setCurrentIndex(index);
  pages_[static_cast<size_t>(index)]->Activate();
}

int CWizardSheetBase::CurrentIndex() const { return stack_->currentIndex(); }

CWizardPageBase* CWizardSheetBase::Page(int index) const {
  return index >= 0 && index < PageCount() ? pages_[static_cast<size_t>(index)] : nullptr;
}

void CWizardSheetBase::OnNext() {
  CWizardPageBase* page = Page(CurrentIndex());
  // The first refusal ends the move: a page that says no in OnNextPressed is not asked
  // OnKillActive.
  if (!page || !page->OnNextPressed() || !page->OnKillActive()) return;
  SetActivePage(CurrentIndex() + 1);
}

void CWizardSheetBase::OnBack() {
  CWizardPageBase* page = Page(CurrentIndex());
  if (!page || !page->OnPrevPressed() || !page->OnKillActive()) return;
  SetActivePage(CurrentIndex() - 1);
}

void CWizardSheetBase::OnFinishPressed() { FinishSheet(); }

void CWizardSheetBase::FinishSheet() {
  // Only the page in front gets OnOK, and it does so before the dialog closes.
  if (CWizardPageBase* page = Page(CurrentIndex())) page->OnOK();
  done(kFinished);
}

void CWizardSheetBase::OnCancelPressed() { reject(); }

// Qt also calls this for Escape and for closing the window, so the page in front gets OnCancel in
// those cases too. A quit calls done() directly and skips it.
void CWizardSheetBase::reject() {
  if (CWizardPageBase* page = Page(CurrentIndex())) page->OnCancel();
  done(kCancelled);
}

}  // namespace faxtide
