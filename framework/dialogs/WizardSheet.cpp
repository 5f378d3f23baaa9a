/*
 * Shows a wizard's pages in a stack and lets a WizardFlow decide where each button leads. Pages
 * are added first; the first showing runs Start, which fixes the page order, builds the first page
 * and gives it the switch. From then on a button handler takes the page's data, asks the page's
 * own handler, passes both answers to the flow, and calls ShowCurrent if the flow moved. The
 * switch and the stored `Wizard` value are opposites: ticked is 0, unticked is 1.
 */
#include "framework/dialogs/WizardSheet.h"

#include "framework/gui/ScreenMeasures.h"
#include "framework/help/HelpTopics.h"
#include "framework/settings/SettingsKey.h"
#include "framework/text/ResText.h"

#include <QCheckBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace framework {
namespace {

constexpr int kSwitchText = 41;
constexpr int kSwitchNote = 82;
constexpr int kMaxWizardPages = SheetRules::kMaxPages;

// The picture frame is 80 by 140 dialog units of the page font.
QSize PictureFrameSize(const QFont& font) {
  // A dialog unit is a quarter of the average character width across and an eighth of the
  // character height down. For characters 6 wide and 16 high the frame is 80 * 6 / 4 = 120 by 140
  // * 16 / 8 = 280.
  const CharMeasure measure = AverageCharSize(font);
  return {80 * measure.averageWidth / 4, 140 * measure.height / 8};
}

class WizardPicture : public QWidget {
 public:
  WizardPicture(const QPixmap& picture, const QColor& background, QWidget* parent)
      : QWidget(parent), picture_(picture), background_(background) {
    setFixedSize(PictureFrameSize(font()));
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    const QRect frame = rect();
    if (picture_.isNull()) return;
    const QSize inside = frame.size() - QSize(2, 2);
    // The background shows only where the picture leaves room inside the one-pixel edge. In a
    // frame of 120 by 280, a picture of 100 by 200 is drawn at 10,40 with background around it; a
    // larger one gets a negative origin and is cropped evenly by the widget's bounds.
    if (picture_.width() < inside.width() || picture_.height() < inside.height()) {
      painter.fillRect(QRect(1, 1, inside.width(), inside.height()), background_);
    }
    const QPoint origin((frame.width() - picture_.width()) / 2,
                        (frame.height() - picture_.height()) / 2);
    painter.drawPixmap(origin, picture_);
    // A sunken frame: dark above and left, light below and right.
    painter.setPen(palette().color(QPalette::Dark));
    painter.drawLine(frame.topLeft(), frame.topRight());
    painter.drawLine(frame.topLeft(), frame.bottomLeft());
    painter.setPen(palette().color(QPalette::Light));
    painter.drawLine(frame.bottomLeft(), frame.bottomRight());
    painter.drawLine(frame.topRight(), frame.bottomRight());
  }

 private:
  QPixmap picture_;
  QColor background_;
};

// A page that is shown takes the keyboard at its first control, unless it holds it already.
void FocusFirstControl(QWidget* body) {
  QWidget* focus = body->focusWidget();
  // focusWidget can name a child that merely had the focus last, hence the further test with
  // hasFocus.
  if (focus && body->isAncestorOf(focus) && focus->hasFocus()) return;
  for (QWidget* child : body->findChildren<QWidget*>()) {
    // isVisibleTo asks whether the child would show once the body does, so the test also works
    // while the sheet is still coming up. The search follows the order of the child objects, not
    // the tab order.
    if (child->isVisibleTo(body) && child->isEnabled() && (child->focusPolicy() & Qt::TabFocus)) {
      child->setFocus(Qt::TabFocusReason);
      return;
    }
  }
}

}  // namespace

uint32_t ReadWizardSetting(uint32_t missing) {
  CSettingsKey program(CSettingsKey::Root::CurrentUser);
  program.ChangeKey("Settings");
  // Asking for existence first tells an absent value, which gives `missing`, from a stored 0.
  return program.ValueExists("Wizard") ? program.GetDword("Wizard") : missing;
}

void WriteWizardSetting(uint32_t value) {
  CSettingsKey program(CSettingsKey::Root::CurrentUser);
  program.ChangeKey("Settings");
  program.SetDword("Wizard", value);
}

// The picture stands at the left and body_ takes the remaining width; body_ is where the page's
// controls belong, as the switch and the initial focus go there. The title is empty because a
// wizard has no tabs.
CBaseWizardPage::CBaseWizardPage(int id, const QPixmap& picture, const QColor& background)
    : CBasePropertyPage(QString()), id_(id), body_(new QWidget(this)) {
  auto* layout = new QHBoxLayout(this);
  auto* pictureFrame = new WizardPicture(picture, background, this);
  layout->addWidget(pictureFrame, 0, Qt::AlignTop);
  layout->addSpacing(12);
  layout->addWidget(body_, 1);
}

