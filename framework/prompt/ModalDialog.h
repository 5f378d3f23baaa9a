#pragma once
// Modal dialogs whose parent window may go away while they run.

class QDialog;

// Runs `dialog`, made on the heap, with exec() and deletes it afterwards. The parent may
// close during the modal loop (a transfer window does after its last file) and take the
// dialog with it; the result is then QDialog::Rejected and nothing is deleted twice.
int RunModalDialog(QDialog* dialog);
