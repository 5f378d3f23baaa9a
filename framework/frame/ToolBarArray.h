#pragma once
// CToolBarArray: the tool bars of a frame. Each bar shows a list of commands (0 is a
// separator) drawn from the buttons the program offers; the frame supplies one QAction
// per command so that menus and bars share enabling. The layout (docking, order,
// visibility) is QMainWindow::saveState; the bars' command lists are stored beside it in
// the program key's Toolbars subkey.

#include <QMainWindow>
#include <QToolBar>

#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

class DCToolBar : public QToolBar {
 public:
  DCToolBar(const QString& title, QWidget* parent);
  const std::vector<int>& Commands() const { return commands_; }
  // Rebuilds the buttons; commands without an action are left out.
  void SetCommands(std::vector<int> commands, const std::function<QAction*(int)>& actionOf);

 private:
  std::vector<int> commands_;
};

class CToolBarArray {
 public:
  using ActionLookup = std::function<QAction*(int id)>;
  // The largest number of bars and of entries per bar a stored layout may hold.
  static constexpr int kMaxBars = 16;
  static constexpr int kMaxEntries = 128;

  CToolBarArray() = default;
  ~CToolBarArray();
  CToolBarArray(const CToolBarArray&) = delete;
  CToolBarArray& operator=(const CToolBarArray&) = delete;

  // `buttons`: the commands that have a button picture, in picture order. Fails without a
  // frame, buttons or a way to find the actions.
  bool Create(QMainWindow* frame, int resource, std::vector<int> buttons, ActionLookup actions);
  // Restores the saved bars; false (and no bar made) when none were saved or the saved
  // ones cannot be read.
  bool Load();
  bool Save() const;
  // Adds a bar; its index, or -1 when the list holds a command without a button.
  int AddToolBar(const std::string& title, std::span<const int> commands);
  DCToolBar* GetToolBar(int index) const;
  int Count() const { return static_cast<int>(bars_.size()); }
  // Puts every bar not yet placed into the frame's top area, in order.
  void PlaceBars();
  // -1 toggles, 0 hides, 1 shows every bar.
  void ShowActiveBars(int show);
  bool AreBarsVisible() const;

  const std::vector<int>& Buttons() const { return buttons_; }
  QAction* ActionOf(int id) const { return actions_ ? actions_(id) : nullptr; }
  bool IsButton(int id) const;
  // Replaces the commands of bar `index`; false for a bar or command that does not exist.
  bool SetBarCommands(int index, std::vector<int> commands);
  // Removes every bar and builds the program's default ones again.
  void SetDefaultBuilder(std::function<void()> builder) { defaultBuilder_ = std::move(builder); }
  void Reset();

 private:
  void RemoveAll();

  QMainWindow* frame_ = nullptr;
  int resource_ = 0;
  std::vector<int> buttons_;
  ActionLookup actions_;
  std::vector<DCToolBar*> bars_;  // owned by the frame's widget tree
  std::function<void()> defaultBuilder_;
};

// The stored form of a bar's command list: 32-bit little-endian numbers.
std::string EncodeCommandList(std::span<const int> commands);
// Nothing when the length is not a whole number of entries or exceeds kMaxEntries.
std::optional<std::vector<int>> DecodeCommandList(std::string_view bytes);
