#pragma once
// An appearance change of the session log reaches every running ftp: the window where the
// user changed it announces it to the other programs' windows, and each of them reads the
// stored options again and restyles its logs.

#include <functional>

class CWindowMessages;

inline constexpr const char* kRefreshLogMessage = "REFRESH_FTP_LOG_MSG";

// Tells every other window of this user that the log's appearance changed; the number of
// windows that took the message.
int BroadcastLogRefresh(const CWindowMessages& from);

class CLogRefreshListener {
 public:
  // `reloadOptions` brings the window's options record up to date with the store before
  // its logs are restyled (they take their colours from it).
  CLogRefreshListener(CWindowMessages& messages, std::function<void()> reloadOptions);
  ~CLogRefreshListener();
  CLogRefreshListener(const CLogRefreshListener&) = delete;
  CLogRefreshListener& operator=(const CLogRefreshListener&) = delete;

 private:
  CWindowMessages& messages_;
};
