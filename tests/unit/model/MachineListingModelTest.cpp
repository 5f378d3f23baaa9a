// An MLSD listing fills the folder model as the LIST text of the same folder does, whatever
// the host type's parser.

#include "tests/unit/model/ModelDoubles.h"

#include <gtest/gtest.h>

using namespace model_test;

namespace {

std::vector<std::string> Rows(const CFileList& files) {
  std::vector<std::string> rows;
  for (const FileRow& row : files.Rows()) {
    rows.push_back(row.name + " | " + row.sizeText + " | " + std::to_string(row.image));
  }
  return rows;
}

TEST(MachineListingModel, AMachineListingFillsTreeAndRowsLikeTheListText) {
  ModelRig listed;
  listed.Connect();
  listed.List("/",
              "drwxr-xr-x   2 user     group        4096 Jan 12 10:30 pub\r\n"
              "lrwxrwxrwx   1 user     group           7 Jan 12 10:30 bin -> usr/bin\r\n"
              "-rw-r--r--   1 user     group  5368709121 Jan 12 10:30 big.iso\r\n"
              "-rw-r--r--   1 user     group          10 Jan 12 10:30 a file.txt\r\n");

  ModelRig machine;
  machine.Connect();
  machine.engine.current = "/";
  const std::string mlsd =
      "type=cdir;modify=20260112103000; .\r\n"
      "type=dir;modify=20260112103000; pub\r\n"
      "type=OS.unix=slink:usr/bin;modify=20260112103000; bin\r\n"
      "type=file;size=5368709121;modify=20260112103000; big.iso\r\n"
      "type=file;size=10;modify=20260112103000; a file.txt\r\n";
  // In pieces, as the data connection hands it over.
  machine.model.ListingData(std::string_view(mlsd).substr(0, 50), kListingFirstBatch | 2 | kListingMachineBatch,
                            nullptr);
  machine.model.ListingData(std::string_view(mlsd).substr(50), 2 | kListingMachineBatch, nullptr);
  machine.model.ListingData({}, kListingLastBatch | kListingMachineBatch, nullptr);

  EXPECT_EQ(Rows(machine.model.Files()), Rows(listed.model.Files()));
  EXPECT_EQ(machine.model.Tree().RecordIfAny(machine.Find("/bin"))->linkTarget, "usr/bin");
  machine.Consistent();

  // The next LIST text of the session goes through the host type's parser again.
  machine.List("/", "-rw-r--r--   1 user     group          10 Jan 12 10:30 only.txt\r\n");
  const std::vector<std::string> rows = Rows(machine.model.Files());
  EXPECT_EQ(rows.back().rfind("only.txt | ", 0), 0u) << rows.back();
  for (const std::string& row : rows) EXPECT_EQ(row.find("big.iso"), std::string::npos) << row;
}

}  // namespace
