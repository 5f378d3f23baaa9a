// The fax program's data is the user's alone: the phonebook and the outbox, in folders
// made 0700 and files made 0600 whatever the umask, and narrowed when an earlier run left
// them wider.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QDir>
#include <QTemporaryDir>
#include <cstdlib>

#include "faxhost/backend/FaxBackEnd.h"
#include "faxhost/phonebook/Phonebook.h"

using namespace faxtide;

namespace {

// Checks the permission bits that the phonebook and the outbox leave on disk. The fixture points
// XDG_DATA_HOME at a temporary folder and sets the umask to 022, under which new folders would
// come out 0755 and files 0644, so narrower modes have to be the program's own doing. Modes are
// compared as octal text; ModeOf gives -1 for a path it cannot stat, which matches no expected
// mode.
int ModeOf(const QString& path) {
  struct stat st {};
  if (stat(path.toLocal8Bit().constData(), &st) != 0) return -1;
  return static_cast<int>(st.st_mode & 07777);
}

// Masked modes need four digits. The -1 of a missing path prints longer and is cut to "3777777",
// which still differs from the modes expected here.
std::string Octal(int mode) {
  char text[8];
  std::snprintf(text, sizeof text, "%04o", mode);
  return text;
}

FaxJob OneJob() {
  FaxRecipient r;
  r.name = "Ann";
  r.number = "555-0100";
  FaxJob job;
  job.recipients = {r};
  return job;
}

class PrivateDataTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(home_.isValid());
    previousMask_ = umask(022);
    previousData_ = qgetenv("XDG_DATA_HOME");
    // qgetenv gives an empty value both for an unset and for an empty variable, so TearDown needs
    // this flag to know whether to restore or to unset.
    hadData_ = qEnvironmentVariableIsSet("XDG_DATA_HOME");
    dataHome_ = home_.filePath("share");
    ASSERT_TRUE(QDir().mkpath(dataHome_));
    chmod(dataHome_.toLocal8Bit().constData(), 0755);
    qputenv("XDG_DATA_HOME", dataHome_.toLocal8Bit());
  }
  void TearDown() override {
    umask(previousMask_);
    if (hadData_) qputenv("XDG_DATA_HOME", previousData_);
    else qunsetenv("XDG_DATA_HOME");
  }
  QString Data(const QString& name = {}) const {
    return dataHome_ + "/velmora" + (name.isEmpty() ? "" : "/" + name);
  }
  void ExpectMode(const QString& path, int mode) {
    EXPECT_EQ(Octal(ModeOf(path)), Octal(mode)) << path.toStdString();
  }

  QTemporaryDir home_;
  QString dataHome_;
  mode_t previousMask_ = 022;
  QByteArray previousData_;
  bool hadData_ = false;
};

TEST_F(PrivateDataTest, ThePhonebookAndTheOutboxAreTheUsersAlone) {
  struct Case {
    const char* name;
    bool leftWide;  // an earlier run left folders 0755 and files 0644
  } cases[] = {{"made afresh", false}, {"left wide", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    QDir(Data()).removeRecursively();
    if (c.leftWide) {
      ASSERT_TRUE(QDir().mkpath(Data("outbox")));
      {
        std::string error;
        // Open sets the modes itself, so the book is opened and closed again before the chmod
        // calls widen what it left.
        ASSERT_TRUE(CPhonebook::Open(CPhonebook::DefaultPath(), &error)) << error;
      }
      for (const QString& folder : {Data(), Data("outbox")})
        chmod(folder.toLocal8Bit().constData(), 0755);
      chmod(Data("phonebook.db").toLocal8Bit().constData(), 0644);
    }
    std::string error;
    std::unique_ptr<CPhonebook> book = CPhonebook::Open(CPhonebook::DefaultPath(), &error);
    ASSERT_TRUE(book) << error;
    // A write, with book kept open, makes sure the -wal and -shm files exist when they are
    // checked.
    ASSERT_FALSE(book->CreateFolder("Work", 0).empty());
    EXPECT_EQ(CPhonebook::DefaultPath(), Data("phonebook.db").toStdString());
    ExpectMode(Data(), 0700);
    ExpectMode(Data("phonebook.db"), 0600);
    // While the book is open its write-ahead log and shared memory are there too.
    for (const char* companion : {"phonebook.db-wal", "phonebook.db-shm"}) {
      ASSERT_TRUE(QFile::exists(Data(companion))) << companion;
      ExpectMode(Data(companion), 0600);
    }

    COutboxBackEnd outbox(COutboxBackEnd::DefaultFolder());
    SubmitOutcome sent = outbox.Write(OneJob());
    ASSERT_TRUE(sent.ok) << sent.message;
    ExpectMode(Data("outbox"), 0700);
    ExpectMode(QString::fromStdString(sent.jobFile), 0600);
    // The folder above the program's data belongs to every program of the user.
    ExpectMode(dataHome_, 0755);
  }
}

TEST_F(PrivateDataTest, AnOutboxTheUserNamedKeepsItsModeButNotItsJobs) {
  QString named = home_.filePath("shared-outbox");
  ASSERT_TRUE(QDir().mkpath(named));
  chmod(named.toLocal8Bit().constData(), 0755);
  COutboxBackEnd outbox(named.toStdString());
  SubmitOutcome sent = outbox.Write(OneJob());
  ASSERT_TRUE(sent.ok) << sent.message;
  // A folder that was there before keeps the mode it was given; the job file in it is still
  // narrowed.
  ExpectMode(named, 0755);
  ExpectMode(QString::fromStdString(sent.jobFile), 0600);

  // Neither level exists yet, so both are made by Write and both must be 0700, not just the last
  // one.
  COutboxBackEnd fresh(home_.filePath("new/outbox").toStdString());
  ASSERT_TRUE(fresh.Write(OneJob()).ok);
  ExpectMode(home_.filePath("new"), 0700);
  ExpectMode(home_.filePath("new/outbox"), 0700);
}

}  // namespace
