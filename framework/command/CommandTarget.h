#pragma once
// Command routing shared by both programs. A command id (a menu item, an accelerator, a
// tool bar button, a popup-menu item) travels along a chain of targets: the frame, the
// view that has the focus, the document, the application. The first target that claims
// the id handles it; the same walk answers whether the id is enabled, checked or renamed.

#include <optional>
#include <string>

// What a menu item or button of a command shows. A target that owns the id fills it in.
struct CommandUi {
  bool enabled = false;
  bool checked = false;
  // A replacement for the item's text (a menu item whose wording follows the state).
  std::optional<std::string> text;
  // The item is taken out of its menu (a command this platform or session cannot offer).
  bool removed = false;
};

// One link of the chain.
class CCommandTarget {
 public:
  virtual ~CCommandTarget() = default;
  // Runs the command; false when this target does not handle `id`, so the next one may.
  virtual bool OnCommand(int id) = 0;
  // Fills in `ui` and returns true when this target owns the state of `id`.
  virtual bool OnUpdateCommand(int id, CommandUi& ui) = 0;
};

// The door through which a window that is not itself in the chain (a view's popup menu,
// a dialog button) sends a command to the top of the chain, as a menu item would.
class CCommandSink {
 public:
  virtual ~CCommandSink() = default;
  // Routes `id` through the chain; false when no target handled it (or it is disabled).
  virtual bool SendCommand(int id) = 0;
  // The state of `id` as the chain answers it; disabled when no target owns it.
  virtual CommandUi QueryCommand(int id) = 0;
};
