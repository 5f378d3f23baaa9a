/*
 * Maps a stored host type number to HostType and creates the matching parser, with the UNIX parser
 * as the fallback.
 */
#include "ftp/engine/listing/ListParserFactory.h"

#include "ftp/engine/listing/DetailedListParser.h"
#include "ftp/engine/listing/UnixListParser.h"
#include "ftp/engine/listing/VmsListParser.h"

HostType HostTypeFromNumber(int number) {
  if (number < 0 || number > 4) return HostType::Unix;
  return static_cast<HostType>(number);
}

std::unique_ptr<CListParser> MakeListParser(HostType type) {
  switch (type) {
    case HostType::WindowsNt:
      return std::make_unique<CNtListParser>();
    case HostType::UnixDetailedList:
      return std::make_unique<CDetailedListParser>();
    case HostType::VmsMultiNet:
      return std::make_unique<CVmsListParser>();
    // Auto-detection has no parser of its own: it shares the UNIX one, which also reads MS-DOS
    // lines.
    case HostType::AutoDetect:
    case HostType::Unix:
      break;
  }
  return std::make_unique<CUnixListParser>();
}
