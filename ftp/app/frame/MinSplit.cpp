/*
 * Implements splitters whose bar can be dragged or moved by arrow keys, with minimum sizes kept
 * for the outer panes. The bar handle turns mouse and key events into calls on its splitter, where
 * MoveBarTo clamps the wanted position. The first resize with two panes and a real size runs
 * FirstLayout, which applies the stored percentage; this and later resizes then enforce the
 * minimums. StoreProportion writes nothing until that first layout has happened.
 */
#include "ftp/app/frame/MinSplit.h"

#include "framework/settings/SettingsKey.h"
#include "ftp/app/frame/SplitRules.h"

#include <QApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QSplitterHandle>

namespace {

constexpr int kMinimumPane = 50;

CSettingsKey SettingsSection() {
  CSettingsKey key(CSettingsKey::Root::CurrentUser);
  key.ChangeKey("\\Settings");
  return key;
}

}  // namespace

// The bar between the two panes: drags within the splitter's limits, and takes the arrow
// keys while the bar is moved from the keyboard.
class CMinSplitHandle : public QSplitterHandle {
 public:
  CMinSplitHandle(Qt::Orientation orientation, CMinSplit* parent)
      : QSplitterHandle(orientation, parent), owner_(parent) {
    setAccessibleName(orientation == Qt::Horizontal ? QStringLiteral("Vertical split bar")
                                                    : QStringLiteral("Horizontal split bar"));
  }

 protected:
  int Along(const QPoint& point) const {
    return orientation() == Qt::Horizontal ? point.x() : point.y();
  }
  void mousePressEvent(QMouseEvent* event) override {
    if (event->button() == Qt::LeftButton) offset_ = Along(event->position().toPoint());
    QSplitterHandle::mousePressEvent(event);
  }
  void mouseMoveEvent(QMouseEvent* event) override {
    if (!(event->buttons() & Qt::LeftButton)) return;
    QPoint inSplitter = owner_->mapFromGlobal(event->globalPosition().toPoint());
    // Taking off the point where the bar was gripped keeps it from jumping under the pointer:
    // gripped at 3 with the pointer at 250, the leading edge goes to 247.
    owner_->MoveBarTo(Along(inSplitter) - offset_);
  }
  void keyPressEvent(QKeyEvent* event) override {
    // During a move, keys that do nothing here are accepted as well, so they do not travel on to
    // the parent widgets.
    if (!owner_->KeyboardMoveActive()) return QSplitterHandle::keyPressEvent(event);
    const bool across = orientation() == Qt::Horizontal;
    switch (event->key()) {
      case Qt::Key_Left:
        if (across) owner_->MoveBarTo(owner_->BarPosition() - CMinSplit::kKeyboardStep);
        break;
      case Qt::Key_Right:
        if (across) owner_->MoveBarTo(owner_->BarPosition() + CMinSplit::kKeyboardStep);
        break;
      case Qt::Key_Up:
        if (!across) owner_->MoveBarTo(owner_->BarPosition() - CMinSplit::kKeyboardStep);
        break;
      case Qt::Key_Down:
        if (!across) owner_->MoveBarTo(owner_->BarPosition() + CMinSplit::kKeyboardStep);
        break;
      case Qt::Key_Return:
      case Qt::Key_Enter:
        owner_->EndKeyboardMove(true);
        break;
      case Qt::Key_Escape:
        owner_->EndKeyboardMove(false);
        break;
      default:
        break;
    }
    event->accept();
  }
  bool event(QEvent* event) override {
    // While the bar moves, its keys are its own, not the window's accelerators (Esc is
    // Stop there).
    if (event->type() == QEvent::ShortcutOverride && owner_->KeyboardMoveActive()) {
      // Accepting the override makes Qt deliver the key as an ordinary key press, which then
      // reaches keyPressEvent.
      event->accept();
      return true;
    }
    return QSplitterHandle::event(event);
  }
  void focusOutEvent(QFocusEvent* event) override {
    // The focus went elsewhere (a click): the bar stays where it is and the focus there.
    if (owner_->KeyboardMoveActive()) owner_->EndKeyboardMove(true, false);
    QSplitterHandle::focusOutEvent(event);
  }
  void paintEvent(QPaintEvent* event) override {
    QSplitterHandle::paintEvent(event);
    if (owner_->KeyboardMoveActive()) {
      QPainter painter(this);
      painter.fillRect(rect(), palette().color(QPalette::Highlight));
    }
  }

 private:
  CMinSplit* owner_;
  int offset_ = 0;
};

CMinSplit::CMinSplit(Qt::Orientation orientation, QWidget* parent) : QSplitter(orientation, parent) {
  setChildrenCollapsible(false);
}

void CMinSplit::SetMinimums(int first, int last) {
  minFirst_ = first;
  minLast_ = last;
}

int CMinSplit::ClientSize() const { return orientation() == Qt::Horizontal ? width() : height(); }

