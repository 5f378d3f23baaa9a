#pragma once
// Imported sites become site files of the site book, and the book's site files become sites
// for export: the one bridge between foreign site lists and this program's own files.

#include "framework/document/SiteFileHeader.h"
#include "ftp/app/siteimport/ImportedSite.h"

#include <functional>
#include <string>
#include <vector>

namespace platform {
class CPasswordProtector;
}

namespace siteimport {

// What importing one site will make: the file inside the book and what will be lost.
struct SitePlan {
  std::string relativePath;  // "Folder/Name.ftp"
  std::vector<std::string> notes;
};

// What to do when the planned file exists already.
enum class ExistingFile { Replace, KeepBoth };

struct MadeSite {
  bool ok = false;
  std::string path;   // the file written
  std::string error;  // why nothing was written
};

class CSiteMaker {
 public:
  // `fresh`: the record a new site starts from (the user's defaults).
  CSiteMaker(std::string bookFolder, SiteSettings fresh, platform::CPasswordProtector& protector);

  const std::string& BookFolder() const { return bookFolder_; }
  // Sites made inside the site book are announced to it under this program's class id.
  void AnnounceToBook(std::string classId) { classId_ = std::move(classId); }
  SitePlan Plan(const ImportedSite& site) const;
  // Writes the site file (atomically) and the site's security mode in the settings store.
  // A file already there is replaced only when `onExisting` says so.
  MadeSite Make(const ImportedSite& site, const std::function<ExistingFile(const std::string& path)>& onExisting);

  // The sites of every site file in the book, with their folders; files that cannot be read
  // are named in `messages`.
  std::vector<ImportedSite> ReadBook(std::vector<std::string>& messages) const;

 private:
  SiteSettings SettingsFor(const ImportedSite& site) const;

  void Announce(const std::string& path, const SiteFileHeader& header) const;

  std::string bookFolder_;
  std::string classId_;
  SiteSettings fresh_;
  platform::CPasswordProtector& protector_;
};

// A name from another client made into one file or folder name: separators become "-",
// control characters go, no leading dot or blank, at most 100 bytes; "Site" when nothing is left.
std::string SafeSiteName(const std::string& name);

// The book folder of the user, or ~/Sites when no book is set up.
std::string ImportFolder();

}  // namespace siteimport
