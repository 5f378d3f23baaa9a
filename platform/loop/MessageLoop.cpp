/*
 * Puts plain callbacks for descriptors, timers and posted calls on top of Qt's event loop. Watches
 * and timers each own a Qt object whose signal runs the stored callback, and hand that object to
 * deleteLater when they are destroyed. The application object must exist before PostCall or
 * RunLoop is used.
 */
#include "platform/loop/MessageLoop.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QSocketNotifier>
#include <QTimer>

namespace platform {
namespace {

QSocketNotifier::Type NotifierType(WatchKind kind) {
  switch (kind) {
    case WatchKind::Read: return QSocketNotifier::Read;
    case WatchKind::Write: return QSocketNotifier::Write;
    case WatchKind::Exception: return QSocketNotifier::Exception;
  }
  return QSocketNotifier::Read;
}

}  // namespace

FdWatch::FdWatch(int fd, WatchKind kind, std::function<void()> onReady)
    : fd_(fd), notifier_(std::make_unique<QSocketNotifier>(fd, NotifierType(kind))) {
  QObject::connect(notifier_.get(), &QSocketNotifier::activated,
                   [onReady = std::move(onReady)] { onReady(); });
}

FdWatch::~FdWatch() {
  // The notifier may be destroyed from inside its own activation; deleteLater keeps Qt's
  // dispatch from touching a freed object.
  notifier_->setEnabled(false);
  notifier_.release()->deleteLater();
}

void FdWatch::SetEnabled(bool enabled) { notifier_->setEnabled(enabled); }
bool FdWatch::IsEnabled() const { return notifier_->isEnabled(); }

Timer::Timer(std::function<void()> onTimeout) : timer_(std::make_unique<QTimer>()) {
  QObject::connect(timer_.get(), &QTimer::timeout, [onTimeout = std::move(onTimeout)] { onTimeout(); });
}

Timer::~Timer() {
  // Stopped at once, since the object lives on until the loop frees it and could otherwise still
  // fire.
  timer_->stop();
  timer_.release()->deleteLater();
}

void Timer::StartOnce(std::chrono::milliseconds delay) {
  timer_->setSingleShot(true);
  // Starting a running timer restarts it, so a second call replaces the pending delay.
  timer_->start(delay);
}

void Timer::StartRepeating(std::chrono::milliseconds interval) {
  timer_->setSingleShot(false);
  timer_->start(interval);
}

void Timer::Stop() { timer_->stop(); }
bool Timer::IsActive() const { return timer_->isActive(); }

void PostCall(std::function<void()> call) {
  // Queued even when the caller is already on the loop's thread, so `call` never runs inside
  // PostCall.
  QMetaObject::invokeMethod(QCoreApplication::instance(), std::move(call), Qt::QueuedConnection);
}

int RunLoop() { return QCoreApplication::exec(); }
void QuitLoop(int exitCode) { QCoreApplication::exit(exitCode); }

}  // namespace platform
