// The Options command over a document: the sheet opens on what the store holds, edits the
// document's own record, and stores it once more after the sheet has closed.
#include "ftp/app/document/FtpDoc.h"
#include "ftp/app/optionsui/DocumentSheets.h"
#include "ftp/app/optionsui/GeneralOptionsPage.h"
#include "ftp/app/optionsui/OptionsSheet.h"
#include "tests/widgets/options/OptionsRig.h"
#include "tests/widgets/wizard/ModalScript.h"

#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>

#include <gtest/gtest.h>

namespace ftp_options {
namespace {

TEST(DocumentOptionsTest, SheetEditsTheDocumentsRecordFromTheStore) {
  OptionsRig rig;
  CFtpDoc doc(*rig.protector);
  SiteSettings stored = rig.Fresh();
  stored.transferType = TransferType::Ascii;
  rig.services.saveOptions(stored);
  rig.saves = 0;
  ASSERT_EQ(doc.Site().transferType, TransferType::Binary);

  bool shownAscii = false;
  ModalScript script;
  script.Then<COptionsSheet>([&](COptionsSheet& sheet) {
    sheet.Tabs()->setCurrentWidget(sheet.General());
    shownAscii = sheet.General()->AsciiButton()->isChecked();
    sheet.General()->RetriesBox()->setValue(4);
    sheet.OkButton()->click();
  });
  script.Start();
  EXPECT_EQ(EditDocumentOptions(doc, nullptr, rig.services), QDialog::Accepted);
  EXPECT_TRUE(script.Done());
  EXPECT_TRUE(shownAscii) << "the stored options are loaded before the sheet opens";
  EXPECT_EQ(doc.Site().transferType, TransferType::Ascii);
  EXPECT_EQ(doc.Site().loginRetries, 4);
  EXPECT_GE(rig.saves, 2) << "each page that took its values, then once more at the end";
  EXPECT_EQ(rig.Fresh().loginRetries, 4);
}

}  // namespace
}  // namespace ftp_options
