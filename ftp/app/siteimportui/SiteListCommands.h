#pragma once
// FTP Site > Import Sites... and Export Sites...: the dialogs over the user's site book.

#include <string>

class QWidget;

namespace siteimport {

// `classId`: the program's class id, under which sites made in the book are announced to it.
void ImportSites(QWidget* parent, const std::string& classId);
void ExportSites(QWidget* parent);

}  // namespace siteimport
