/*
 * Builds the ping window and drives one detached worker thread through the shared state. A given
 * host is stored and started in the constructor; otherwise the worker waits until PingPressed
 * releases it. Results travel back as posted PingEvents and are shown by ShowPingEvent, which
 * ignores those of an earlier host. Closing or destroying the dialog clears the run flag and
 * signals the worker, but does not wait for it to end.
 */
#include "framework/ping/PingDialog.h"

#include "framework/help/HelpTopics.h"
#include "framework/ping/ClipControl.h"
#include "framework/ping/PingTexts.h"
#include "platform/loop/MessageLoop.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include <thread>

namespace framework {

CPingDialog::CPingDialog(QWidget* parent, const std::string& host, bool hostEntry,
                         std::shared_ptr<CEchoSource> source, PingTiming timing)
    : QDialog(parent), shared_(std::make_shared<CPingShared>()), source_(std::move(source)),
      timing_(timing), hostEntry_(hostEntry) {
  clip_ = new CClipControl;
  hostEdit_ = new QLineEdit(QString::fromStdString(host));
  hostEdit_->setMaxLength(int(CPingShared::kMaxHostLength));
  pingButton_ = new QPushButton(tr("&Ping"));
  pingButton_->setDefault(hostEntry);
  hostGroup_ = new QWidget;
  auto* hostLayout = new QHBoxLayout(hostGroup_);
  hostLayout->setContentsMargins(0, 0, 0, 0);
  auto* hostLabel = new QLabel(tr("&Host:"));
  hostLabel->setBuddy(hostEdit_);
  hostLayout->addWidget(hostLabel);
  hostLayout->addWidget(hostEdit_, 1);
  hostLayout->addWidget(pingButton_);
  connect(pingButton_, &QPushButton::clicked, this, &CPingDialog::PingPressed);
  hostEdit_->setAccessibleName(tr("Host:"));
  hostEdit_->setWhatsThis(tr("The name or address of the computer to ping, such as ftp.example.org, "
                             "192.0.2.7 or 2001:db8::7."));
  pingButton_->setWhatsThis(tr("Sends echo requests to the host, one a second, and shows how long "
                               "each reply took. Press it again to stop."));

  status_ = new QLabel;
  lastTime_ = new QLabel;
  average_ = new QLabel;
  auto* results = new QFormLayout;
  results->addRow(tr("Status:"), status_);
  results->addRow(tr("Last reply:"), lastTime_);
  results->addRow(tr("Average:"), average_);
  auto* top = new QHBoxLayout;
  top->addWidget(clip_, 0, Qt::AlignTop);
  top->addLayout(results, 1);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  framework::SetHelpTopic(this, QStringLiteral("common/tools.html#ping"));
  framework::AddHelpButton(buttons, this);
  framework::DescribeStandardButtons(buttons);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(hostGroup_);
  layout->addLayout(top);
  layout->addWidget(buttons);
  setWindowTitle(tr("Ping"));
  setMinimumWidth(320);

  // Must be set before the worker starts, because a worker that finds the flag clear shows nothing
  // and ends.
  shared_->run = true;
  if (!hostEntry_) {
    hostGroup_->hide();
    shared_->SetHost(host);
    setWindowTitle(ping_texts::Title(QString::fromStdString(shared_->Host())));
    clip_->Play(0, -1, -1);
    clipPlaying_ = true;
    firstStartPending_ = false;
    // The signal stays set until it is reset, so it may come before the worker exists.
    shared_->SignalStart();
  }
  StartWorker();
}

// A dialog destroyed by its parent need not pass through done(), so the worker is told to end here
// as well. Being detached, it finishes by itself and keeps the shared state and the source alive
// through its own pointers.
CPingDialog::~CPingDialog() {
  shared_->run = false;
  shared_->SignalStart();
}

void CPingDialog::StartWorker() {
  // The worker only posts: the dialog may be gone by the time an event arrives.
  QPointer<CPingDialog> dialog(this);
  PingEventSink show = [dialog](const PingEvent& event) {
    platform::PostCall([dialog, event] {
      if (dialog) dialog->ShowPingEvent(event);
    });
  };
  std::thread(RunPingWorker, shared_, source_, std::move(show), timing_).detach();
  // Blocks until the worker has entered Run(); with a given host the start signal it looks for
  // next is already set.
  shared_->WaitForReady();
}

void CPingDialog::PingPressed() {
  shared_->SetHost(hostEdit_->text().trimmed().toStdString());
  // Read back because SetHost cuts the text to 255 bytes, so the title shows the host as it was
  // stored.
  const std::string host = shared_->Host();
  if (host.empty()) return;
  sum_ = count_ = 0;
  lastTime_->setText(ping_texts::Placeholder());
  average_->setText(ping_texts::Placeholder());
  status_->setText(ping_texts::Placeholder());
  setWindowTitle(ping_texts::Title(QString::fromStdString(host)));
  if (!clipPlaying_) clip_->Play(0, -1, -1);
  clipPlaying_ = true;
  // The first press only releases the waiting worker; later ones make it drop the host.
  ++shared_->generation;
  if (!firstStartPending_) shared_->restart = true;
  firstStartPending_ = false;
  shared_->SignalStart();
}

void CPingDialog::ShowPingEvent(const PingEvent& event) {
  // Events are posted, so one may arrive after closing or after another press. With generation 2
  // current, a late reply stamped 1 is dropped and does not enter the new average.
  if (!shared_->run || event.generation != shared_->generation) return;
  switch (event.state) {
    case PingState::Resolving:
      status_->setText(ping_texts::Resolving());
      break;
    case PingState::UnknownHost:
      status_->setText(ping_texts::UnknownHost());
      clip_->Stop();
      clipPlaying_ = false;
      break;
    case PingState::Resolved:
      status_->setText(ping_texts::Resolved());
      setWindowTitle(ping_texts::Title(QString::fromStdString(event.host)));
      break;
    case PingState::Reply:
      ++count_;
      sum_ += event.reply.roundTripMs;
      lastTime_->setText(ping_texts::Milliseconds(event.reply.roundTripMs));
      // Integer division drops the fraction: replies of 10 and 15 ms average 12. The count was
      // raised first, so it is at least 1.
      average_->setText(ping_texts::Milliseconds(sum_ / count_));
      if (!clipPlaying_) clip_->Play(0, -1, -1);
      clipPlaying_ = true;
      break;
    case PingState::NoReply:
      lastTime_->setText(ping_texts::NoReply());
      // A lost echo changes neither the sum nor the count. Clearing the flag below lets the next
      // reply start the clip again.
      clip_->Seek(0);
      clipPlaying_ = false;
      break;
    case PingState::NumericAddress:
      status_->setText(ping_texts::Numeric());
      break;
    case PingState::None:
      break;
  }
}

// Clears the run flag before the base class closes the window, so events still queued are ignored.
// The signal follows the flag because a woken worker checks it at once.
void CPingDialog::done(int result) {
  shared_->run = false;
  shared_->SignalStart();
  QDialog::done(result);
}

QString CPingDialog::StatusText() const { return status_->text(); }
QString CPingDialog::LastTimeText() const { return lastTime_->text(); }
QString CPingDialog::AverageText() const { return average_->text(); }

}  // namespace framework
