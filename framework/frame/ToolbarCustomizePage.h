#pragma once
// MOCompl: the page that customises the tool bars, for the options sheets. It edits a copy
// of the bars (which are shown, and which buttons each has in which order); Apply hands
// the copy to the tool bar array, Reset brings back the program's default bars.

#include "framework/dialogs/PropertySheet.h"

#include <functional>
#include <string>
#include <vector>

class CToolBarArray;
class QListWidget;
class QPushButton;

class MOCompl : public framework::CBasePropertyPage {
 public:
  // `textOf` names a command for the lists (its menu or tip text).
  MOCompl(CToolBarArray& bars, std::function<std::string(int)> textOf, QWidget* parent = nullptr);

  void Apply();
  // On the options sheet, OK and Apply hand the edits over.
  void OnOK() override { Apply(); }
  // Throws away the edits and shows the default bars (applied at once: the defaults need
  // the bars rebuilt).
  void ResetBars();

  QListWidget* BarList() const { return barList_; }
  QListWidget* AvailableList() const { return available_; }
  QListWidget* CurrentList() const { return current_; }
  void AddSelected();
  void RemoveSelected();
  void MoveSelected(int delta);

 private:
  // The edited copy of one bar.
  struct BarCopy {
    std::string title;
    bool visible;
    std::vector<int> commands;
  };

  void TakeCopy();
  void ShowBar();
  void UpdateButtons();
  int CurrentBar() const;

  CToolBarArray& bars_;
  std::function<std::string(int)> textOf_;
  std::vector<BarCopy> copy_;
  QListWidget* barList_;
  QListWidget* available_;
  QListWidget* current_;
  QPushButton* add_;
  QPushButton* remove_;
  QPushButton* up_;
  QPushButton* down_;
};

// Shows the page in a small dialog of its own (OK applies) over `parent`.
void RunToolbarCustomizeDialog(CToolBarArray& bars, std::function<std::string(int)> textOf,
                               QWidget* parent);
