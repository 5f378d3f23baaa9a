/*
 * Maps between HostType values, their display names and the words servers use for themselves, with
 * no shared state: a greeting may give no answer, while a SYST word gives one whatever it holds.
 */
#include "ftp/engine/site/HostType.h"

#include "framework/text/AsciiCase.h"

#include <algorithm>
#include <string>

std::string_view HostTypeName(HostType type) {
  switch (type) {
    case HostType::AutoDetect: return "Auto detect";
    case HostType::Unix: return "UNIX";
    case HostType::WindowsNt: return "Windows NT";
    case HostType::UnixDetailedList: return "UNIX with detailed list";
    case HostType::VmsMultiNet: return "VMS MultiNet";
  }
  return "Auto detect";
}

std::optional<HostType> HostTypeFromGreeting(std::string_view greetingLine) {
  // The search runs on a lowercased copy, so a marker must be written in lower case to be found.
  std::string lower(greetingLine);
  std::transform(lower.begin(), lower.end(), lower.begin(), AsciiLower);
  // Order matters: a greeting naming both Windows and UNIX comes from a Windows server.
  struct Marker {
    std::string_view text;
    HostType type;
  };
  static constexpr Marker kMarkers[] = {
      {"windows", HostType::WindowsNt},
      {"winqvt/net", HostType::WindowsNt},
      {"multinet", HostType::VmsMultiNet},
      {"unix", HostType::Unix},
  };
  for (const Marker& marker : kMarkers) {
    if (lower.find(marker.text) != std::string::npos) return marker.type;
  }
  return std::nullopt;
}

// The comparison is exact and case-sensitive: an empty or unknown word, even "windows_nt", gives
// Unix.
HostType HostTypeFromSystemWord(std::string_view word) {
  if (word == "Windows_NT") return HostType::WindowsNt;
  if (word == "VMS") return HostType::VmsMultiNet;
  return HostType::Unix;
}
