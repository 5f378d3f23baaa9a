/*
 * Runs the import and export dialogs, each over a site maker that UserBook() builds afresh from
 * the import folder, the options and the default password protector.
 */
#include "ftp/app/siteimportui/SiteListCommands.h"

#include "ftp/app/options/FtpOptions.h"
#include "ftp/app/siteimport/SitesFile.h"
#include "ftp/app/siteimportui/SiteExportDialog.h"
#include "ftp/app/siteimportui/SiteImportDialog.h"
#include "platform/secrets/PasswordProtector.h"

namespace siteimport {
namespace {

CSiteMaker UserBook() {
  platform::CPasswordProtector& protector = platform::CPasswordProtector::Default();
  std::vector<std::string> notices;  // a fresh record's notices concern the options, not the import
  return CSiteMaker(ImportFolder(), MakeSiteWithOptions(protector, notices), protector);
}

}  // namespace

void ImportSites(QWidget* parent, const std::string& classId) {
  CSiteMaker book = UserBook();
  book.AnnounceToBook(classId);
  // The dialog keeps a reference to book; exec() returns only once the dialog is closed, so the
  // local outlives it.
  CSiteImportDialog dialog(book, KnownSitesFiles(), MessageBoxImportPrompter(), parent);
  dialog.exec();
}

void ExportSites(QWidget* parent) {
  CSiteMaker book = UserBook();
  CSiteExportDialog dialog(book, MessageBoxImportPrompter(), parent);
  dialog.exec();
}

}  // namespace siteimport
