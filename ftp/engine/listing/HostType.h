#pragma once
// The kind of server a site runs on, as stored in the site settings; it chooses the
// listing parser and with it the path separator.

#include <cstdint>

enum class HostType : int16_t {
  AutoDetect = 0,        // "Auto detect": UNIX rules until SYST says otherwise
  Unix = 1,              // "UNIX"
  WindowsNt = 2,         // "Windows NT"
  UnixDetailedList = 3,  // "UNIX with detailed list"
  VmsMultiNet = 4,       // "VMS MultiNet"
};

// Numbers outside 0..4 come from old or damaged site files; they are read as UNIX.
HostType HostTypeFromNumber(int number);
