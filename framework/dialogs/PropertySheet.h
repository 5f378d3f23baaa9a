#pragma once
// Property sheets: a dialog with a tab per page and OK, Cancel and Apply. A page is built
// (OnInitPage: the data goes into its controls) the first time it is shown; OK and Apply
// reach every built page, which takes its data back (TransferFromControls) and then keeps
// it (OnOK). A page that marks itself changed enables Apply. The OK-only form hides Cancel
// and Apply. At most 20 pages.

#include "framework/dialogs/HelpDialog.h"
#include "framework/dialogs/SheetRules.h"

#include <QRect>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>
#include <vector>

class QDialogButtonBox;
class QPushButton;
class QTabWidget;

namespace framework {

class CBasePropertySheet;

class CBasePropertyPage : public QWidget {
 public:
  explicit CBasePropertyPage(const QString& title, QWidget* parent = nullptr);

  const QString& Title() const { return title_; }
  ContextHelp& Help() { return *help_; }
  // Marks the page changed (Apply enabled) or unchanged.
  void SetModified(bool modified = true);
  bool IsBuilt() const { return built_; }

  // The sheet calls these; each bool answer of false stops what was going on.
  void Build();
  virtual bool OnSetActive() { return true; }
  virtual bool OnKillActive() { return true; }
  // Takes the data back from the controls; false when they hold something invalid.
  virtual bool TransferFromControls() { return true; }
  // The data was taken back by OK or Apply: keep it.
  virtual void OnOK() {}
  virtual void OnCancel() {}
  virtual bool OnQueryCancel() { return true; }

 protected:
  // The first showing: put the data into the controls.
  virtual void OnInitPage() {}

 private:
  friend class CBasePropertySheet;

  QString title_;
  ContextHelp* help_;
  std::function<void(bool)> onModified_;
  bool built_ = false;
};

class CBasePropertySheet : public CHelpDialog {
 public:
  explicit CBasePropertySheet(const QString& caption, QWidget* parent = nullptr);

  // Takes the page; a page past the twentieth is not added (and is deleted).
  bool AddPage(CBasePropertyPage* page);
  int PageCount() const { return rules_.PageCount(); }
  CBasePropertyPage* Page(int index) const;
  int ActivePage() const;
  void SetActivePage(int index);

  // Before DoModal: the OK-only form; where the sheet goes (see ChoosePlacement).
  void SetOkOnly(bool okOnly) { okOnly_ = okOnly; }
  void SetSavedRect(const QRect& rect) { savedRect_ = rect; }
  void SetPosition(int x, int y) {
    x_ = x;
    y_ = y;
  }
  void SetCentre(bool centre) { centre_ = centre; }

  int DoModal();
  // OK and Apply: every built page takes its values back; false, with the refusing page
  // shown, when one could not.
  bool Apply();
  // Whether any page took its values back while the sheet ran.
  bool AnyApplied() const { return rules_.AnyApplied(); }

  QPushButton* OkButton() const { return ok_; }
  QPushButton* CancelButton() const { return cancel_; }
  QPushButton* ApplyButton() const { return apply_; }
  QPushButton* HelpButton() const { return help_; }
  QTabWidget* Tabs() const { return tabs_; }

  void accept() override;
  void reject() override;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void PageChanged(int index);
  void PageModified(CBasePropertyPage* page, bool modified);
  void Place();

  SheetRules rules_;
  std::vector<CBasePropertyPage*> pages_;
  QTabWidget* tabs_;
  QDialogButtonBox* buttons_;
  QPushButton* ok_;
  QPushButton* cancel_;
  QPushButton* apply_;
  QPushButton* help_;
  int shownIndex_ = -1;
  // Set while the sheet itself changes the tab: no page is left or activated for it.
  bool quietTabChange_ = false;
  bool okOnly_ = false;
  bool started_ = false;
  std::optional<QRect> savedRect_;
  int x_ = -1, y_ = -1;
  bool centre_ = true;
};

// Moves `dialog` as ChoosePlacement says.
void PlaceDialog(QWidget* dialog, const std::optional<QRect>& saved, int x, int y, bool centre);

}  // namespace framework
