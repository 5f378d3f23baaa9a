#pragma once
// The question when a retrieved file exists here already: Replace, Skip, Resume (when the
// local file is shorter and the transfer is binary) or Cancel, and "Do this for all".

#include "ftp/app/sitecommands/ItemPrompter.h"

#include <QMessageBox>

#include <memory>
#include <string>

class CConflictBox {
 public:
  CConflictBox(QWidget* parent, const std::string& localPath, int64_t localSize, int64_t remoteSize, bool canResume);
  ~CConflictBox();

  // Shows the box until the user answers.
  ConflictDecision Ask();
  QMessageBox& Box() { return *box_; }

 private:
  std::unique_ptr<QMessageBox> box_;
  QPushButton* replace_;
  QPushButton* skip_;
  QPushButton* resume_ = nullptr;
  QPushButton* cancel_;
};
