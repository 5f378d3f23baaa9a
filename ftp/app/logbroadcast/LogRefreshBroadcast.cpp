/*
 * Carries a request to redraw the logs between programs: one function broadcasts the message, and
 * the listener answers it for as long as it lives.
 */
#include "ftp/app/logbroadcast/LogRefreshBroadcast.h"

#include "framework/messages/WindowMessages.h"
#include "ftp/app/log/MainCommLog.h"

int BroadcastLogRefresh(const CWindowMessages& from) {
  platform::IpcMessage message;
  message.name = kRefreshLogMessage;
  return platform::BroadcastIpcMessage(message, from.Id());
}

CLogRefreshListener::CLogRefreshListener(CWindowMessages& messages,
                                         std::function<void()> reloadOptions)
    : messages_(messages) {
  messages_.On(kRefreshLogMessage, [reload = std::move(reloadOptions)](const platform::IpcMessage&) {
    // The reload comes first because RefreshAll makes each log read its options again.
    if (reload) reload();
    MainCommLog::RefreshAll();
  });
}

CLogRefreshListener::~CLogRefreshListener() { messages_.Remove(kRefreshLogMessage); }