void CBaseWizardPage::SetBackPage(int id) {
  // The flow changes the back page of whichever page is current, so the call counts only while
  // this page is the one in front. Made from OnSetActive, it replaces what the flow stored on
  // entering the page.
  if (sheet_ && sheet_->flow_ && sheet_->flow_->Current() == id_) sheet_->flow_->SetBackPage(id);
}

void CBaseWizardPage::SetWizardButtons(const WizardButtons& buttons) {
  if (sheet_) sheet_->SetWizardButtons(buttons);
}

void CBaseWizardPage::AddSwitch() {
  // Below whatever the page shows: the note, then the switch.
  auto* bodyLayout = qobject_cast<QBoxLayout*>(body_->layout());
  if (!bodyLayout) bodyLayout = new QVBoxLayout(body_);
  bodyLayout->addStretch(1);
  auto* note = new QLabel(QString::fromStdString(LoadResText(kSwitchNote)), body_);
  note->setWordWrap(true);
  switch_ = new QCheckBox(QString::fromStdString(LoadResText(kSwitchText)), body_);
  switch_->setWhatsThis(tr("Ticked when you finish, the program opens its dialog instead of this "
                           "wizard next time. Turn the wizard back on from the Help menu."));
  bodyLayout->addWidget(note);
  bodyLayout->addWidget(switch_);
  // Made as the sheet is shown, so they are not shown with it.
  note->show();
  switch_->show();
  // Ticking swaps Next for Finish at once, and unticking swaps them back.
  QObject::connect(switch_, &QCheckBox::toggled, this, [this](bool ticked) {
    if (sheet_ && sheet_->flow_) SetWizardButtons(sheet_->flow_->Buttons(ticked));
  });
}

CBaseWizardSheet::CBaseWizardSheet(const QString& caption, QWidget* parent)
    : CHelpDialog(parent), stack_(new QStackedWidget(this)) {
  setWindowTitle(caption);
  back_ = new QPushButton(tr("< &Back"), this);
  next_ = new QPushButton(tr("&Next >"), this);
  finish_ = new QPushButton(tr("Finish"), this);
  cancel_ = new QPushButton(tr("Cancel"), this);
  // Help opens the page about the step in front.
  help_ = MakeHelpButton(this, [this] {
    QWidget* page = CurrentPage();
    return HelpTopicOf(page ? page : this);
  });
  back_->setWhatsThis(tr("Returns to the previous step; what you entered there is kept."));
  next_->setWhatsThis(tr("Goes on to the next step."));
  finish_->setWhatsThis(tr("Ends the wizard and does what it has prepared."));
  cancel_->setWhatsThis(tr("Leaves the wizard without doing anything."));
  auto* rule = new QFrame(this);
  rule->setFrameShape(QFrame::HLine);
  rule->setFrameShadow(QFrame::Sunken);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(back_);
  buttons->addWidget(next_);
  buttons->addWidget(finish_);
  buttons->addSpacing(8);
  buttons->addWidget(cancel_);
  buttons->addWidget(help_);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(stack_, 1);
  layout->addWidget(rule);
  layout->addLayout(buttons);
  connect(back_, &QPushButton::clicked, this, &CBaseWizardSheet::Back);
  connect(next_, &QPushButton::clicked, this, &CBaseWizardSheet::Next);
  connect(finish_, &QPushButton::clicked, this, &CBaseWizardSheet::Finish);
  connect(cancel_, &QPushButton::clicked, this, &CBaseWizardSheet::reject);
}

// flow_ owns its WizardFlow through a unique_ptr, whose destruction needs the complete type.
CBaseWizardSheet::~CBaseWizardSheet() = default;

bool CBaseWizardSheet::AddPage(CBaseWizardPage* page) {
  // Once the flow exists its list of ids is fixed, so later pages are refused too. A refused page
  // is deleted and must not be used again by the caller.
  if (PageCount() >= kMaxWizardPages || flow_) {
    delete page;
    return false;
  }
  page->sheet_ = this;
  pages_.push_back(page);
  stack_->addWidget(page);
  return true;
}

CBaseWizardPage* CBaseWizardSheet::Page(int index) const {
  return index >= 0 && index < PageCount() ? pages_[index] : nullptr;
}

CBaseWizardPage* CBaseWizardSheet::PageById(int id) const {
  for (CBaseWizardPage* page : pages_) {
    if (page->Id() == id) return page;
  }
  return nullptr;
}

CBaseWizardPage* CBaseWizardSheet::CurrentPage() const {
  return flow_ ? PageById(flow_->Current()) : nullptr;
}

