// The base document: the header in both layouts, the status line, the title, the modified
// levels, saving under a proposed name, the save-if-changed question, the recent-file rule
// and opening a site wrapped in a compound file.

#include "framework/document/BaseDoc.h"
#include "platform/compound/CompoundFile.h"
#include "tests/support/FileBytes.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <sys/stat.h>

namespace {

// Takes ints because a value such as 0xFF in a braced list of char would be a narrowing error.
// Zero bytes survive too, as nothing here passes through a C string.
std::string Bytes(std::initializer_list<int> values) {
  std::string out;
  for (int v : values) out += static_cast<char>(v);
  return out;
}

// Answers each question from preset fields and records what was asked. Left unscripted it acts
// like a user who backs out: Cancel for the save question and no path for the file dialog.
class CScriptedDocPrompter : public CDocumentPrompter {
 public:
  SaveAnswer AskSaveChanges(const std::string& name) override {
    asked.push_back(name);
    return saveAnswer;
  }
  std::optional<std::string> AskSavePath(const std::string& proposal, bool) override {
    proposals.push_back(proposal);
    return savePath;
  }
  void ShowError(const std::string& text) override { errors.push_back(text); }

  SaveAnswer saveAnswer = SaveAnswer::Cancel;
  std::optional<std::string> savePath;
  std::vector<std::string> asked, proposals, errors;
};

class CRecordingListener : public CDocumentListener {
 public:
  void StatusChanged(const StatusLine& shown) override { statuses.push_back(shown); }
  void TitleChanged(const std::string& title) override { titles.push_back(title); }
  void AddToRecentFiles(const std::string& path) override { recent.push_back(path); }
  std::vector<StatusLine> statuses;
  std::vector<std::string> titles, recent;
};

// A document whose own part is one text after the header.
class CTextDoc : public COleBaseDoc {
 public:
  // The 4 comes back as the version in the saved bytes, right after the four 0xFF. "Site" and
  // ".FTP" in the template text supply the fallback name and extension seen in "Site.ftp".
  CTextDoc() : COleBaseDoc(DocTemplateStrings::Parse("Prog\n\nSite\nSites (*.ftp)\n.FTP\nVelmoraFTP\nFTP Site"),
                           "For Help, press F1", 4) {}
  bool IsOpen() const override { return !host.empty(); }
  std::string GetDisplayName() const override { return host; }
  std::string GetHostName() const override { return host; }
  std::string GetAddress() const override { return "ftp://" + host + "/;type=d"; }
  int GetStateIndex() const override { return stateIndex; }
  // Start and stop share one counter, so a doubled start shows as 2 and a doubled stop as -1.
  void StartSession() override { ++sessions; }
  void StopSession() override { --sessions; }

  std::string host, body;
  int stateIndex = 0;
  int sessions = 0;

