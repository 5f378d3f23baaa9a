#pragma once
// The fax program's wizard sheet and page bases: a dialog with a stack of pages, the
// picture at each page's left edge, and Back, Next, Finish and Cancel buttons whose
// enabling the sheet's owner sets. Next, Back and Finish call the sheet's handlers; the
// base's own Finish ends the run.

#include <QDialog>
#include <QPixmap>
#include <string>
#include <vector>

class QPushButton;
class QStackedWidget;
class QLabel;

namespace faxtide {

class CWizardSheetBase;

class CWizardPageBase : public QWidget {
 public:
  // `placeholderWidth` is in dialog units (0: the standard 80); `style` 2 marks a last
  // page.
  CWizardPageBase(int dialogId, int bitmapId, int placeholderId, int placeholderWidth,
                  int style);

  int DialogId() const { return dialogId_; }
  int BitmapId() const { return bitmapId_; }
  int Style() const { return style_; }
  CWizardSheetBase* Sheet() const { return sheet_; }
  bool IsSetUp() const { return setUp_; }
  // Where the page puts its controls.
  QWidget* Body() const { return body_; }

  virtual bool OnNextPressed() { return true; }
  virtual bool OnPrevPressed() { return true; }
  virtual bool OnSetActive() { return true; }
  virtual bool OnKillActive() { return true; }
  virtual bool OnFinishPressed() { return true; }
  virtual void OnOK() {}
  virtual void OnCancel() {}

 protected:
  // The page's first showing: build state that needs the sheet.
  virtual void OnSetUp() {}
  // The picture for the bitmap id, drawn to fill `size` (the inside of the placeholder's
  // frame); none leaves the placeholder empty.
  virtual QPixmap LoadBitmap(int /*bitmapId*/, QSize /*size*/) const { return {}; }

 private:
  friend class CWizardSheetBase;
  void Activate();

  int dialogId_, bitmapId_, style_;
  CWizardSheetBase* sheet_ = nullptr;
  QLabel* placeholder_;
  QWidget* body_;
  bool setUp_ = false;
};

class CWizardSheetBase : public QDialog {
 public:
  // Results of DoModal.
  static constexpr int kFinished = 1;
  static constexpr int kCancelled = 2;
  static constexpr int kAborted = 3;  // the application quit under the sheet
  static constexpr int kNotRun = -1;  // no pages

  CWizardSheetBase(const std::string& caption, QWidget* parent, int startPage, int style);

  void AddPage(CWizardPageBase* page);  // the sheet takes ownership
  int DoModal();

  void EnableNext(bool enable);
  void EnableBack(bool enable);
  void EnableFinish(bool enable);
  bool IsNextEnabled() const;
  bool IsBackEnabled() const;
  bool IsFinishEnabled() const;
  void SetActivePage(int index);
  // While the sheet waits on something the user cannot hurry (a fax being handed over):
  // `note` beside the buttons, the pages and every button but Cancel out of reach. An
  // empty note ends the wait and gives the buttons back as they were.
  void SetWaiting(const QString& note);
  bool IsWaiting() const { return waiting_; }
  int CurrentIndex() const;
  int PageCount() const { return static_cast<int>(pages_.size()); }
  CWizardPageBase* Page(int index) const;

 protected:
  // Called for the buttons; the defaults move one page and end the run.
  virtual void OnNext();
  virtual void OnBack();
  virtual void OnFinishPressed();
  virtual void OnCancelPressed();
  // After the sheet has closed, before DoModal returns.
  virtual void OnDestroyWindow() {}
  // Ends the run as finished.
  void FinishSheet();

  void reject() override;

 private:
  // Return presses Next while it can be pressed, else Finish.
  void UpdateDefaultButton();

  std::vector<CWizardPageBase*> pages_;
  QLabel* waitNote_;
  bool waiting_ = false;
  bool backBefore_ = false, nextBefore_ = false, finishBefore_ = false;
  QStackedWidget* stack_;
  QPushButton *back_, *next_, *finish_, *cancel_, *help_;
  int startPage_;
};

}  // namespace faxtide
