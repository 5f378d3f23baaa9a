#pragma once
// Answers a text view's notices and menus in tests: records what was shown and picks a
// menu item by its label.

#include "framework/textview/TextViewPrompter.h"

#include <QAction>
#include <QMenu>
#include <QPointer>
#include <QPrinter>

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
    const QPointer<QMenu> guard(&menu);
    if (whileOpen) whileOpen();
    // Like a real menu's loop: a menu deleted while open gives no choice.
    if (!guard) return nullptr;
    for (QAction* action : menu.actions()) {
      if (!action->isSeparator() && action->text().toStdString() == choose) {
        action->trigger();
        return action;
      }
    }
    return nullptr;
  }

  // With printTo set, the printer "chosen" is a PDF file of that name, and a preview
  // paints into it too.
  bool ChoosePrinter(QWidget*, QPrinter& printer) override {
    ++printersAsked;
    if (printTo.empty()) return false;
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(QString::fromStdString(printTo));
    return true;
  }
  void ShowPrintPreview(QWidget*, std::function<void(QPrinter&)> paint) override {
    ++previews;
    if (printTo.empty()) return;
    QPrinter printer;
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(QString::fromStdString(printTo));
    paint(printer);
  }

  std::vector<std::string> notFound;
  int beeps = 0;
  std::vector<std::vector<MenuItemSeen>> menus;
  std::string choose;
  std::string printTo;
  int printersAsked = 0;
  int previews = 0;
  std::function<void()> whileOpen;
};

}  // namespace framework
