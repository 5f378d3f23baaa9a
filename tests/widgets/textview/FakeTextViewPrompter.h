#pragma once
// Answers a text view's notices and menus in tests: records what was shown and picks a
// menu item by its label.

#include "framework/textview/TextViewPrompter.h"

#include <QAction>
#include <QMenu>

#include <functional>
#include <string>
#include <vector>

namespace framework {

struct MenuItemSeen {
  std::string text;  // "-" for a separator
  bool enabled = true;
  bool isDefault = false;
  bool operator==(const MenuItemSeen&) const = default;
};

class FakeTextViewPrompter : public CTextViewPrompter {
 public:
  void ShowNotFound(QWidget*, const std::string& findText) override { notFound.push_back(findText); }
  void Beep() override { ++beeps; }
  QAction* RunMenu(QMenu& menu, const QPoint&) override {
    menus.emplace_back();
    for (QAction* action : menu.actions()) {
      menus.back().push_back({action->isSeparator() ? "-" : action->text().toStdString(),
                              action->isEnabled(), menu.defaultAction() == action});
    }
    if (whileOpen) whileOpen();
    for (QAction* action : menu.actions()) {
      if (!action->isSeparator() && action->text().toStdString() == choose) {
        action->trigger();
        return action;
      }
    }
    return nullptr;
  }

  bool ChoosePrinter(QWidget*, QPrinter&) override { return false; }
  void ShowPrintPreview(QWidget*, std::function<void(QPrinter&)>) override {}

  std::vector<std::string> notFound;
  int beeps = 0;
  std::vector<std::vector<MenuItemSeen>> menus;
  std::string choose;
  std::function<void()> whileOpen;
};

}  // namespace framework
