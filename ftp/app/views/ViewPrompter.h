#pragma once
// What the folder and file views show the user beside themselves: the notice that a find
// ran off the list, and the popup menus. Tests put a recording stand-in in its place.

#include <string>

class QMenu;
class QPoint;
class QWidget;

class CViewPrompter {
 public:
  virtual ~CViewPrompter() = default;
  virtual void ShowNotFound(QWidget* view, const std::string& findText) = 0;
  // Shows `menu` (made on the heap; the prompter takes it over) at a global position
  // without waiting for the choice: the menu's actions send their commands themselves.
  virtual void ShowMenu(QMenu* menu, const QPoint& globalPos) = 0;
};

// A message box with an exclamation icon, and QMenu::popup.
CViewPrompter& DefaultViewPrompter();
