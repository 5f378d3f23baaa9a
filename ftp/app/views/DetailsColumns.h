#pragma once
// The widths of the file list's details columns: the name takes what the others leave;
// Size, Type and Information fit what they show until the user sizes one of them, and the
// user's widths are kept in the settings from one run to the next.

#include <QObject>

class QTreeView;

class CDetailsColumns : public QObject {
 public:
  CDetailsColumns(QTreeView* view, QObject* parent);

  // Fits the columns to the rows shown now; the user's widths stay as they are.
  void FitToContents();
  // Writes the user's widths, when there are any.
  void Save() const;
  bool UserSized() const { return userSized_; }

 private:
  void Restore();

  QTreeView* view_;
  bool userSized_ = false;
  bool fitting_ = false;
};
