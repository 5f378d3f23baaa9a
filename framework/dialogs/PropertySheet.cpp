/*
 * Runs a tabbed dialog whose pages are built lazily and asked for their data on OK or Apply. A tab
 * change goes through PageChanged, which asks the old page whether it may be left, then builds and
 * activates the new one. The built and changed states live in rules_, which decides the pages
 * Apply visits and whether its button is enabled. AddPage appends to rules_, pages_ and the tabs
 * together, so one index serves all three. Pages are added before the sheet is shown, since the
 * first showing builds the opening page and sizes and places the sheet.
 */
#include "framework/dialogs/PropertySheet.h"

#include "framework/help/HelpTopics.h"

#include <QDialogButtonBox>
#include <QGuiApplication>
#include <QPushButton>
#include <QScreen>
#include <QTabWidget>
#include <QVBoxLayout>

namespace framework {

CBasePropertyPage::CBasePropertyPage(const QString& title, QWidget* parent)
    : QWidget(parent), title_(title), help_(new ContextHelp(this)) {}

// Has no effect until a sheet has taken the page, because AddPage is what sets onModified_.
void CBasePropertyPage::SetModified(bool modified) {
  if (onModified_) onModified_(modified);
}

void CBasePropertyPage::Build() {
  if (built_) return;
  // Set before OnInitPage runs, so a nested Build from there returns at once.
  built_ = true;
  OnInitPage();
}

CBasePropertySheet::CBasePropertySheet(const QString& caption, QWidget* parent)
    : CHelpDialog(parent), tabs_(new QTabWidget(this)) {
  setWindowTitle(caption);
  // The sheet grows to show every tab rather than hide some behind scroll arrows.
  tabs_->setUsesScrollButtons(false);
  buttons_ = new QDialogButtonBox(this);
  ok_ = buttons_->addButton(QDialogButtonBox::Ok);
  cancel_ = buttons_->addButton(QDialogButtonBox::Cancel);
  apply_ = buttons_->addButton(QDialogButtonBox::Apply);
  apply_->setEnabled(false);
  // Help opens the page of the tab in front (or the sheet's own page).
  help_ = MakeHelpButton(this, [this] {
    QWidget* page = tabs_->currentWidget();
    return HelpTopicOf(page ? page : this);
  });
  buttons_->addButton(help_, QDialogButtonBox::HelpRole);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(tabs_);
  layout->addWidget(buttons_);
  connect(ok_, &QPushButton::clicked, this, &CBasePropertySheet::accept);
  connect(cancel_, &QPushButton::clicked, this, &CBasePropertySheet::reject);
  connect(apply_, &QPushButton::clicked, this, &CBasePropertySheet::Apply);
  connect(tabs_, &QTabWidget::currentChanged, this, &CBasePropertySheet::PageChanged);
}

bool CBasePropertySheet::AddPage(CBasePropertyPage* page) {
  if (!rules_.AddPage()) {
    // The page is consumed even when it is refused, so the caller must not use the pointer after
    // false.
    delete page;
    return false;
  }
  pages_.push_back(page);
  page->onModified_ = [this, page](bool modified) { PageModified(page, modified); };
  // The first page added becomes current at once and is built when the sheet shows.
  quietTabChange_ = true;
  tabs_->addTab(page, page->Title());
  quietTabChange_ = false;
  return true;
}

CBasePropertyPage* CBasePropertySheet::Page(int index) const {
  return index >= 0 && index < PageCount() ? pages_[index] : nullptr;
}

int CBasePropertySheet::ActivePage() const { return tabs_->currentIndex(); }

void CBasePropertySheet::SetActivePage(int index) {
  if (!Page(index)) return;
  if (shownIndex_ < 0) {
    // Not shown yet: the page becomes the one the sheet opens on.
    quietTabChange_ = true;
    tabs_->setCurrentIndex(index);
    quietTabChange_ = false;
    return;
  }
  tabs_->setCurrentIndex(index);
}

void CBasePropertySheet::PageChanged(int index) {
  if (quietTabChange_ || index < 0) return;
  // The tab has already changed when this runs, so a refusal by the page being left means putting
  // the old tab back, quietly so that the page is not asked again. At the first showing
  // shownIndex_ is -1 and there is no page to ask.
  if (CBasePropertyPage* old = Page(shownIndex_); old && !old->OnKillActive()) {
    quietTabChange_ = true;
    tabs_->setCurrentIndex(shownIndex_);
    quietTabChange_ = false;
    return;
  }
  shownIndex_ = index;
  rules_.PageShown(index);
  pages_[index]->Build();
  pages_[index]->OnSetActive();
}

void CBasePropertySheet::PageModified(CBasePropertyPage* page, bool modified) {
  for (int i = 0; i < PageCount(); ++i) {
    if (pages_[i] == page) rules_.SetModified(i, modified);
  }
  apply_->setEnabled(rules_.ApplyEnabled());
}

bool CBasePropertySheet::Apply() {
  if (CBasePropertyPage* current = Page(shownIndex_); current && !current->OnKillActive()) {
    return false;
  }
  // Each page is kept before the next one is asked: if page 0 passes and page 2 refuses, page 0
  // has already run OnOK and counts for AnyApplied.
  for (int index : rules_.PagesToApply()) {
    CBasePropertyPage* page = pages_[index];
    if (!page->TransferFromControls()) {
      SetActivePage(index);
      return false;
    }
    page->OnOK();
    rules_.PageApplied(index);
  }
  apply_->setEnabled(rules_.ApplyEnabled());
  return true;
}

void CBasePropertySheet::accept() {
  if (Apply()) QDialog::accept();
}

void CBasePropertySheet::reject() {
  if (CBasePropertyPage* current = Page(shownIndex_); current && !current->OnQueryCancel()) {
    return;
  }
  for (int index : rules_.PagesToApply()) pages_[index]->OnCancel();
  QDialog::reject();
}

void CBasePropertySheet::Place() { PlaceDialog(this, savedRect_, x_, y_, centre_); }

int CBasePropertySheet::DoModal() { return exec(); }

void CBasePropertySheet::showEvent(QShowEvent* event) {
  if (!started_) {
    started_ = true;
    if (okOnly_) {
      // OK takes Cancel's place at the right end of the row.
      cancel_->hide();
      cancel_->setFocusPolicy(Qt::NoFocus);
      apply_->hide();
    }
    // The opening tab was chosen quietly, so it is built and activated here. This comes before
    // adjustSize so that its controls count towards the size, and Place follows because centring
    // needs the final size.
    if (PageCount() > 0) PageChanged(tabs_->currentIndex());
    adjustSize();
    Place();
  }
  CHelpDialog::showEvent(event);
}

void PlaceDialog(QWidget* dialog, const std::optional<QRect>& saved, int x, int y, bool centre) {
  std::optional<SheetRect> rect;
  if (saved) rect = SheetRect{saved->x(), saved->y(), saved->width(), saved->height()};
  const SheetPlacement placement = ChoosePlacement(rect, x, y, centre);
  switch (placement.kind) {
    case PlacementKind::Rectangle:
      // setGeometry places the area inside the window frame, whereas move in the other cases
      // places the frame's own corner.
      dialog->setGeometry(placement.rect.x, placement.rect.y, placement.rect.width,
                          placement.rect.height);
      break;
    case PlacementKind::Point:
      dialog->move(placement.rect.x, placement.rect.y);
      break;
    case PlacementKind::Centred: {
      const QWidget* parent = dialog->parentWidget();
      const QRect area = parent && parent->isVisible()
                             ? parent->window()->frameGeometry()
                             : QGuiApplication::primaryScreen()->availableGeometry();
      // The frame is centred, title bar included: in an area of 1000 by 800 at 0,0 a frame of 400
      // by 300 goes to 300,250.
      QRect frame = dialog->frameGeometry();
      frame.moveCenter(area.center());
      dialog->move(frame.topLeft());
      break;
    }
    case PlacementKind::Keep:
      break;
  }
}

}  // namespace framework
