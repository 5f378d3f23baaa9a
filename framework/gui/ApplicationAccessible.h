#pragma once
// The program as assistive technology sees it at the top of its tree: its windows, the open
// popup menus among them, so that a screen reader can reach a menu the keyboard opened.
// Qt's own top leaves popups out of its children.

namespace framework {

// Installs the program's top for the rest of the process; safe to call more than once.
void InstallApplicationAccessible();

}  // namespace framework