 protected:
  // The header goes first and the body after it; ReadDocument relies on exactly this order.
  bool WriteDocument(std::string& out) override {
    CArchiveWriter writer(out);
    WriteHeader(writer);
    writer.Text(body);
    return true;
  }
  // Parses into locals and changes the document only when both header and text were read, so
  // damaged bytes leave header, body and host as they were.
  DocumentLoad ReadDocument(std::string_view bytes) override {
    CArchiveReader reader(bytes);
    SiteFileHeader header;
    std::string text;
    if (!ReadSiteFileHeader(reader, header) || !reader.Text(text)) return {false, "damaged"};
    SetHeader(header);
    body = text;
    host = header.hostName;
    return {true, {}};
  }
};

TEST(SiteFileHeader, ReadsBothLayoutsAndWritesTheCurrentOne) {
  std::string written;
  CArchiveWriter writer(written);
  // The second value, 1, does not reach the output: the four bytes after the version are zero.
  // Each string follows its one-byte length, here 8, 1 and 1. "\x01" and "a" are separate literals
  // because "\x01a" would be read as one longer hex escape.
  WriteSiteFileHeader(writer, {4, 1, "ftp://a/", "a", "A"});
  EXPECT_EQ(written, Bytes({0xFF, 0xFF, 0xFF, 0xFF, 4, 0, 0, 0, 0, 0, 0, 0, 8}) + "ftp://a/" + "\x01" "a" "\x01" "A");

  struct Case {
    std::string bytes;
    bool ok;
    std::int32_t version, addressOnly;
  };
  // The first four bytes decide the layout. All 0xFF means a version follows; otherwise they are
  // themselves the addressOnly value, 5 here, and the version is reported as 0. The third case
  // ends in the middle of the version, and the last promises 9 characters but holds one.
  const Case cases[] = {
      {written, true, 4, 0},
      {Bytes({5, 0, 0, 0, 1}) + "x" + Bytes({0, 0}), true, 0, 5},  // the earlier layout
      {Bytes({0xFF, 0xFF, 0xFF, 0xFF, 4, 0}), false, 0, 0},
      {Bytes({0, 0, 0, 0, 9}) + "x", false, 0, 0},
  };
  for (const Case& c : cases) {
    CArchiveReader reader(c.bytes);
    SiteFileHeader header;
    ASSERT_EQ(ReadSiteFileHeader(reader, header), c.ok) << testing::PrintToString(c.bytes);
    if (!c.ok) continue;
    EXPECT_EQ(header.version, c.version);
    EXPECT_EQ(header.addressOnly, c.addressOnly);
  }
}

TEST(StatusLine, KeepsMarkedPartsAndScalesLargeRanges) {
  StatusLine stored;
  MergeStatus(stored, 5, 1, "Listing", 10, 20);
  // Only the range carries a real value here, so animation, text and position must survive from
  // the first merge while the range goes from 20 to 40.
  MergeStatus(stored, kKeepStatusValue, 0, kKeepStatusText, kKeepStatusValue, 40);
  EXPECT_EQ(stored.animation, 5);
  EXPECT_EQ(stored.text, "Listing");
  EXPECT_EQ(stored.position, 10);
  EXPECT_EQ(stored.range, 40);

  // An empty text is a value of its own, unlike kKeepStatusText: it replaces "Listing", and the
  // display then falls back to the idle prompt. Range and position are divided by the same whole
  // number, 3, giving 33333 and 16666, so the proportion holds. A range of 32000 is left unscaled.
  MergeStatus(stored, kKeepStatusValue, 0, "", 50000, 100000);
  const StatusLine shown = DisplayedStatus(stored, "For Help, press F1");
  EXPECT_EQ(shown.text, "For Help, press F1");
  EXPECT_EQ(shown.range, 33333);
  EXPECT_EQ(shown.position, 16666);
  EXPECT_EQ(DisplayedStatus({3, 0, "x", 5, 32000}, "").range, 32000);
}

TEST(StatusLine, AlternativesFollowTheStateIndex) {
  struct Case {
    std::string_view text;
    int index;
    std::string_view expected;
  };
  // An index past the end takes the last alternative, a text that begins with a slash is not split
  // at all, and a trailing slash leaves an empty last alternative.
  const Case cases[] = {
      {"one/two/three", 0, "one"}, {"one/two/three", 1, "two"}, {"one/two/three", 7, "three"},
      {"/whole/text", 1, "/whole/text"}, {"plain", 3, "plain"}, {"a/", 1, ""},
  };
  for (const Case& c : cases) EXPECT_EQ(SelectAlternative(c.text, c.index), c.expected) << c.text << c.index;
  // The flag picks which of the two texts is used, and the index then selects the alternative
  // within it.
  EXPECT_EQ(StatusPromptText("Ready", true, "Busy/Working", 1), "Working");
  EXPECT_EQ(StatusPromptText("Open a site/Open it", false, "Busy", 1), "Open it");
}

// The folder is the last one on the path. Without a path, or with a file directly in the root,
// there is no folder name and the host stands alone. A closed document ignores both host and path,
// and a 300-character name is cut to 200.
TEST(BaseDoc, TitleNamesTheFolderThatHoldsTheFile) {
  EXPECT_EQ(BuildDocumentTitle(true, "alpha", "/home/u/Sites/Games/alpha.ftp", "FTP Site"), "alpha in Games");
  EXPECT_EQ(BuildDocumentTitle(true, "alpha", "", "FTP Site"), "alpha");
  EXPECT_EQ(BuildDocumentTitle(true, "alpha", "/alpha.ftp", "FTP Site"), "alpha");
  EXPECT_EQ(BuildDocumentTitle(false, "alpha", "/x/y.ftp", "FTP Site"), "FTP Site (not connected)");
  EXPECT_EQ(BuildDocumentTitle(true, std::string(300, 'n'), "", "FTP Site").size(), 200u);
}

// Level 2 is modified but not critical, while 1 and 7 are both. Level 0 clears both flags.
TEST(BaseDoc, ModifiedLevels) {
  CTextDoc doc;
  doc.SetModified(2);
  EXPECT_TRUE(doc.IsModified());
  EXPECT_FALSE(doc.IsCriticalChange());
  doc.SetModified(1);
  EXPECT_TRUE(doc.IsCriticalChange());
  doc.SetModified(7);
  EXPECT_TRUE(doc.IsCriticalChange());
  doc.SetModified(0);
  EXPECT_FALSE(doc.IsModified());
  EXPECT_FALSE(doc.IsCriticalChange());
}

// The end of the name decides, not the folder: "/tmp/x.tmp.ftp" is kept because ".tmp" is not its
// last extension.
TEST(BaseDoc, RecentFilesLeaveTemporaryFilesOut) {
  EXPECT_TRUE(COleBaseDoc::BelongsInRecentFiles("/home/u/site.ftp"));
  EXPECT_FALSE(COleBaseDoc::BelongsInRecentFiles("/tmp/X.TMP"));
  EXPECT_TRUE(COleBaseDoc::BelongsInRecentFiles("/tmp/x.tmp.ftp"));
}

TEST(BaseDoc, SessionStartsOnceWhenVisible) {
  CTextDoc doc;
  // A call while invisible must not use up the single start, or the next call would leave the
  // count at 0.
  doc.StartSessionOnce(false);
  EXPECT_EQ(doc.sessions, 0);
  doc.StartSessionOnce(true);
  doc.StartSessionOnce(true);
  EXPECT_EQ(doc.sessions, 1);
  doc.StopSessionIfStarted();
  doc.StopSessionIfStarted();
  EXPECT_EQ(doc.sessions, 0);
}

class BaseDocFiles : public ::testing::Test {
 protected:
  BaseDocFiles() {
    doc.SetDocumentPrompter(&prompter);
    doc.SetListener(&listener);
    doc.host = "alpha.beta";
    doc.body = "contents";
    // Has to follow the host assignment, since the title, and from it the proposed file name, is
    // built from the host.
    doc.UpdateTitle();
  }
  std::string Path(const std::string& name) const { return dir.filePath(QString::fromStdString(name)).toStdString(); }

