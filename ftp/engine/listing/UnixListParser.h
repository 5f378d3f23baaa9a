#pragma once
// UNIX long listings ("drwxr-xr-x 2 user group 4096 Jan 12 10:30 name") and the MS-DOS
// style of Windows NT servers ("01-12-20  10:30AM  <DIR>  name"). Names may contain
// blanks. In these two layouts the fields before the name tell where it starts; for lines in
// other layouts the parser learns the column where names start from the lines it has seen
// and reads early lines again at the end when that column moved left.

#include "ftp/engine/listing/ListParser.h"

class CUnixListParser : public CListParser {
 public:
  std::unique_ptr<CListParser> NewParser() const override;
  PropertyPages PropertiesPages() const override { return PropertyPages::GeneralAndPermissions; }

 protected:
  void ParseLine(std::string_view line) override;
  void ResetForListing() override;
  void FinishListing() override;

 private:
  // The blank before the name by the learnt name column; none when the line has no blank.
  std::optional<std::size_t> NameBlankFromColumn(std::string_view line, std::size_t last);

  // Offset of the blank before the name; -1 until a line has shown it.
  int nameColumn_ = -1;
  bool movedLeft_ = false;
  // One line in a parser's life may sit one column to the right of the others (a wider
  // field) without moving the name column; BeginListing leaves this flag alone.
  bool firstAdjust_ = true;
  bool reparsing_ = false;
};

// Windows NT servers: UNIX or MS-DOS lines, backslash paths.
class CNtListParser : public CUnixListParser {
 public:
  std::unique_ptr<CListParser> NewParser() const override;
  char PathSeparator() const override { return '\\'; }
  // Windows servers keep no UNIX permissions to change.
  PropertyPages PropertiesPages() const override { return PropertyPages::General; }
  void AdjustPwdPath(std::string& path) const override;
};
