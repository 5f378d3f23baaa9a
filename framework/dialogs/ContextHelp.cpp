/*
 * Gives a widget's controls their help on F1, Shift+F1 and the context menu by filtering the
 * events that reach the owner. SetHelp puts the texts on the controls; the filter finds a control
 * by focus or mouse position, and WithHelp climbs to the nearest one that has a text. F1 without
 * such a control falls back to the owner's help topic.
 */
#include "framework/dialogs/ContextHelp.h"

#include "framework/help/HelpTopics.h"
#include "framework/text/ResText.h"

#include <QAbstractItemView>
#include <QContextMenuEvent>
#include <QMenu>
#include <QKeyEvent>
#include <QWhatsThis>
#include <QWidget>

namespace framework {
namespace {
constexpr int kWhatsThisText = 40;
}

ContextHelp::ContextHelp(QWidget* owner) : QObject(owner), owner_(owner) {
  owner->installEventFilter(this);
}

void ContextHelp::SetHelp(std::initializer_list<std::pair<QWidget*, QString>> table) {
  for (const auto& [control, text] : table) control->setWhatsThis(text);
}

// Climbing lets an inner child without a text use that of the control around it. The search stops
// short of the owner, and an item view met on the way ends it, even one with a text.
QWidget* ContextHelp::WithHelp(QWidget* widget) const {
  for (QWidget* w = widget; w && w != owner_; w = w->parentWidget()) {
    if (qobject_cast<QAbstractItemView*>(w)) return nullptr;
    if (!w->whatsThis().isEmpty()) return w;
  }
  return nullptr;
}

QWidget* ContextHelp::ControlAt(const QPoint& pos) const {
  return WithHelp(owner_->childAt(pos));
}

QWidget* ContextHelp::FocusedControl() const {
  QWidget* focus = owner_->focusWidget();
  // The focus widget may be the owner itself, which isAncestorOf rules out.
  return focus && owner_->isAncestorOf(focus) ? WithHelp(focus) : nullptr;
}

void ContextHelp::ShowHelp(QWidget* control, const QPoint& globalPos) {
  QWhatsThis::showText(globalPos, control->whatsThis(), control);
}

void ContextHelp::OfferMenu(QWidget* control, const QPoint& globalPos) {
  QMenu menu(owner_);
  QAction* item = menu.addAction(QString::fromStdString(LoadResText(kWhatsThisText)));
  if (menu.exec(globalPos) == item) ShowHelp(control, globalPos);
}

bool ContextHelp::eventFilter(QObject* watched, QEvent* event) {
  if (watched != owner_) return false;
  // F1 that the focused control leaves reaches the nearest owner first: a page's help
  // answers before its sheet's.
  if (event->type() == QEvent::KeyPress) {
    auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() != Qt::Key_F1) return false;
    if (key->modifiers() == Qt::ShiftModifier) {
      QWhatsThis::enterWhatsThisMode();
      return true;
    }
    if (key->modifiers() != Qt::NoModifier) return false;
    if (QWidget* control = FocusedControl()) {
      ShowHelp(control, control->mapToGlobal(control->rect().center()));
      return true;
    }
    const QString topic = HelpTopicOf(owner_);
    // Left unhandled here, the key can travel on to an outer owner.
    if (topic.isEmpty()) return false;
    ShowHelpTopic(topic);
    return true;
  }
  // Controls with menus of their own (edits, lists) accept the request; what they leave
  // reaches the owner here.
  if (event->type() != QEvent::ContextMenu) return false;
  auto* request = static_cast<QContextMenuEvent*>(event);
  QWidget* control = nullptr;
  QPoint globalPos = request->globalPos();
  // A keyboard request does not point at a control with the mouse, so the focused one is used and
  // the menu opens at its centre.
  if (request->reason() == QContextMenuEvent::Keyboard) {
    control = FocusedControl();
    if (control) globalPos = control->mapToGlobal(control->rect().center());
  } else {
    control = ControlAt(request->pos());
  }
  if (control) OfferMenu(control, globalPos);
  // Claimed even when no control was found, so the owner itself does not handle the request.
  return true;
}

}  // namespace framework
