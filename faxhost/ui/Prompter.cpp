/*
 * Holds the one prompter that modal exchanges go through and implements the standard one with Qt's
 * own boxes. Callers reach it through Prompter(), and InstallPrompter swaps it for another. A file
 * choice travels as a request whose filter text is rewritten for Qt before the chooser opens.
 */
#include "faxhost/ui/Prompter.h"

#include <QDialog>
#include <QFileDialog>
#include <QMessageBox>
#include <QStringList>

namespace faxtide {
namespace {

// Created on first use, so it is ready even for code that runs while the program is still loading.
std::unique_ptr<CFaxPrompter>& Slot() {
  static std::unique_ptr<CFaxPrompter> prompter = std::make_unique<CFaxPrompter>();
  return prompter;
}

// "Name (*.a)|*.a|Other|*.b||" pairs become Qt's "Name (*.a);;Other (*.b)".
QString QtFilter(const std::string& filter) {
  QStringList parts = QString::fromStdString(filter).split('|');
  QStringList out;
  // "Text (*.txt)|*.txt|All (*.*)|*.*||" splits into six parts; the third pair is empty and ends
  // the loop after two filters.
  for (int i = 0; i + 1 < parts.size(); i += 2) {
    QString label = parts[i].trimmed(), pattern = parts[i + 1].trimmed();
    if (label.isEmpty() && pattern.isEmpty()) break;
    // Qt parts the patterns of one filter with spaces, and whole filters with ";;".
    pattern.replace(';', ' ');
    // The label's own bracketed part is cut off, or the pattern would stand there twice.
    out << (label.contains('(') ? label.left(label.indexOf('(')).trimmed() : label) + " (" +
               pattern + ")";
  }
  return out.join(";;");
}

}  // namespace

void CFaxPrompter::ShowMessage(QWidget* parent, const std::string& text,
                               const std::string& caption, MessageIcon icon) {
  QMessageBox::Icon qtIcon = QMessageBox::NoIcon;
  switch (icon) {
    case MessageIcon::None: break;
    case MessageIcon::Information: qtIcon = QMessageBox::Information; break;
    case MessageIcon::Warning: qtIcon = QMessageBox::Warning; break;
    case MessageIcon::Question: qtIcon = QMessageBox::Question; break;
    case MessageIcon::Error: qtIcon = QMessageBox::Critical; break;
  }
  QMessageBox box(qtIcon, QString::fromStdString(caption), QString::fromStdString(text),
                  QMessageBox::Ok, parent);
  box.exec();
}

int CFaxPrompter::RunDialog(QDialog& dialog) { return dialog.exec(); }

std::vector<std::string> CFaxPrompter::ChooseFiles(QWidget* parent,
                                                   const FileDialogRequest& request) {
  QFileDialog dialog(parent, QString::fromStdString(request.title));
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  dialog.setNameFilter(QtFilter(request.filter));
  dialog.setFileMode(request.multiple ? QFileDialog::ExistingFiles : QFileDialog::ExistingFile);
  dialog.setAcceptMode(QFileDialog::AcceptOpen);
  std::vector<std::string> chosen;
  if (dialog.exec() != QDialog::Accepted) return chosen;
  for (const QString& file : dialog.selectedFiles()) chosen.push_back(file.toStdString());
  return chosen;
}

CFaxPrompter& Prompter() { return *Slot(); }

std::unique_ptr<CFaxPrompter> InstallPrompter(std::unique_ptr<CFaxPrompter> prompter) {
  // The move leaves the slot empty, and Prompter() dereferences the slot, so the next line has to
  // fill it even when given null.
  std::unique_ptr<CFaxPrompter> previous = std::move(Slot());
  Slot() = prompter ? std::move(prompter) : std::make_unique<CFaxPrompter>();
  return previous;
}

}  // namespace faxtide
