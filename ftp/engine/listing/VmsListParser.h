#pragma once
// MultiNet's VMS listing: "NAME.EXT;version  blocks  date time  [owner]  (protection)".
// A long name stands alone on its line; the next, indented, line carries its columns.
// Paths are written with dots and CWD wants them in brackets.

#include "ftp/engine/listing/ListParser.h"

class CVmsListParser : public CListParser {
 public:
  std::unique_ptr<CListParser> NewParser() const override;
  char PathSeparator() const override { return '.'; }
  PropertyPages PropertiesPages() const override { return PropertyPages::None; }
  void OnFolderInaccessible(std::string& path) const override;
  void OnEnterFolder(std::string& path) const override;
  void AdjustPwdPath(std::string& path) const override;

 protected:
  void ParseLine(std::string_view line) override;
  void ResetForListing() override;

 private:
  bool pending_ = false;
  std::string pendingText_;
};
