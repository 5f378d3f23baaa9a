#pragma once
// The questions and closing words of importing and exporting sites, behind an interface so
// that tests answer them.

#include "ftp/app/siteimport/SiteMaker.h"

#include <QString>

class QWidget;

namespace siteimport {

class CImportPrompter {
 public:
  virtual ~CImportPrompter() = default;
  // A site's file exists already in the book.
  virtual ExistingFile AskExisting(QWidget* parent, const std::string& path) = 0;
  // The file chosen for an export exists already: true replaces it.
  virtual bool AskReplace(QWidget* parent, const std::string& path) = 0;
  // What was done, or what failed.
  virtual void Report(QWidget* parent, const QString& text, bool failed) = 0;
};

// Message boxes.
CImportPrompter& MessageBoxImportPrompter();

}  // namespace siteimport
