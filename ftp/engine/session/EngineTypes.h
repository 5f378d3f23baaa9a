#pragma once
// The small vocabularies the engine, its commands and its owner share.

#include <cstdint>

// What the engine tells its owner about its activity.
enum class EngineStatus : int {
  Connecting = 1,    // the login command starts
  Idle = 2,          // a command finished while connected; a reply arrived during login
  Disconnected = 3,  // a command finished while not connected; the connection is gone
  Receiving = 4,     // data arrives on a data connection
  Sending = 5,       // a send transfer starts
  Error = 6,         // a socket error stood
  Busy = 7,          // a command starts its work
};

// A command's life: queued, then running, then failed or succeeded for good.
enum class CommandState : int { Queued = 0, Running = 1, Failed = 2, Succeeded = 3 };

// What queueing a new group does to the groups already waiting.
enum class QueueKind : int {
  Keep = 0,        // nothing is removed (transfers, item commands)
  Navigation = 1,  // older navigation groups are cancelled: the newest folder change wins
  Exclusive = 2,   // every other group is cancelled (opening a site, disconnecting)
};

// A caller's opaque value that comes back when its command finishes. These two are never
// reported back.
inline constexpr int32_t kNoCookie = -1;
inline constexpr int32_t kSilentCookie = -2;
inline bool IsReportableCookie(int32_t cookie) { return cookie != kNoCookie && cookie != kSilentCookie; }

// Type ids by which the queue can be asked what is waiting.
inline constexpr int kTypeIdDefault = 1;
inline constexpr int kTypeIdLogin = 10;
inline constexpr int kTypeIdCwd = 20;
inline constexpr int kTypeIdPwd = 30;
inline constexpr int kTypeIdData = 40;
