#pragma once
// The notification bits of a socket's event mask. The socket class of the framework hands
// its callers' masks to the platform socket unchanged, so both name the bits from here.

namespace platform::socket_event {
constexpr unsigned kRead = 1;
constexpr unsigned kWrite = 2;
constexpr unsigned kOutOfBand = 4;
constexpr unsigned kAccept = 8;
constexpr unsigned kConnect = 16;
constexpr unsigned kClose = 32;
constexpr unsigned kAll = kRead | kWrite | kOutOfBand | kAccept | kConnect | kClose;
}  // namespace platform::socket_event
