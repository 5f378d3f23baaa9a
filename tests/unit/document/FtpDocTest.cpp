// The site document without a server: the golden site files read to their fields and
// written back byte for byte, damaged files refused without a change, remembered
// passwords, and the document's rules for new sites, properties, closing and status.

#include "platform/compound/CompoundFile.h"
#include "tests/support/FileBytes.h"
#include "tests/unit/document/DocTestSupport.h"
#include "tests/unit/model/ModelDoubles.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using namespace doc_test;

// Drives CFtpDoc through its file, site and address calls, with a scripted prompter in place of
// the user and a recording listener in place of the frame. Golden files are opened, saved into the
// rig's own folder, and then compared or read again by a second document that shares the
// protector. Damaged files are golden ones with bytes cut or overwritten at known offsets; Replace
// overwrites as many bytes as it is given, so later fields keep their place. The rule tests set
// the prompter's answers before a call, because the document asks during it, and read the recorded
// questions afterwards.
std::string Replace(std::string bytes, std::size_t at, std::string_view with) {
  return bytes.replace(at, with.size(), with);
}

// Inheriting the rig lets the tests use doc, prompter and Path directly. The fixture is built anew
// for each test, so no site or recorded message carries over.
class SiteFiles : public ::testing::Test, protected DocRig {
 protected:
  // Opens `name` from the golden folder into the rig's document.
  void Open(const std::string& name) {
    // A failed ASSERT leaves only this helper, and the calling test goes on with whatever the
    // document holds.
    const DocumentLoad load = doc.OpenFile(GoldenSite(name));
    ASSERT_TRUE(load.ok) << name << ": " << load.error;
  }
  // Each call overwrites saved.ftp, which stays in place for tests that read it again. A failed
  // save is reported with EXPECT, since ASSERT cannot be used in a function that returns a value.
  std::string SavedBytes() {
    const std::string path = Path("saved.ftp");
    EXPECT_TRUE(doc.SaveTo(path));
    return ReadWhole(path);
  }
};

