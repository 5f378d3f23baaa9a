#pragma once
// What's-this help for the controls of a dialog or page. Each control's help is its
// what's-this text; the user asks for it with F1 on the control, with the caption's
// question-mark button or Shift+F1 and a click, or with the single "What's This?" item of
// the menu that a right click (or the menu key) on the control opens. List controls keep
// their own menus. F1 where no control has help opens the owner's page of the help.

#include <QObject>
#include <QPoint>
#include <QString>

#include <initializer_list>
#include <utility>

class QWidget;

namespace framework {

class ContextHelp : public QObject {
 public:
  // Watches `owner` and all its children; the object belongs to the owner.
  explicit ContextHelp(QWidget* owner);

  // Gives each control its help text.
  static void SetHelp(std::initializer_list<std::pair<QWidget*, QString>> table);

  // The control a request at `pos` (owner coordinates) is about: the innermost visible
  // child there, or the nearest of its parents that has help. Null when there is none,
  // when it has no help, or when it is a list control.
  QWidget* ControlAt(const QPoint& pos) const;
  // The focused control with help, under the same rule.
  QWidget* FocusedControl() const;

  // Shows the popup for `control` next to `globalPos`.
  static void ShowHelp(QWidget* control, const QPoint& globalPos);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QWidget* WithHelp(QWidget* widget) const;
  void OfferMenu(QWidget* control, const QPoint& globalPos);

  QWidget* owner_;
};

}  // namespace framework
