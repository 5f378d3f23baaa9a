/*
 * Puts the import and export dialogs' questions to the user as modal message boxes and turns the
 * button pressed into the answer the caller acts on. One stateless object, reached through
 * MessageBoxImportPrompter(), does all of it.
 */
#include "ftp/app/siteimportui/ImportPrompter.h"

#include <QMessageBox>

namespace siteimport {
namespace {

class CMessageBoxImportPrompter final : public CImportPrompter {
 public:
  ExistingFile AskExisting(QWidget* parent, const std::string& path) override {
    const auto answer = QMessageBox::question(
        parent, QObject::tr("Import Sites"),
        QObject::tr("\"%1\" already exists.\nReplace it? No keeps it and makes the site under a new name.")
            .arg(QString::fromStdString(path)),
        QMessageBox::Yes | QMessageBox::No, QMessageBox::No);
    // Whatever is not Yes keeps the existing file, so pressing Enter at once, with No as the
    // default button, replaces nothing.
    return answer == QMessageBox::Yes ? ExistingFile::Replace : ExistingFile::KeepBoth;
  }
  bool AskReplace(QWidget* parent, const std::string& path) override {
    return QMessageBox::question(parent, QObject::tr("Export Sites"),
                                 QObject::tr("\"%1\" already exists.\nReplace it?").arg(QString::fromStdString(path)),
                                 QMessageBox::Yes | QMessageBox::No, QMessageBox::No) == QMessageBox::Yes;
  }
  void Report(QWidget* parent, const QString& text, bool failed) override {
    QMessageBox box(failed ? QMessageBox::Warning : QMessageBox::Information,
                    parent ? parent->windowTitle() : QObject::tr("Sites"), text, QMessageBox::Ok, parent);
    box.exec();
  }
};

}  // namespace

CImportPrompter& MessageBoxImportPrompter() {
  // Built on the first call and kept until the program ends, so a dialog may hold the reference
  // for as long as it lives.
  static CMessageBoxImportPrompter prompter;
  return prompter;
}

}  // namespace siteimport