TEST(GoldenSiteFiles, ReadToTheirFieldsAndWriteBackByteForByte) {
  struct Case {
    std::string file;
    std::function<void(const CFtpDoc&)> check;
  };
  const Case cases[] = {
      {"anonymous.ftp",
       [](const CFtpDoc& d) {
         const SiteSettings& s = d.Site();
         EXPECT_EQ(s.hostName, "ftp.alpha.beta");
         EXPECT_EQ(s.port, 21);
         EXPECT_EQ(s.hostType, HostType::AutoDetect);
         EXPECT_EQ(s.initialFolder, "/pub");
         EXPECT_TRUE(s.anonymous);
         EXPECT_EQ(s.anonymousUserName, "anonymous");
         EXPECT_EQ(s.anonymousPassword, "me@example.org");
         EXPECT_EQ(s.siteDescription, "Alpha");
         EXPECT_FALSE(s.rememberPassword);
         EXPECT_TRUE(s.password.empty());
         EXPECT_FALSE(s.saveDirectoryInformation);
         EXPECT_TRUE(s.autoRefreshDirtyFolders);
         EXPECT_EQ(d.Header().version, 4);
       }},
      {"cached-tree.ftp",
       [](const CFtpDoc& d) {
         EXPECT_TRUE(d.Site().saveDirectoryInformation);
         EXPECT_EQ(model_test::Picture(d.Model().Tree()),
                   "127.0.0.1 img6 +\n"
                   "  / img3 + state2 [|0||]\n"
                   "    pub img3 state2 [4KB|4096|Mar  3 09:30|]\n"
                   "      - readme.txt 1KB 1024 Jan  1 12:00\n"
                   "      - big.iso 3,5MB 3670016 Feb  2  2024\n"
                   "    link img1 state0 [|0||/pub]\n");
       }},
      {"long-texts.ftp",
       [](const CFtpDoc& d) {
         const SiteSettings& s = d.Site();
         // The four lengths, 254, 255, 65534 and 65535, lie at the edges of what a one-byte and a
         // two-byte length can hold, where the way a length is written may change.
         EXPECT_EQ(s.initialFolder, std::string(254, 'f'));
         EXPECT_EQ(s.userName, std::string(255, 'u'));
         EXPECT_EQ(s.anonymousPassword, std::string(65534, 'p'));
         EXPECT_EQ(s.siteDescription, std::string(65535, 'd'));
         EXPECT_FALSE(s.anonymous);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    // A new rig for each file keeps the modified state and notices of one case out of the next.
    DocRig rig;
    ASSERT_TRUE(rig.doc.OpenFile(GoldenSite(c.file)).ok);
    c.check(rig.doc);
    // A site counts as modified, even critically, as soon as it is opened, so IsModified does not
    // tell whether the user edited anything.
    EXPECT_TRUE(rig.doc.IsModified());
    EXPECT_TRUE(rig.doc.IsCriticalChange());
    EXPECT_EQ(rig.doc.PathName(), GoldenSite(c.file));
    ASSERT_TRUE(rig.doc.SaveTo(rig.Path("back.ftp")));
    // Comparing inside EXPECT_TRUE keeps the bytes out of a failure message; long-texts.ftp alone
    // holds more than 131,000 characters.
    EXPECT_TRUE(ReadWhole(rig.Path("back.ftp")) == ReadWhole(GoldenSite(c.file))) << "written back differently";
    EXPECT_TRUE(rig.prompter.notices.empty());
  }
}

TEST_F(SiteFiles, AnOlderPlainPasswordIsReadAndProtectedAtTheNextSave) {
  Open("remembered-password.ftp");
  EXPECT_EQ(doc.Site().userName, "bob");
  EXPECT_EQ(doc.Site().password, "letmein");
  EXPECT_EQ(doc.Site().port, 2121);
  EXPECT_EQ(doc.Site().hostType, HostType::Unix);
  EXPECT_FALSE(doc.Site().autoRefreshDirtyFolders);

  const std::string golden = ReadWhole(GoldenSite("remembered-password.ftp"));
  const std::string saved = SavedBytes();
  // The plain text must be gone, and the marker shows that a sealed password was written in its
  // place rather than nothing.
  EXPECT_EQ(saved.find("letmein"), std::string::npos);
  EXPECT_NE(saved.find("velmora-secretbox-1:"), std::string::npos);
  // Everything but the password field is as it was.
  const std::size_t field = golden.find("\x07letmein");
  ASSERT_NE(field, std::string::npos);
  EXPECT_EQ(saved.substr(0, field), golden.substr(0, field));
  // The old field is 8 bytes, one for the length and seven for "letmein". The rest is compared
  // from the end of each file, because the sealed password is longer and shifts everything after
  // it.
  const std::size_t tail = golden.size() - field - 8;
  EXPECT_EQ(saved.substr(saved.size() - tail), golden.substr(golden.size() - tail));

  // A second document has to recover the password from the file alone; it can do so because it
  // uses the same protector.
  CFtpDoc reader(*protector);
  ASSERT_TRUE(reader.OpenFile(Path("saved.ftp")).ok);
  EXPECT_EQ(reader.Site().password, "letmein");
}

TEST_F(SiteFiles, ARememberedPasswordGoesRoundSealedAndAForgottenOneIsNotWritten) {
  for (const bool remember : {true, false}) {
    SCOPED_TRACE(remember);
    SiteSettings site = doc.Site();
    site.hostName = "files.example.org";
    site.anonymous = false;
    site.userName = "carol";
    site.password = "pa55-word";
    site.rememberPassword = remember;
    ASSERT_TRUE(doc.DefineSite(site));
    const std::string saved = SavedBytes();
    // Holds in both passes, as the password is sealed when remembered and left out when not.
    EXPECT_EQ(saved.find("pa55-word"), std::string::npos);
    CFtpDoc reader(*protector);
    ASSERT_TRUE(reader.OpenFile(Path("saved.ftp")).ok);
    // The forgotten password comes back empty although the document that saved it still had one.
    EXPECT_EQ(reader.Site().password, remember ? "pa55-word" : "");
    EXPECT_EQ(reader.Site().rememberPassword, remember);
  }
}

TEST_F(SiteFiles, ShortcutsOpenTheirAddressAndIgnoreTheRest) {
  Open("shortcut.ftp");
  EXPECT_EQ(doc.Site().hostName, "127.0.0.1");
  EXPECT_EQ(doc.Site().port, 2121);
  // The folder comes from an address and so has no leading slash, unlike the "/pub" stored as a
  // field in anonymous.ftp.
  EXPECT_EQ(doc.Site().initialFolder, "pub/");
  EXPECT_TRUE(doc.Site().anonymous);
  EXPECT_TRUE(doc.IsCriticalChange());
}

TEST_F(SiteFiles, AnOlderFileKeepsItsSiteButNotItsTree) {
  Open("older-header.ftp");
  EXPECT_EQ(doc.Header().version, 0);
  EXPECT_EQ(doc.Site().hostName, "old.example.org");
  EXPECT_EQ(doc.Site().siteDescription, "Old");
  EXPECT_EQ(doc.Model().Tree().Size(), 0u);
  const std::string saved = SavedBytes();
  // Saving writes the current header with version 4, not the 0 that was read. The explicit length
  // of 8 is needed because the literal contains zero bytes.
  EXPECT_EQ(saved.substr(0, 8), std::string("\xFF\xFF\xFF\xFF\x04\x00\x00\x00", 8));
}

TEST_F(SiteFiles, TheTreeSectionIsAlwaysWrittenAndMayBeMissingWhenRead) {
  Open("cached-tree.ftp");
  // With the folder tree hidden, the save leaves out the cached folders but still writes the
  // section.
  doc.SetFolderTreeShown(false);
  const std::string withoutTree = SavedBytes();
  // With fewer than 5 bytes the subtraction below would wrap to a huge offset and substr would
  // throw.
  ASSERT_GE(withoutTree.size(), 5u);
  EXPECT_EQ(withoutTree.substr(withoutTree.size() - 5), std::string(5, '\0')) << "an empty tree";

  // A file written without the section at all still opens, with an empty tree.
  WriteWhole(Path("cut.ftp"), withoutTree.substr(0, withoutTree.size() - 5));
  CFtpDoc reader(*protector);
  ASSERT_TRUE(reader.OpenFile(Path("cut.ftp")).ok);
  EXPECT_EQ(reader.Model().Tree().Size(), 0u);
  EXPECT_EQ(reader.Site().hostName, "127.0.0.1");
}

TEST_F(SiteFiles, OddPortsAndHostTypesFallBackWithANotice) {
  std::string bytes = ReadWhole(GoldenSite("anonymous.ftp"));
  // The host name starts at 71 and takes one length byte and the 14 characters of
  // "ftp.alpha.beta", so the port is at 86.
  const std::size_t port = 71 + 15;  // after the header and the host name
  // Confirms the offset before patching: port 21 in four bytes, low byte first, then host type 0
  // in two. A changed golden file fails here and not in some confusing way later.
  ASSERT_EQ(bytes.substr(port, 6), std::string("\x15\x00\x00\x00\x00\x00", 6));
  bytes = Replace(bytes, port, std::string("\x00\x00\x01\x00\x09\x00", 6));  // port 65536, type 9
  WriteWhole(Path("odd.ftp"), bytes);
  ASSERT_TRUE(doc.OpenFile(Path("odd.ftp")).ok);
  EXPECT_EQ(doc.Site().port, 21);
  EXPECT_EQ(doc.Site().hostType, HostType::AutoDetect);
  // One notice for the port and one for the host type; neither stops the file from opening.
  EXPECT_EQ(prompter.notices.size(), 2u);
}

TEST_F(SiteFiles, DamagedFilesAreRefusedAndTheOpenSiteStays) {
  const std::string tree = ReadWhole(GoldenSite("cached-tree.ftp"));
  const std::string anonymous = ReadWhole(GoldenSite("anonymous.ftp"));
  // The literal is split because a hex escape would swallow the digits that follow it. The 12
  // bytes are the length 9, the nine characters of the host name and a folder count of 1.
  const std::size_t treeStart = tree.find(std::string("\x09" "127.0.0.1\x01\x00", 12), 60);
  ASSERT_NE(treeStart, std::string::npos);
  struct Case {
    std::string name;
    std::string bytes;
    bool compound = false;
  };
  // Offset 71 is the length of the host name, so overwriting it claims more text than the file
  // has. Ten bytes into the tree lies the folder count, which goes from 1 to 65535.
  const Case cases[] = {
      {"empty", ""},
      {"header cut", anonymous.substr(0, 10)},
      {"site cut", anonymous.substr(0, 100)},
      {"last field cut", anonymous.substr(0, anonymous.size() - 1)},
      {"text past the end", Replace(anonymous, 71, "\xFE")},
      {"long text past the end", Replace(anonymous, 71, std::string("\xFF\xFF\xFF\xFF\xFF\xFF\x7F", 7))},
      {"folder count beyond the file", Replace(tree, treeStart + 10, "\xFF\xFF")},
      {"tree cut", tree.substr(0, tree.size() - 20)},
      {"truncated compound file", tree, true},
  };
  // A good site has to be open first, or there would be nothing for a refused file to spoil.
  ASSERT_TRUE(doc.OpenFile(GoldenSite("cached-tree.ftp")).ok);
  const std::string before = model_test::Picture(doc.Model().Tree());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = Path("hostile.ftp");
    // The compound file is first written whole and then cut to 1200 bytes, so it still begins as a
    // compound file but cannot be read to its end.
    if (c.compound) {
      ASSERT_TRUE(platform::WriteCompoundFile(path, "Contents", c.bytes));
      WriteWhole(path, ReadWhole(path).substr(0, 1200));
    } else {
      WriteWhole(path, c.bytes);
    }
    // Messages pile up over the cases, so they are cleared to let the count below speak for this
    // file alone.
    prompter.errors.clear();
    EXPECT_FALSE(doc.OpenSiteFile(path));
    ASSERT_EQ(prompter.errors.size(), 1u);
    EXPECT_FALSE(prompter.errors[0].empty());
    EXPECT_EQ(doc.Site().hostName, "127.0.0.1");
    EXPECT_EQ(doc.PathName(), GoldenSite("cached-tree.ftp"));
    // In the "tree cut" case all the site fields are intact and only the last 20 bytes are gone. A
    // reader that filled the open document as it went along would fail here.
    EXPECT_EQ(model_test::Picture(doc.Model().Tree()), before);
  }
}

TEST_F(SiteFiles, ACompoundFileOpensFromItsContentsStream) {
  ASSERT_TRUE(platform::WriteCompoundFile(Path("mailed.ftp"), "Contents", ReadWhole(GoldenSite("cached-tree.ftp"))));
  ASSERT_TRUE(doc.OpenFile(Path("mailed.ftp")).ok);
  EXPECT_EQ(doc.Site().hostName, "127.0.0.1");
  // The two files listed in pub are not nodes of the tree and do not count.
  EXPECT_EQ(doc.Model().Tree().Size(), 4u);  // host, /, pub, link
}

// A first label of exactly "ftp", in either case, is skipped if another follows, and the label
// used gets a capital. So "FTP.x.org" gives "X", while "ftp" alone and "ftpx.org" keep their first
// label.
TEST(SiteDescription, ComesFromTheHostName) {
  const std::pair<std::string_view, std::string_view> cases[] = {
      {"ftp.alpha.beta", "Alpha"}, {"FTP.x.org", "X"},       {"ftp", "Ftp"},
      {"files.example.org", "Files"}, {"1host.com", "1host"}, {"ftpx.org", "Ftpx"},
      {"", ""},
  };
  for (const auto& [host, description] : cases) EXPECT_EQ(DescriptionFromHost(host), description) << host;
  // A long label is cut to 255 characters.
  EXPECT_EQ(DescriptionFromHost(std::string(300, 'a')).size(), 255u);
}

class DocumentRules : public ::testing::Test, protected DocRig {};

TEST_F(DocumentRules, NewSiteGetsADescriptionAndIsCriticallyModified) {
  prompter.newSite = "ftp.alpha.beta";
  ASSERT_TRUE(doc.NewSite());
  EXPECT_EQ(doc.Site().siteDescription, "Alpha");
  EXPECT_TRUE(doc.IsCriticalChange());
  EXPECT_TRUE(doc.PathName().empty());
  EXPECT_EQ(doc.Title(), "ftp.alpha.beta");
  EXPECT_EQ(listener.titles.back(), "ftp.alpha.beta");

  // Another site: the save check comes first, and Cancel keeps the first one.
  prompter.newSite = "other.org";
  prompter.saveAnswer = CDocumentPrompter::SaveAnswer::Cancel;
  EXPECT_FALSE(doc.NewSite());
  EXPECT_EQ(doc.Site().hostName, "ftp.alpha.beta");
  // One question in all: the first NewSite started from an empty document and had nothing to ask
  // about.
  EXPECT_EQ(prompter.saveQuestions.size(), 1u);
}

TEST_F(DocumentRules, PropertiesAskToReconnectOnlyForLoginValues) {
  doc.SetMainWindowVisible(true);  // no site yet: nothing connects
  SiteSettings edited = doc.Site();
  edited.port = 2121;
  edited.initialFolder = "/pub";
  edited.siteDescription = "changed";
  doc.ApplyProperties(edited);
  EXPECT_TRUE(doc.IsModified());
  // Port, folder and description change the document but are not critical, so no question about
  // reconnecting may follow.
  EXPECT_FALSE(doc.IsCriticalChange());
  EXPECT_TRUE(prompter.questions.empty());

  edited.hostName = "elsewhere.org";
  prompter.yesNo = {false};
  doc.ApplyProperties(edited);
  EXPECT_EQ(prompter.questions, std::vector<std::string>{"Critical values changed. Do you want to reconnect?"});
  // Answering no declines only the reconnect; the edited values are kept all the same.
  EXPECT_EQ(doc.Site().hostName, "elsewhere.org");

  prompter.questions.clear();
  // The site is still anonymous, so the user name plays no part in the login and changing it
  // raises no question.
  edited.userName = "ignored while anonymous";
  doc.ApplyProperties(edited);
  EXPECT_TRUE(prompter.questions.empty());
}

TEST_F(DocumentRules, ClosingIsRefusedDuringADragAndAsksBeforeLosingChanges) {
  prompter.newSite = "ftp.alpha.beta";
  ASSERT_TRUE(doc.AskForSite());
  // SiteChosen is static, so its state belongs to the class and outlives this document.
  EXPECT_TRUE(CFtpDoc::SiteChosen());

  // The drag is checked before any question about saving, and the refusal shows one warning.
  doc.SetDragInProgress(true);
  EXPECT_FALSE(doc.CanCloseFrame());
  EXPECT_EQ(prompter.warnings.size(), 1u);
  doc.SetDragInProgress(false);

  prompter.saveAnswer = CDocumentPrompter::SaveAnswer::Cancel;
  EXPECT_FALSE(doc.CanCloseFrame());
  prompter.saveAnswer = CDocumentPrompter::SaveAnswer::No;
  EXPECT_TRUE(doc.CanCloseFrame());

  // A request for a site that ended without one lets the window close at once.
  prompter.newSite.reset();
  EXPECT_FALSE(doc.AskForSite());
  // Even a running drag, which refused the close above, no longer holds the window once no site
  // was chosen.
  doc.SetDragInProgress(true);
  EXPECT_TRUE(doc.CanCloseFrame());
  prompter.newSite = "back";
  // Choosing a site again restores the shared state, which later tests in the same process would
  // otherwise find cleared.
  EXPECT_TRUE(doc.AskForSite());
}

TEST_F(DocumentRules, CloseResetsToAnUntitledEmptySite) {
  prompter.newSite = "ftp.alpha.beta";
  ASSERT_TRUE(doc.NewSite());
  prompter.saveAnswer = CDocumentPrompter::SaveAnswer::No;
  // The goodbye the close sends reports itself busy; the close drops it before it ends.
  doc.Status(EngineStatus::Busy, 1);
  ASSERT_TRUE(doc.CloseSite());
  EXPECT_FALSE(doc.IsOpen());
  EXPECT_FALSE(doc.IsModified());
  EXPECT_EQ(doc.Title(), "FTP Site (not connected)");
  // The Busy set before the close must be gone both from the document and from the last status the
  // listener was told.
  EXPECT_EQ(doc.CurrentStatus(), EngineStatus::Disconnected);
  ASSERT_FALSE(listener.statuses.empty());
  EXPECT_EQ(listener.statuses.back().animation, static_cast<int>(EngineStatus::Disconnected));
}

TEST_F(DocumentRules, EngineStatusCodesAreAnimationIndexesAndKeepTheText) {
  doc.SetStatusText("Listing");
  doc.Status(EngineStatus::Receiving, 1);
  ASSERT_FALSE(listener.statuses.empty());
  // The value of the status code is itself the animation index, so reordering EngineStatus would
  // change which animation is shown.
  EXPECT_EQ(listener.statuses.back().animation, 4);
  EXPECT_EQ(listener.statuses.back().overlay, 1);
  EXPECT_EQ(listener.statuses.back().text, "Listing");
  EXPECT_EQ(doc.CurrentStatus(), EngineStatus::Receiving);
}

// A cookie is a 32-bit number that stands for a context pointer. Asking twice for the same context
// gives the same cookie, and an unknown cookie or kNoCookie leads to no context.
TEST_F(DocumentRules, ContextsTravelAsSmallCookiesAndComeBackWhenDone) {
  ListingContext* listing = doc.Model().Contexts().TakeListing(kNoNode);
  RefreshContext* refresh = doc.Model().Contexts().TakeRefresh();
  const int32_t first = doc.CookieFor(listing);
  const int32_t second = doc.CookieFor(refresh);
  EXPECT_TRUE(IsReportableCookie(first));
  EXPECT_NE(first, second);
  EXPECT_EQ(doc.CookieFor(listing), first);
  EXPECT_EQ(doc.ContextFor(first), listing);
  EXPECT_EQ(doc.ContextFor(99), nullptr);
  EXPECT_EQ(doc.ContextFor(kNoCookie), nullptr);
  // Finishing the first cookie releases the listing context alone; the refresh context stays busy.
  doc.CommandDone(false, first);
  EXPECT_EQ(doc.Model().Contexts().Busy(ContextKind::Listing), 0u);
  EXPECT_EQ(doc.Model().Contexts().Busy(ContextKind::Refresh), 1u);
}

TEST_F(DocumentRules, AddressesOpenSitesAndRefuseWhatCannotBeOpened) {
  ASSERT_TRUE(doc.OpenFromAddress("ftp://bob:pw@files.example.org:2121/pub/tools/"));
  EXPECT_EQ(doc.Site().hostName, "files.example.org");
  EXPECT_FALSE(doc.Site().anonymous);
  EXPECT_EQ(doc.Site().userName, "bob");
  EXPECT_EQ(doc.Site().password, "pw");
  EXPECT_EQ(doc.Site().initialFolder, "pub/tools/");
  // The address given out leaves the password empty after "bob:" and does not include the initial
  // folder.
  EXPECT_EQ(doc.GetAddress(), "ftp://bob:@files.example.org:2121/;type=d");

  // A host with a line break in it is refused with one error, and the site opened before stays.
  EXPECT_FALSE(doc.OpenFromAddress("bad\r\nhost"));
  EXPECT_EQ(doc.Site().hostName, "files.example.org");
  EXPECT_EQ(prompter.errors.size(), 1u);

  // A single file needs a transfer window; without one nothing is started.
  EXPECT_FALSE(doc.OpenFromAddress("ftp://files.example.org/pub/readme.txt"));
  // The count includes the error from the refused address above, so this call added exactly one.
  EXPECT_EQ(prompter.errors.size(), 2u);
}

}  // namespace
