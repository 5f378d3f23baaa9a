#pragma once
// The Ping dialog: sends an echo request to a host once a second from a worker thread
// and shows, live, whether the name resolved, the last round-trip time and the average.
// The host is either given (pinging starts at once) or typed by the user.

#include "framework/ping/EchoSource.h"
#include "framework/ping/PingWorker.h"

#include <QDialog>

#include <memory>
#include <string>

class QLabel;
class QLineEdit;
class QPushButton;

namespace framework {

class CClipControl;

class CPingDialog : public QDialog {
  Q_OBJECT

 public:
  // `hostEntry`: the user types the host; otherwise `host` is pinged at once.
  CPingDialog(QWidget* parent, const std::string& host, bool hostEntry,
              std::shared_ptr<CEchoSource> source = MakeNetworkEchoSource(), PingTiming timing = {});
  ~CPingDialog() override;

  void ShowPingEvent(const PingEvent& event);

  QLineEdit* HostEdit() const { return hostEdit_; }
  QPushButton* PingButton() const { return pingButton_; }
  QString StatusText() const;
  QString LastTimeText() const;
  QString AverageText() const;
  CClipControl* Clip() const { return clip_; }
  std::shared_ptr<CPingShared> Shared() const { return shared_; }

 protected:
  void done(int result) override;

 private:
  void StartWorker();
  void PingPressed();

  std::shared_ptr<CPingShared> shared_;
  std::shared_ptr<CEchoSource> source_;
  PingTiming timing_;
  bool hostEntry_;
  bool firstStartPending_ = true;
  bool clipPlaying_ = false;
  int64_t sum_ = 0;
  int64_t count_ = 0;
  CClipControl* clip_;
  QLineEdit* hostEdit_;
  QPushButton* pingButton_;
  QWidget* hostGroup_;
  QLabel* status_;
  QLabel* lastTime_;
  QLabel* average_;
};

}  // namespace framework
