#pragma once
// The progress dialog of a file transfer: the file's name, where it goes, a bar, the
// bytes done of the total, the time remaining and an animation. The site's own transfers
// and the separate transfer windows both build on it.

#include "ftp/app/transferui/TransferProgress.h"

#include <QDialog>

#include <memory>

class CTransferAnimation;
class QLabel;
class QProgressBar;
class QPushButton;

class CTransferDialog : public QDialog {
 public:
  // The dialog is made modeless; `startHidden` keeps it hidden until ShowForTransfer.
  CTransferDialog(QWidget* parent, const QString& title, bool startHidden,
                  const CTransferClock& clock);
  ~CTransferDialog() override;

  // Shows the dialog, minimised when the user asked for that.
  void ShowForTransfer();
  void ResetProgress();
  // A file starts: its size in bytes and the local path shown.
  void StartFile(int64_t expectedBytes, const std::string& shownPath, bool retrieve, bool quiet);
  // The engine's report in bytes.
  void Report(int64_t expectedBytes, int64_t bytesSoFar);
  void SetDone(int64_t done);
  // A job of many files: how far it is (files done of all) and the files moving now.
  void ShowJob(const QString& filesLine, const QString& currentFiles);
  // The title outside the minimised state.
  void SetNormalTitle(const QString& title);
  // A virus check runs: the scanning picture, and Cancel cannot be pressed meanwhile.
  void SetScanning(bool scanning);
  bool IsScanning() const { return scanning_; }

  const CTransferProgress& Progress() const { return progress_; }
  QString FileNameText() const;
  QString FromToText() const;
  QString DoneText() const;
  QString TimeRemainingText() const;
  bool BarShown() const;
  QPushButton* CancelButton() const { return cancel_; }

 protected:
  // Cancel, the Escape key and the close box.
  virtual void CancelPressed() = 0;
  void reject() override { CancelPressed(); }
  void closeEvent(QCloseEvent* event) override;
  void changeEvent(QEvent* event) override;
  void ApplyTitle();

 private:
  void ShowProgress();

  CTransferProgress progress_;
  CTransferAnimation* animation_;
  QLabel* fileName_;
  QLabel* fromTo_;
  QLabel* done_;
  QProgressBar* bar_;
  QLabel* remaining_;
  QPushButton* cancel_;
  QString normalTitle_;
  std::string shownName_;
  bool scanning_ = false;
};
