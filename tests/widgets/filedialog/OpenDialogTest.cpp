// The open dialog of the programs: the site the user picks is the one opened, and one
// picked from the site book's folder is recorded in the book's list.
#include "framework/filedialog/FileNamePrompt.h"
#include "framework/settings/SettingsKey.h"
#include "framework/sitebook/SiteBook.h"
#include "tests/support/FileBytes.h"
#include "tests/unit/framework/TempSettings.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

TEST(OpenDialog, ASitePickedFromTheBookIsRecordedThere) {
  TempSettings settings;
  QTemporaryDir dir, runtime;
  setenv("XDG_RUNTIME_DIR", runtime.path().toUtf8().constData(), 1);
  const std::string book = dir.filePath("Book").toStdString();
  const std::string extensions = dir.filePath("extensions").toStdString();
  QDir().mkpath(QString::fromStdString(book));
  QDir().mkpath(QString::fromStdString(extensions + "/Almanor"));
  CSettingsKey general(CSettingsKey::Root::CurrentUser, CSettingsKey::kGeneral);
  general.SetString("AlmanorPath", book);
  general.SetString("ExtensionPath", extensions);
  WriteWhole(book + "/Picked.ftp", "site");
  const std::string elsewhere = dir.filePath("Elsewhere.ftp").toStdString();
  WriteWhole(elsewhere, "site");

  for (const std::string& picked : {book + "/Picked.ftp", elsewhere}) {
    // Picked as a user does: the file chosen in the dialog, then Open.
    QTimer::singleShot(0, [&picked] {
      auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
      ASSERT_NE(dialog, nullptr);
      dialog->selectFile(QString::fromStdString(picked));
      QMetaObject::invokeMethod(dialog, "accept");
    });
    std::string path;
    ASSERT_TRUE(CQtFileNamePrompter(nullptr, book, RecordPickedSite)
                    .PromptFileName(path, FilePromptKind::kOpen, true, DocumentFileType{"FTP Site", ".ftp"}));
    EXPECT_EQ(path, picked);
  }
  EXPECT_EQ(ReadWhole(extensions + "/Almanor/SavetoAlmanor"), book + "/Picked.ftp\r\n");
  unsetenv("XDG_RUNTIME_DIR");
}

}  // namespace
