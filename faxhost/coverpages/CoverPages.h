#pragma once
// The fax program's cover pages: HTML files with fields in double braces ("{{to}}"),
// installed with the program and listed for the send-fax wizard under the current user's
// "Wizard Cover Pages" key (value name: the file's name; value data: its title).

#include <string>
#include <vector>

namespace faxtide {

inline constexpr const char* kCoverPagesKey = "Software\\Velmora\\Faxtide\\7.0\\Wizard Cover Pages";

struct CoverPageFile {
  std::string name;   // "formal.cov"
  std::string title;  // "Formal", from the file's <title>
  std::string path;
};

// The values a cover page is filled with.
struct CoverFields {
  std::string to, number, from, subject, message, date, pages;
};

// Where the installed cover pages are: beside the fax program's library in the build
// tree, else the suite's data folder.
std::string CoverPageFolder();
std::vector<CoverPageFile> InstalledCoverPages(const std::string& folder = CoverPageFolder());

// Lists the installed cover pages for the wizard when there is no list yet; a list the
// user or an administrator keeps is left alone. False when the list could not be written.
bool RegisterCoverPages(const std::string& folder = CoverPageFolder());

// The HTML of the cover page `name` (a file of the folder, or a full path) with its
// fields filled, every value as plain text; the built-in quick cover page for an empty
// name or one that cannot be read.
std::string FilledCoverPage(const std::string& name, const CoverFields& fields,
                            const std::string& folder = CoverPageFolder());

}  // namespace faxtide
