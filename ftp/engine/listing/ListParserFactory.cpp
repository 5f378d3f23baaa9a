#include "ftp/engine/listing/ListParserFactory.h"

#include "ftp/engine/listing/DetailedListParser.h"
#include "ftp/engine/listing/UnixListParser.h"
#include "ftp/engine/listing/VmsListParser.h"

HostType HostTypeFromNumber(int number) {
  if (number < 0 || number > 4) return HostType::Unix;
  return static_cast<HostType>(number);
}

HostType HostTypeFromSystemName(std::string_view systemName) {
  if (systemName == "Windows_NT") return HostType::WindowsNt;
  if (systemName == "VMS") return HostType::VmsMultiNet;
  return HostType::Unix;
}

std::unique_ptr<CListParser> MakeListParser(HostType type) {
  switch (type) {
    case HostType::WindowsNt:
      return std::make_unique<CNtListParser>();
    case HostType::UnixDetailed:
      return std::make_unique<CDetailedListParser>();
    case HostType::VmsMultiNet:
      return std::make_unique<CVmsListParser>();
    case HostType::AutoDetect:
    case HostType::Unix:
      break;
  }
  return std::make_unique<CUnixListParser>();
}
