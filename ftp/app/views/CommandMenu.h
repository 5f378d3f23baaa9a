#pragma once
// A QMenu made from one of the program's popup menus, each item enabled, checked, renamed
// or left out as the command chain answers for its id; choosing an item sends its id
// through the chain, as the menu bar's items do.

#include "ftp/app/commands/MenuLayout.h"

class CCommandSink;
class QMenu;
class QWidget;

// The items of `popup` in a new menu; `defaultId` is drawn as the default item (bold).
QMenu* BuildCommandMenu(const ftpcmd::MenuEntry& popup, CCommandSink& sink, QWidget* parent, int defaultId = 0);
