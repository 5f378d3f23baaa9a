#pragma once
// Wizards: a dialog with a stack of pages, each with its picture at the left, and Back,
// Next (or Finish in its place), and Cancel. WizardFlow decides where the buttons lead;
// the first page added carries a switch that turns the wizard off for next time (the
// program's `Wizard` setting: written 1 when the first page is built, and on Finish 0
// when the switch is ticked, 1 when it is not).

#include "framework/dialogs/PropertySheet.h"
#include "framework/dialogs/WizardFlow.h"

#include <QColor>
#include <QPixmap>

#include <memory>

class QCheckBox;
class QLabel;
class QStackedWidget;

namespace framework {

class CBaseWizardSheet;

// The `Wizard` value of the program's Settings section, `missing` when there is none.
uint32_t ReadWizardSetting(uint32_t missing = 1);
void WriteWizardSetting(uint32_t value);

class CBaseWizardPage : public CBasePropertyPage {
 public:
  // `id` names the page for jumps (its dialog number); the picture is drawn centred in a
  // frame at the page's left, on `background` where it does not fill the frame.
  CBaseWizardPage(int id, const QPixmap& picture, const QColor& background);

  int Id() const { return id_; }
  // Where the page puts its controls.
  QWidget* Body() const { return body_; }
  // The first page's switch; null on the others.
  QCheckBox* Switch() const { return switch_; }

  virtual bool OnWizardBack() { return true; }
  virtual bool OnWizardNext() { return true; }
  virtual bool OnWizardFinish() { return true; }

  // From OnWizardNext: go to page `id` rather than the next one.
  void SetNextPage(int id) { nextPage_ = id; }
  // Back from this page goes to page `id`.
  void SetBackPage(int id);
  void SetWizardButtons(const WizardButtons& buttons);
  CBaseWizardSheet* WizardSheet() const { return sheet_; }

 private:
  friend class CBaseWizardSheet;
  void AddSwitch();

  int id_;
  QWidget* body_;
  QCheckBox* switch_ = nullptr;
  int nextPage_ = 0;
  CBaseWizardSheet* sheet_ = nullptr;
};

class CBaseWizardSheet : public CHelpDialog {
 public:
  explicit CBaseWizardSheet(const QString& caption, QWidget* parent = nullptr);
  ~CBaseWizardSheet() override;

  // Takes the page; the first one added is the first page, the last one added offers
  // Finish. A page past the twentieth is not added (and is deleted).
  bool AddPage(CBaseWizardPage* page);
  int PageCount() const { return static_cast<int>(pages_.size()); }
  CBaseWizardPage* Page(int index) const;
  CBaseWizardPage* PageById(int id) const;
  CBaseWizardPage* CurrentPage() const;

  int DoModal();
  // The buttons, as pressing them does.
  void Next();
  void Back();
  void Finish();

  void SetWizardButtons(const WizardButtons& buttons);

  QPushButton* BackButton() const { return back_; }
  QPushButton* NextButton() const { return next_; }
  QPushButton* FinishButton() const { return finish_; }
  QPushButton* CancelButton() const { return cancel_; }
  QPushButton* HelpButton() const { return help_; }

  void reject() override;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  friend class CBaseWizardPage;
  void Start();
  void ShowCurrent();
  bool SwitchTicked() const;

  std::vector<CBaseWizardPage*> pages_;
  std::unique_ptr<WizardFlow> flow_;
  QStackedWidget* stack_;
  QPushButton* back_;
  QPushButton* next_;
  QPushButton* finish_;
  QPushButton* cancel_;
  QPushButton* help_;
};

}  // namespace framework
