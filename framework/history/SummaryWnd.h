#pragma once
// The transfer history: one window per program listing every file transferred since the
// program started, with its type, size and time, marked when the transfer failed or the
// virus check flagged the file. Files can be opened, moved to the trash and renamed here,
// and dragged out to a file manager.

#include "framework/gui/FileTypeCache.h"
#include "framework/history/TransferReceiver.h"
#include "framework/text/LocaleFormat.h"

#include <QPointer>
#include <QWidget>

#include <string>

namespace framework {
class CBaseListCtrl;
}
class QMimeData;

// The questions and messages of the history window.
class CHistoryPrompter {
 public:
  virtual ~CHistoryPrompter() = default;
  virtual bool ConfirmMoveToTrash(QWidget* parent, int count) = 0;
  virtual void ShowError(QWidget* parent, const std::string& text) = 0;
};

class CSummaryWnd final : public QWidget, public CTransferHistory {
 public:
  // Commands of the window's menu and keys.
  enum Command { kOpen = 40000, kDelete = 40001, kRename = 40002 };

  CSummaryWnd(QWidget* mainWindow, CShellOpener& opener, CHistoryPrompter& prompter);
  ~CSummaryWnd() override;

  void AddEntry(const std::string& path, CheckResult checkResult, bool succeeded) override;
  // The settings changed: size and date texts again in the current formats; entries whose
  // file has gone are dropped.
  void RefreshEntries();
  void RunCommand(Command command);

  framework::CBaseListCtrl* List() const { return list_; }
  int EntryCount() const;
  std::string EntryPath(int entry) const;
  // What dragging the selected entries out carries: their files as text/uri-list (those
  // that are still there); null when none is.
  QMimeData* DragDataOfSelection() const;

 protected:
  void closeEvent(QCloseEvent* event) override;
  // Enter opens, Delete moves to the trash, F2 renames: keys of the list itself, so that
  // they work wherever the focus is within it.
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void Place();
  void SavePlacement();
  void FillEntryTexts(int entry);
  void OpenSelected();
  void DeleteSelected();
  void RenameFromLabel(int entry);
  void ShowContextMenu(const QPoint& globalPos);
  std::vector<int> SelectedEntries() const;

  QPointer<QWidget> mainWindow_;
  CShellOpener& opener_;
  CHistoryPrompter& prompter_;
  framework::CBaseListCtrl* list_;
  CFileTypeCache types_;
  CLocaleFormat format_;
  bool fillingTexts_ = false;
};

// The history created on first use and kept until the program ends, owned by the main
// window it belongs to.
class CLazySummaryHistory final : public CTransferHistory {
 public:
  CLazySummaryHistory(QWidget* mainWindow, CShellOpener& opener, CHistoryPrompter& prompter)
      : mainWindow_(mainWindow), opener_(opener), prompter_(prompter) {}

  void AddEntry(const std::string& path, CheckResult checkResult, bool succeeded) override;
  CSummaryWnd* Window() const { return window_; }

 private:
  QPointer<QWidget> mainWindow_;
  CShellOpener& opener_;
  CHistoryPrompter& prompter_;
  QPointer<CSummaryWnd> window_;
};
