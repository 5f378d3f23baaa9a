#pragma once
// The fax program's entry grid control ("FaxtideTBSpread"). Its selection is the set of
// picked recipients, so only a click, Space or Return changes it: moving through the rows
// from the keyboard moves the focus row and nothing else, and Tab, Shift+Tab and Ctrl+Tab
// leave the grid as they leave any other control.

#include <QTableWidget>

namespace faxtide {

class CPhonebookGridControl : public QTableWidget {
 public:
  explicit CPhonebookGridControl(QWidget* parent = nullptr);

 protected:
  QItemSelectionModel::SelectionFlags selectionCommand(const QModelIndex& index,
                                                       const QEvent* event) const override;
  void keyPressEvent(QKeyEvent* event) override;
};

}  // namespace faxtide
