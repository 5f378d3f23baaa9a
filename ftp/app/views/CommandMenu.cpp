/*
 * Turns a popup description into a QMenu by walking its entries, with submenus handled by
 * recursion. The sink is asked about each command while the menu is built, so the menu shows the
 * state of that moment and has to be built anew for the next showing.
 */
#include "ftp/app/views/CommandMenu.h"

#include "framework/command/CommandTarget.h"

#include <QAction>
#include <QMenu>

namespace {

void AddItems(QMenu& menu, const std::vector<ftpcmd::MenuEntry>& items, CCommandSink& sink, QObject* owner,
              int defaultId) {
  bool separatorPending = false;
  for (const ftpcmd::MenuEntry& entry : items) {
    if (entry.IsSeparator()) {
      // A separator is drawn when another entry follows: A, separator, separator, B gives one
      // line, and a leading or trailing one gives none.
      separatorPending = !menu.isEmpty();
      continue;
    }
    if (separatorPending) menu.addSeparator();
    separatorPending = false;
    const QString text = QString::fromUtf8(entry.text.data(), static_cast<int>(entry.text.size()));
    if (entry.IsPopup()) {
      QMenu* sub = menu.addMenu(text);
      AddItems(*sub, entry.items, sink, owner, defaultId);
      continue;
    }
    const CommandUi ui = sink.QueryCommand(entry.id);
    if (ui.removed) continue;
    QAction* action = menu.addAction(ui.text ? QString::fromStdString(*ui.text) : text);
    action->setData(entry.id);
    action->setEnabled(ui.enabled);
    action->setCheckable(ui.checked);
    action->setChecked(ui.checked);
    if (entry.id == defaultId) menu.setDefaultAction(action);
    const int id = entry.id;
    // The command runs after the menu has closed (it may open a dialog), as long as the
    // window that showed the menu is there.
    QObject::connect(action, &QAction::triggered, owner, [&sink, id] { sink.SendCommand(id); },
                     Qt::QueuedConnection);
  }
}

}  // namespace

// Without a parent the caller owns the menu, and the menu itself becomes the context of the queued
// commands. The sink is held by reference and has to outlive that context.
QMenu* BuildCommandMenu(const ftpcmd::MenuEntry& popup, CCommandSink& sink, QWidget* parent, int defaultId) {
  auto* menu = new QMenu(parent);
  menu->setAccessibleName(QString::fromUtf8(popup.text.data(), static_cast<int>(popup.text.size())));
  AddItems(*menu, popup.items, sink, parent ? static_cast<QObject*>(parent) : menu, defaultId);
  return menu;
}