void CBaseWizardSheet::Start() {
  if (flow_ || pages_.empty()) return;
  std::vector<int> ids;
  for (CBaseWizardPage* page : pages_) ids.push_back(page->Id());
  flow_ = std::make_unique<WizardFlow>(std::move(ids));
  // The first page turns the wizard on again as it is built, so its switch starts unticked.
  WriteWizardSetting(1);
  // Built before the switch is added, so that the switch lands below the page's own controls; the
  // Build in ShowCurrent then does nothing.
  pages_.front()->Build();
  pages_.front()->AddSwitch();
  ShowCurrent();
}

void CBaseWizardSheet::showEvent(QShowEvent* event) {
  if (!flow_) {
    Start();
    // The switch came after the sheet took its size.
    adjustSize();
  }
  CHelpDialog::showEvent(event);
}

int CBaseWizardSheet::DoModal() { return exec(); }

bool CBaseWizardSheet::SwitchTicked() const {
  QCheckBox* box = pages_.empty() ? nullptr : pages_.front()->Switch();
  return box && box->isChecked();
}

void CBaseWizardSheet::ShowCurrent() {
  CBaseWizardPage* page = CurrentPage();
  if (!page) return;
  page->Build();
  // The stored value decides the tick each time the first page comes up. setChecked may fire the
  // toggled handler, which is harmless here as the buttons are set again below.
  if (page->Switch()) page->Switch()->setChecked(ReadWizardSetting() == 0);
  stack_->setCurrentWidget(page);
  // The buttons are set before OnSetActive so that a page can still change them there with
  // SetWizardButtons. Focus comes last, after the page has had its chance to enable or hide
  // controls.
  SetWizardButtons(flow_->Buttons(SwitchTicked() && flow_->HasSwitch()));
  page->OnSetActive();
  FocusFirstControl(page->Body());
}

void CBaseWizardSheet::SetWizardButtons(const WizardButtons& buttons) {
  back_->setEnabled(buttons.back);
  // Finish stands where Next stands.
  next_->setVisible(!buttons.finish);
  next_->setEnabled(buttons.next);
  finish_->setVisible(buttons.finish);
  (buttons.finish ? finish_ : next_)->setDefault(true);
}

void CBaseWizardSheet::Next() {
  CBaseWizardPage* page = CurrentPage();
  // isHidden reports an explicit hide whether or not the sheet itself is on screen, so the step is
  // refused whenever Finish has taken Next's place.
  if (!page || next_->isHidden() || !next_->isEnabled()) return;
  WizardStep step;
  step.dataValid = page->TransferFromControls();
  if (step.dataValid) {
    // Cleared for every attempt, so a jump requested in an earlier, refused attempt does not carry
    // over; what the field holds after OnWizardNext is the jump.
    page->nextPage_ = 0;
    step.accepted = page->OnWizardNext();
    step.jumpTo = page->nextPage_;
  }
  // A page that will not be left ends the step before the flow hears of it, so the flow's state
  // stays as it was.
  if (step.dataValid && step.accepted && !page->OnKillActive()) return;
  if (flow_->Next(step)) ShowCurrent();
}

void CBaseWizardSheet::Back() {
  CBaseWizardPage* page = CurrentPage();
  if (!page || !back_->isEnabled()) return;
  WizardStep step;
  step.dataValid = page->TransferFromControls();
  // The page's handler runs only once its data was taken, so invalid data blocks going back as
  // well. Unlike Next, this way does not ask OnKillActive.
  if (step.dataValid) step.accepted = page->OnWizardBack();
  if (flow_->Back(step)) ShowCurrent();
}

void CBaseWizardSheet::Finish() {
  CBaseWizardPage* page = CurrentPage();
  if (!page || finish_->isHidden()) return;
  // Read before the page's handlers run, so the setting follows what was ticked when the button
  // was pressed.
  const bool ticked = flow_->HasSwitch() && SwitchTicked();
  WizardStep step;
  step.dataValid = page->TransferFromControls();
  step.accepted = step.dataValid && page->OnWizardFinish();
  const WizardFinish result = flow_->Finish(ticked, step);
  // Written even if the page refused to finish: with the switch ticked on the first page, 0 is
  // stored although the sheet stays open. On other pages there is no value and the setting is left
  // alone.
  if (result.wizardSetting) WriteWizardSetting(*result.wizardSetting);
  if (result.finished) QDialog::accept();
}

void CBaseWizardSheet::reject() {
  CBaseWizardPage* page = CurrentPage();
  // Before Start there is no current page, so nothing can object to closing.
  if (page && !page->OnQueryCancel()) return;
  for (CBaseWizardPage* built : pages_) {
    // Pages that were never built have put no data into controls and are not told.
    if (built->IsBuilt()) built->OnCancel();
  }
  QDialog::reject();
}

}  // namespace framework
