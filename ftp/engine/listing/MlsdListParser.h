#pragma once
// Reads MLSD listings (machine listings): one entry per line, "fact=value;...; name". The
// facts give exact sizes, times in UTC, the entry's type and a unique id; the name is
// everything after the first blank, blanks and all. The entries go into the same records as
// those of LIST, so the folder model cannot tell the two apart.

#include "ftp/engine/listing/ListParser.h"

#include <map>
#include <string>

class CMlsdListParser final : public CListParser {
 public:
  PropertyPages PropertiesPages() const override { return PropertyPages::GeneralAndPermissions; }
  std::unique_ptr<CListParser> NewParser() const override;

 protected:
  void ParseLine(std::string_view line) override;
};

// The facts of one MLSD line, names in lower case; `name` is the entry's name. False when
// the line has no facts or no name.
bool SplitMachineListingLine(std::string_view line, std::map<std::string, std::string>& facts, std::string& name);

// "20231201123456" (with or without fractions of a second) as "2023-12-01 12:34"; empty when
// it is not such a time.
std::string MachineTimeText(std::string_view modify);