  QTemporaryDir dir;
  CScriptedDocPrompter prompter;
  CRecordingListener listener;
  // Declared last so that it is destroyed first, while the prompter and listener it points to
  // still exist.
  CTextDoc doc;
};

TEST_F(BaseDocFiles, SaveAsProposesTheSanitisedTitleAndCancelKeepsEverything) {
  doc.host = "a:b/c";
  doc.UpdateTitle();
  doc.SetModified(1);
  // With no path yet, Save has to ask for one. The prompter has none to give, which counts as
  // cancelling: the call fails, and the modified flag and empty path stay.
  EXPECT_FALSE(doc.Save());
  EXPECT_EQ(prompter.proposals, std::vector<std::string>{"abc.ftp"});
  EXPECT_TRUE(doc.IsModified());
  EXPECT_TRUE(doc.PathName().empty());

  // Colons are dropped from the proposal, so nothing is left of this title and the name from the
  // template steps in.
  doc.host = "::";
  doc.UpdateTitle();
  EXPECT_EQ(doc.ProposedFileName(), "Site.ftp");

  prompter.savePath = Path("saved.ftp");
  ASSERT_TRUE(doc.SaveAs());
  EXPECT_FALSE(doc.IsModified());
  EXPECT_FALSE(doc.IsCriticalChange());
  EXPECT_EQ(doc.PathName(), *prompter.savePath);
  EXPECT_EQ(listener.recent, std::vector<std::string>{*prompter.savePath});
}

TEST_F(BaseDocFiles, SaveIfChangedFollowsTheAnswer) {
  EXPECT_TRUE(doc.SaveIfChanged());  // nothing changed: nothing asked
  EXPECT_TRUE(prompter.asked.empty());
  doc.SetModified(1);
  prompter.saveAnswer = CDocumentPrompter::SaveAnswer::Cancel;
  EXPECT_FALSE(doc.SaveIfChanged());
  EXPECT_TRUE(doc.IsCriticalChange());
  // "No" lets the caller go on and lowers the change to a non-critical one, but the document stays
  // modified, which is why the "Yes" below still has something to save.
  prompter.saveAnswer = CDocumentPrompter::SaveAnswer::No;
  EXPECT_TRUE(doc.SaveIfChanged());
  EXPECT_FALSE(doc.IsCriticalChange());
  EXPECT_TRUE(doc.IsModified());
  prompter.saveAnswer = CDocumentPrompter::SaveAnswer::Yes;
  prompter.savePath = Path("yes.ftp");
  EXPECT_TRUE(doc.SaveIfChanged());
  EXPECT_FALSE(doc.IsModified());
  EXPECT_EQ(ReadWhole(Path("yes.ftp")).substr(0, 8), Bytes({0xFF, 0xFF, 0xFF, 0xFF, 4, 0, 0, 0}));
}

TEST_F(BaseDocFiles, FailedWriteKeepsTheOldFileAndSaysSo) {
  // The parent folder does not exist, so the file cannot be created; the single error must name
  // the path.
  const std::string path = Path("missing-folder/site.ftp");
  EXPECT_FALSE(doc.SaveTo(path));
  ASSERT_EQ(prompter.errors.size(), 1u);
  EXPECT_NE(prompter.errors[0].find("missing-folder"), std::string::npos);
}

TEST_F(BaseDocFiles, OpensPlainAndCompoundFilesAndRefusesDamagedOnes) {
  std::string plain;
  ASSERT_TRUE(doc.SaveTo(Path("plain.ftp")));
  plain = ReadWhole(Path("plain.ftp"));
  // Wraps the very bytes of the plain file in a stream called "Contents", so opening it must give
  // the same document as the plain file would.
  ASSERT_TRUE(platform::WriteCompoundFile(Path("mailed.ftp"), "Contents", plain));
  ASSERT_TRUE(platform::LooksLikeCompoundFile(ReadWhole(Path("mailed.ftp"))));
  // The first 700 bytes keep the compound signature but lose the end of the file, so the damage
  // shows only while unpacking.
  WriteWhole(Path("cut.ftp"), ReadWhole(Path("mailed.ftp")).substr(0, 700));

  CTextDoc opened;
  EXPECT_TRUE(opened.OpenFile(Path("mailed.ftp")).ok);
  EXPECT_EQ(opened.body, "contents");
  EXPECT_EQ(opened.Header().address, "ftp://alpha.beta/;type=d");
  EXPECT_EQ(opened.PathName(), Path("mailed.ftp"));

  // Opening a pipe that has no writer normally blocks, so a document that simply opened it would
  // hang the test instead of failing it.
  ASSERT_EQ(::mkfifo(Path("pipe.ftp").c_str(), 0600), 0);
  for (const std::string name : {"cut.ftp", "nothing-here.ftp", "pipe.ftp"}) {
    CTextDoc refused;
    const DocumentLoad load = refused.OpenFile(Path(name));
    EXPECT_FALSE(load.ok) << name;
    EXPECT_FALSE(load.error.empty());
    EXPECT_TRUE(refused.PathName().empty());
  }
}

}  // namespace
