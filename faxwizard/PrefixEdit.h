#pragma once
// The number field with the dialing prefix at its front. While the prefix is in force no
// edit can reach it: keys, the mouse, paste, cut and drops only change what follows it.

#include <QLineEdit>
#include <functional>

namespace pagewing {

class CPrefixEdit : public QLineEdit {
 public:
  explicit CPrefixEdit(QWidget* parent = nullptr);
  // Reads the prefix whenever needed; an empty one turns the guard off.
  void SetPrefixSource(std::function<QString()> prefix);
  // Offered in the context menu as "Dialing Properties...".
  void SetDialingCommand(std::function<void()> command) { dialing_ = std::move(command); }

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void keyReleaseEvent(QKeyEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;

 private:
  int PrefixLength() const;
  void KeepOffPrefix();

  std::function<QString()> prefix_;
  std::function<void()> dialing_;
  int swallowedKey_ = 0;
  bool adjusting_ = false;
};

}  // namespace pagewing
