#pragma once
// Chooses the listing parser for a site's host type.

#include "ftp/engine/listing/ListParser.h"

#include <memory>
#include <string_view>

enum class HostType : int {
  AutoDetect = 0,
  Unix = 1,
  WindowsNt = 2,
  UnixDetailed = 3,
  VmsMultiNet = 4,
};

// Numbers outside 0..4 come from old or damaged site files; they are read as UNIX.
HostType HostTypeFromNumber(int number);
// The host type a SYST answer's system name stands for.
HostType HostTypeFromSystemName(std::string_view systemName);

std::unique_ptr<CListParser> MakeListParser(HostType type);
