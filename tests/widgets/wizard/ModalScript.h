#pragma once
// Answers modal dialogs in a test: each step waits until a window of its type is the
// active modal window, then acts on it (and usually closes it). Whatever is still open
// when the steps are done or the time is up is rejected, so that a broken test ends.

#include <QApplication>
#include <QDialog>
#include <QTimer>

#include <chrono>
#include <deque>
#include <functional>

class ModalScript {
 public:
  template <typename Dialog>
  void Then(std::function<void(Dialog&)> step) {
    steps_.push_back([step](QWidget* widget) {
      auto* dialog = dynamic_cast<Dialog*>(widget);
      if (!dialog) return false;
      step(*dialog);
      return true;
    });
  }

  // Starts answering; the caller then runs the code that opens the dialogs.
  void Start(std::chrono::milliseconds limit = std::chrono::seconds(20)) {
    timer_.setInterval(5);
    QObject::connect(&timer_, &QTimer::timeout, [this] { Tick(); });
    timer_.start();
    deadline_ = std::chrono::steady_clock::now() + limit;
  }
  bool Done() const { return steps_.empty(); }

 private:
  void Tick() {
    QWidget* modal = QApplication::activeModalWidget();
    if (!modal || !modal->isVisible()) return;
    if (!steps_.empty() && steps_.front()(modal)) {
      steps_.pop_front();
      return;
    }
    if (steps_.empty() || std::chrono::steady_clock::now() > deadline_) {
      if (auto* dialog = qobject_cast<QDialog*>(modal)) dialog->reject();
    }
  }

  std::deque<std::function<bool(QWidget*)>> steps_;
  QTimer timer_;
  std::chrono::steady_clock::time_point deadline_;
};
