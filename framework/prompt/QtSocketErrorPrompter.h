#pragma once
// Socket errors shown in modal message boxes: a plain one with an exclamation icon, or the
// connection-retry box with Retry, Cancel and, when a ping dialog can be opened, Ping.

#include "framework/net/SocketErrorPrompter.h"

#include <functional>

class QWidget;

class CQtSocketErrorPrompter final : public CSocketErrorPrompter {
 public:
  // Opens the ping dialog for a host; the retry box stays open meanwhile.
  using PingOpener = std::function<void(const std::string& host)>;

  // `parent` is borrowed and may be null.
  explicit CQtSocketErrorPrompter(QWidget* parent = nullptr, PingOpener openPing = {});

  void SetParent(QWidget* parent) { parent_ = parent; }
  void SetPingOpener(PingOpener openPing) { openPing_ = std::move(openPing); }

  void ShowError(const std::string& caption, const std::string& text) override;
  RetryChoice AskRetry(const std::string& caption, const std::string& text,
                       const std::string& host) override;
  bool PingAvailable() const override { return static_cast<bool>(openPing_); }

 private:
  QWidget* parent_;
  PingOpener openPing_;
};