int CMinSplit::BarPosition() const {
  QList<int> parts = sizes();
  return parts.isEmpty() ? 0 : parts.front();
}

void CMinSplit::MoveBarTo(int position) {
  if (count() < 2) return;
  splitrules::DragRange range =
      splitrules::DragLimits(ClientSize(), handleWidth(), minFirst_, minLast_);
  // Handle 1 is the bar between the first two panes; Qt keeps handle 0 hidden.
  moveSplitter(splitrules::ClampDrag(position, range), 1);
  if (keyboardMove_ && handle(1) != nullptr) handle(1)->update();
}

void CMinSplit::StartKeyboardMove() {
  QSplitterHandle* bar = handle(1);
  if (count() < 2 || bar == nullptr || keyboardMove_) return;
  keyboardMove_ = true;
  keyboardStart_ = BarPosition();
  // This must be noted before the bar takes the focus below; the QPointer turns null if that
  // widget is deleted meanwhile.
  focusBeforeMove_ = QApplication::focusWidget();
  bar->setFocusPolicy(Qt::StrongFocus);
  bar->setFocus(Qt::OtherFocusReason);
  bar->update();
}

void CMinSplit::EndKeyboardMove(bool keep, bool restoreFocus) {
  if (!keyboardMove_) return;
  // The flag is cleared first, because giving the focus back makes the bar lose it, and its
  // focusOutEvent would otherwise try to end the move a second time.
  keyboardMove_ = false;
  if (!keep) MoveBarTo(keyboardStart_);
  if (QSplitterHandle* bar = handle(1)) {
    bar->setFocusPolicy(Qt::NoFocus);
    bar->update();
  }
  if (restoreFocus && focusBeforeMove_ != nullptr) focusBeforeMove_->setFocus(Qt::OtherFocusReason);
  focusBeforeMove_ = nullptr;
}

QSplitterHandle* CMinSplit::createHandle() { return new CMinSplitHandle(orientation(), this); }

void CMinSplit::resizeEvent(QResizeEvent* event) {
  QSplitter::resizeEvent(event);
  // Without two panes and a size a percentage means nothing, so the first layout waits for a later
  // resize.
  if (count() < 2 || ClientSize() <= 0) return;
  if (!laidOut_) {
    laidOut_ = true;
    FirstLayout();
  }
  KeepMinimums();
}

void CMinSplit::KeepMinimums() {
  QList<int> parts = sizes();
  if (parts.size() < 2) return;
  splitrules::PanePair kept =
      splitrules::KeepMinimums({parts.front(), parts.back()}, minFirst_, minLast_);
  // Sizes go back to the splitter only when a pane had to change. With minimums of 50, panes of
  // 830 and 20 become 800 and 50.
  if (kept == splitrules::PanePair{parts.front(), parts.back()}) return;
  parts.front() = kept.first;
  parts.back() = kept.last;
  setSizes(parts);
}

void CMinSplit::changeEvent(QEvent* event) {
  QSplitter::changeEvent(event);
  // New display or system settings (fonts, styles) change the panes' sizes.
  if ((event->type() == QEvent::StyleChange || event->type() == QEvent::FontChange) && isVisible()) {
    KeepMinimums();
  }
}

// Keeps the pointer to the setting's name, not a copy of the text, so the text must outlive the
// splitter; both subclasses pass string literals.
CProportionSplit::CProportionSplit(Qt::Orientation orientation, const char* setting, int fallback,
                                   QWidget* parent)
    : CMinSplit(orientation, parent), setting_(setting), fallback_(fallback) {
  SetMinimums(kMinimumPane, kMinimumPane);
}

void CProportionSplit::FirstLayout() {
  CSettingsKey settings = SettingsSection();
  int percent = settings.ValueExists(setting_) ? static_cast<int>(settings.GetDword(setting_)) : fallback_;
  int client = ClientSize();
  int first = splitrules::SizeForPercent(client, percent);
  // Both panes and the bar together fill the client: with 900 pixels, 30 percent and a bar of 4,
  // the sizes are 270 and 626. The lower bound of 0 matters near 100 percent, where no room is
  // left beside the bar.
  setSizes({first, std::max(0, client - handleWidth() - first)});
  applied_ = true;
}

void CProportionSplit::StoreProportion() {
  if (!applied_) return;
  // Measured against the full client, bar included, as in FirstLayout: 480 of 600 is stored as 80.
  std::optional<int> percent = splitrules::PercentForSize(BarPosition(), ClientSize());
  if (percent) SettingsSection().SetDword(setting_, static_cast<std::uint32_t>(*percent));
}

CMainSplit::CMainSplit(QWidget* parent) : CProportionSplit(Qt::Vertical, "YSplit", 80, parent) {
  setObjectName(QStringLiteral("MainSplit"));
}

ViewBase::ViewBase(QWidget* parent) : CProportionSplit(Qt::Horizontal, "XSplit", 30, parent) {
  setObjectName(QStringLiteral("ViewBase"));
}
