#include "faxhost/phonebook/PhonebookGridControl.h"

#include <QKeyEvent>

namespace faxtide {

CPhonebookGridControl::CPhonebookGridControl(QWidget* parent) : QTableWidget(parent) {
  setProperty("windowClass", "FaxtideTBSpread");
  setTabKeyNavigation(false);
}

QItemSelectionModel::SelectionFlags CPhonebookGridControl::selectionCommand(
    const QModelIndex& index, const QEvent* event) const {
  if (!event || event->type() != QEvent::KeyPress)
    return QTableWidget::selectionCommand(index, event);
  const auto* key = static_cast<const QKeyEvent*>(event);
  if (key->key() != Qt::Key_Space && key->key() != Qt::Key_Select)
    return QItemSelectionModel::NoUpdate;
  // Space picks the focus row alone; Ctrl+Space adds it to the picks or takes it out.
  if (key->modifiers() & Qt::ControlModifier)
    return QItemSelectionModel::Toggle | QItemSelectionModel::Rows;
  return QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows;
}

void CPhonebookGridControl::keyPressEvent(QKeyEvent* event) {
  switch (event->key()) {
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
      // Plain Tab and Shift+Tab never get here; Ctrl+Tab, the way out of controls that
      // use Tab themselves, does.
      focusNextPrevChild(event->key() == Qt::Key_Tab && !(event->modifiers() & Qt::ShiftModifier));
      event->accept();
      return;
    case Qt::Key_Return:
    case Qt::Key_Enter: {
      // Return on a row that is not picked picks it; on a picked one it goes on to the
      // dialog's default button, as everywhere else.
      QModelIndex current = currentIndex();
      if (current.isValid() && selectionModel() &&
          !selectionModel()->isRowSelected(current.row(), current.parent())) {
        selectionModel()->select(current,
                                 QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        event->accept();
        return;
      }
      break;
    }
    default: break;
  }
  QTableWidget::keyPressEvent(event);
}

}  // namespace faxtide
