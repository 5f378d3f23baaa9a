/*
 * Asks the prompter for files once, keeps the answer, and hands the paths out through a cursor
 * that DoModal and FirstFile both set back to the start.
 */
#include "faxhost/ui/MultiFileDialog.h"

#include "faxhost/ui/Prompter.h"

namespace faxtide {

CMultiFileDialog::CMultiFileDialog(bool openMode, const std::string& /*defaultExtension*/,
                                   const std::string& /*fileName*/, unsigned options,
                                   const std::string& filter, QWidget* parent)
    : openMode_(openMode), options_(options), filter_(filter), parent_(parent) {}

int CMultiFileDialog::DoModal() {
  FileDialogRequest request;
  request.title = title_;
  request.filter = filter_;
  request.multiple = (options_ & kAllowMultiSelect) != 0;
  request.mustExist = openMode_ && (options_ & kFileMustExist) != 0;
  chosen_ = Prompter().ChooseFiles(parent_, request);
  next_ = 0;
  return chosen_.empty() ? 2 : 1;
}

std::string CMultiFileDialog::FirstFile() {
  next_ = 0;
  return NextFile();
}

std::string CMultiFileDialog::NextFile() {
  // With two files chosen, the third call finds the cursor at 2 and gives empty text; the cursor
  // stays there, so further calls do the same.
  return next_ < chosen_.size() ? chosen_[next_++] : std::string();
}

}  // namespace faxtide
