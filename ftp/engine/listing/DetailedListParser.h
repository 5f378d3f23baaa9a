#pragma once
// The "/bin/dl" listing of some UNIX servers: name, size or dash, description. A name too
// long for its column stands alone on its line and continues on the next one.

#include "ftp/engine/listing/UnixListParser.h"

class CDetailedListParser : public CUnixListParser {
 public:
  std::unique_ptr<CListParser> NewParser() const override;

 protected:
  void ParseLine(std::string_view line) override;
  void ResetForListing() override;

 private:
  bool pending_ = false;
  std::string pendingText_;
};
