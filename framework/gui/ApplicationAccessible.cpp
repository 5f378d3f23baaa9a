#include "framework/gui/ApplicationAccessible.h"

#include <QAccessible>
#include <QAccessibleObject>
#include <QGuiApplication>
#include <QWindow>

#include <mutex>

namespace framework {
namespace {

class CApplicationAccessible final : public QAccessibleApplication {
 public:
  int childCount() const override { return int(Children().size()); }

  int indexOfChild(const QAccessibleInterface* child) const override {
    if (!child) return -1;
    return int(Children().indexOf(child->object()));
  }

  QAccessibleInterface* child(int index) const override {
    const QList<QObject*> children = Children();
    if (index < 0 || index >= children.size()) return nullptr;
    return QAccessible::queryAccessibleInterface(children.at(index));
  }

  QAccessibleInterface* focusChild() const override {
    // An open popup has the keyboard, whichever window was active before it.
    for (QWindow* window : QGuiApplication::topLevelWindows()) {
      if (window->isVisible() && window->type() == Qt::Popup) return window->accessibleRoot();
    }
    return QAccessibleApplication::focusChild();
  }

 private:
  // Every visible window of the program, popups included, by the object its tree starts at.
  static QList<QObject*> Children() {
    QList<QObject*> children;
    for (QWindow* window : QGuiApplication::topLevelWindows()) {
      if (!window->isVisible() || window->type() == Qt::Desktop) continue;
      if (QAccessibleInterface* root = window->accessibleRoot(); root && root->object()) {
        if (!children.contains(root->object())) children.append(root->object());
      }
    }
    return children;
  }
};

QAccessibleInterface* ApplicationFactory(const QString&, QObject* object) {
  return object && object == qApp ? new CApplicationAccessible : nullptr;
}

}  // namespace

void InstallApplicationAccessible() {
  static std::once_flag once;
  std::call_once(once, [] { QAccessible::installFactory(ApplicationFactory); });
}

}  // namespace framework
