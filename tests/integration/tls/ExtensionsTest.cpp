// MLSD listings and resumed retrieves against real servers: what FEAT offers is used, and
// the results are those of the plain commands.

#include "ftp/engine/listing/ListParserFactory.h"
#include "ftp/engine/listing/ListingCollector.h"
#include "ftp/engine/listing/MlsdListParser.h"
#include "ftp/engine/transfer/TransferRequests.h"
#include "tests/fixtures/ScriptedFtpServer.h"
#include "tests/integration/transfer/TransferSession.h"
#include "tests/support/FileBytes.h"
#include "tests/support/LoopHelpers.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <unistd.h>

#include <filesystem>

namespace {

using transfer_tests::TransferSession;
using namespace test_servers;

// "name size kind" of each entry, sorted, as the folder model would hold them.
std::vector<std::string> Summaries(const std::vector<ListingEntry>& entries) {
  // Turns parsed entries into lines that two listings can be compared by. An entry that is not a
  // file counts as a link when it has a link target, and otherwise as a folder.
  std::vector<std::string> lines;
  for (const ListingEntry& entry : entries) {
    lines.push_back(entry.name + " " + std::to_string(entry.size) + " " +
                    (entry.kind == EntryKind::File ? "file" : entry.linkTarget ? "link" : "folder"));
  }
  // The order in which a server lists its entries does not matter to the tests. The expected
  // vectors must be written in this byte order, so "big.iso" stands before "bin" because 'g' sorts
  // before 'n'.
  std::sort(lines.begin(), lines.end());
  return lines;
}

// Lists "/" in a fresh session and parses what came with the parser the chunks' flags name.
struct Listed {
  std::vector<std::string> entries;
  // Stays false when the login failed or no listing arrived, so the log has to be read along with
  // it.
  bool machineFormat = false;
  std::string log;
};

// Each call logs in afresh, since the feature question belongs to the login. A failed login
// returns no entries, only the log, which the tests print.
Listed ListTop(uint16_t port, bool askFeatures) {
  TransferSession session;
  // Has to be set before Login: FEAT is sent as part of the login, right after the password is
  // accepted.
  session.owner.site.askFeatures = askFeatures;
  Listed result;
  if (!session.Login(port)) {
    result.log = session.log.Text();
    return result;
  }
  session.engine.ListFolder("/", 1);
  session.Succeeded(1);
  result.log = session.log.Text();
  // The emptiness test comes first because front() may not be called on an empty container. The
  // first chunk's flag speaks for the whole listing.
  result.machineFormat =
      !session.owner.listingFlags.empty() && (session.owner.listingFlags.front() & kListingMachineFormat) != 0;
  // The two formats need different parsers: MLSD lines carry named facts, while LIST lines look
  // like the output of ls.
  std::unique_ptr<CListParser> parser =
      result.machineFormat ? std::make_unique<CMlsdListParser>() : MakeListParser(HostType::Unix);
  result.entries = Summaries(ParseListing(*parser, {session.owner.listing}));
  return result;
}

// ASSERT_EQ needs a function returning void, and a failure leaves only this function: the calling
// test runs on.
void PrepareFolder(const std::string& root) {
  std::filesystem::create_directories(root + "/pub");
  // 1025 is one byte more than 1024, so a size rounded to whole kilobytes would show up in the
  // comparison.
  WriteWhole(root + "/name with blanks.txt", std::string(1025, ' '));
  WriteWhole(root + "/empty", "");
  WriteWhole(root + "/big.iso", "");
  // 5 * 1024^3 + 1 bytes, made without writing them. The size does not fit in 32 bits: cut down to
  // them it would read 1073741825.
  ASSERT_EQ(::truncate((root + "/big.iso").c_str(), 5368709121LL), 0);
  std::filesystem::create_directory_symlink("pub", root + "/bin");
}

TEST(MachineListings, PyftpdlibsMlsdGivesTheEntriesOfItsList) {
  PyftpdlibServer server;
  if (!server.Start()) GTEST_SKIP() << server.Error();
  PrepareFolder(server.Root());
  // Both listings read the same folder and differ only in whether features are asked for.
  const Listed machine = ListTop(server.Port(), true);
  const Listed text = ListTop(server.Port(), false);
  ASSERT_TRUE(machine.machineFormat) << machine.log;
  EXPECT_NE(machine.log.find("MLSD"), std::string::npos);
  ASSERT_FALSE(text.machineFormat);
  // The link's size is the length of its target, "pub", which is 3. The 4096 of a folder comes
  // from the file system below the server.
  EXPECT_EQ(text.entries, (std::vector<std::string>{"big.iso 5368709121 file", "bin 3 link", "empty 0 file",
                                                    "name with blanks.txt 1025 file", "pub 4096 folder"}));
  // pyftpdlib's MLSD follows the link: "bin" is the folder it leads to.
  EXPECT_EQ(machine.entries, (std::vector<std::string>{"big.iso 5368709121 file", "bin 4096 folder", "empty 0 file",
                                                       "name with blanks.txt 1025 file", "pub 4096 folder"}));
}

TEST(MachineListings, VsftpdOffersNoMlsdSoItsListIsUsedAsBefore) {
  VsftpdServer server;
  if (!server.Start()) GTEST_SKIP() << server.Error();
  WriteWhole(server.WritableFolder() + "/a file", "x");
  const Listed listed = ListTop(server.Port(), true);
  EXPECT_FALSE(listed.machineFormat) << listed.log;
  // Shows that the features were asked for, so the plain listing follows from the server's answer
  // and not from leaving out the question.
  EXPECT_NE(listed.log.find("FEAT"), std::string::npos);
  // The file was written to the writable folder, which clients see as "/pub", so the top folder
  // lists only "pub".
  EXPECT_EQ(listed.entries, (std::vector<std::string>{"pub 4096 folder"})) << listed.log;
}

using Script = std::vector<ScriptStep>;

// The left side is taken by value and extended, so the named script parts stay unchanged and can
// be used several times.
Script operator+(Script a, const Script& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

TEST(ExtendedDataCommands, ARefusedEpsvOrEprtFallsBackToPasvOrPortForTheRestOfTheLogin) {
  // FEAT lists EPSV and EPRT here, so the client has reason to try them, and the refusal that
  // follows has to outweigh the list.
  const Script login = {Reply("220 ready"), Expect("USER anonymous"), Reply("331 e-mail please"),
                        ExpectPrefix("PASS "), Reply("230 in"), Expect("FEAT"),
                        Send("211-Features:\r\n EPSV\r\n EPRT\r\n211 End\r\n"), Expect("TYPE I"),
                        Reply("200 binary")};
  // The listening port must be open before the 227 reply can announce it through {pasv}.
  const Script passive = {Expect("PASV"), OpenPassive(), Reply("227 Entering Passive Mode ({pasv})"),
                          AcceptData()};
  // Closing the data connection is what marks the end of the file; the 226 then confirms it.
  const Script send = {Reply("150 here"), SendData("payload"), CloseData(), Reply("226 done")};
  const Script active = {ExpectPrefix("PORT 127,0,0,1,"), Reply("200 ok")};
  // In active mode the server opens the data connection, so it connects after the 150, where the
  // passive script accepts before RETR.
  const Script connect = {Reply("150 here"), ConnectData(), SendData("payload"), CloseData(), Reply("226 done")};
  struct Case {
    const char* name;
    bool passive;
    // Holds the extended command once and the old one twice. A second EPSV would meet
    // Expect("PASV") and be recorded as a failure.
    Script script;
  } cases[] = {
      // Refused once, the old command serves the rest of the login.
      {"passive", true,
       login + Script{Expect("EPSV"), Reply("500 EPSV not understood")} + passive + Script{Expect("RETR one")} +
           send + passive + Script{Expect("RETR two")} + send},
      {"active", false,
       login + Script{ExpectPrefix("EPRT |1|127.0.0.1|"), Reply("502 EPRT not implemented")} + active +
           Script{Expect("RETR one")} + connect + active + Script{Expect("RETR two")} + connect},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new server and session for each case keep one refusal from influencing the next case.
    ScriptedFtpServer server(c.script);
    TransferSession session;
    session.owner.site.askFeatures = true;
    session.owner.site.passiveMode = c.passive;
    ASSERT_TRUE(session.Login(server.Port())) << session.log.Text();
    int32_t cookie = 1;
    for (const char* name : {"one", "two"}) {
      // Built anew in each round because the request is moved into Retrieve.
      transfer::RetrieveRequest request;
      request.remoteNames.Append(name);
      request.cookie = cookie;
      ASSERT_NE(transfer::Retrieve(session.engine, std::move(request)), 0);
      ASSERT_TRUE(session.Succeeded(cookie)) << session.log.Text();
      EXPECT_EQ(ReadWhole(session.LocalPath(name)), "payload");
      ++cookie;
    }
    // The message is only evaluated when the check fails, so front() is not called on an empty
    // list.
    EXPECT_TRUE(server.Failures().empty()) << server.Failures().front();
  }
}

TEST(ResumedRetrieve, ARetrieveCutOffAt60PercentGoesOnWithRestAndOnlyTheRestIsSent) {
  // 1000007 bytes, the same number that the scripted 150 reply announces.
  const std::string content = transfer_tests::MixedBytes(1000 * 1000 + 7);
  // Whole-number arithmetic: 1000007 * 6 / 10 gives 600004.
  const size_t cut = content.size() * 6 / 10;
  // One session serves both servers, so the part left by the first retrieve is in the local folder
  // when the second begins.
  TransferSession session;
  session.owner.site.askFeatures = true;
  const std::string local = session.LocalPath("big.bin");
  {
    // This FEAT lists no EPSV, so the client goes straight to PASV. The script ends in a reset
    // instead of a close and a 226, so the cut cannot pass for the end of the file.
    ScriptedFtpServer cutter({Reply("220 ready"), Expect("USER anonymous"), Reply("331 e-mail please"),
                              ExpectPrefix("PASS "), Reply("230 in"), Expect("FEAT"),
                              Send("211-Features:\r\n REST STREAM\r\n SIZE\r\n211 End\r\n"), Expect("TYPE I"),
                              Reply("200 binary"), Expect("PASV"), OpenPassive(),
                              Reply("227 Entering Passive Mode ({pasv})"), AcceptData(), Expect("RETR big.bin"),
                              Reply("150 Opening BINARY mode data connection (1000007 bytes)"),
                              SendData(content.substr(0, cut)), Reset()});
    ASSERT_TRUE(session.Login(cutter.Port())) << session.log.Text();
    transfer::RetrieveRequest request;
    request.remoteNames.Append("big.bin");
    request.cookie = 1;
    ASSERT_NE(transfer::Retrieve(session.engine, std::move(request)), 0);
    // The retrieve cannot finish here, so the test waits for the lost connection and not for the
    // cookie's result.
    ASSERT_TRUE(testing_support::RunLoopUntil([&] { return session.owner.connectionsLost > 0; }))
        << session.log.Text();
    // The program resets the engine when the connection is lost.
    session.engine.Reset(true);
    EXPECT_TRUE(cutter.Failures().empty());
  }
  // The final name appears only once the file is whole; until then the bytes are in the hidden
  // ".part" file.
  EXPECT_FALSE(std::filesystem::exists(local));
  const std::string partial = session.LocalFolder() + "/.big.bin.part";
  // Comparing inside ASSERT_TRUE keeps a mismatch from printing hundreds of thousands of bytes.
  ASSERT_TRUE(ReadWhole(partial) == content.substr(0, cut)) << session.log.Text();

  PyftpdlibServer server;
  if (!server.Start()) GTEST_SKIP() << server.Error();
  WriteWhole(server.Root() + "/big.bin", content);
  // Access time and modification time. A fixed time in the past cannot be mistaken for the moment
  // of the download.
  const timeval stamp[2] = {{1700000000, 0}, {1700000000, 0}};
  ASSERT_EQ(::utimes((server.Root() + "/big.bin").c_str(), stamp), 0);
  // The log and the progress of the first attempt must go, or its reports from below the cut would
  // fail the checks further down.
  session.log.Clear();
  session.owner.progress.clear();
  ASSERT_TRUE(session.Login(server.Port())) << session.log.Text();
  transfer::RetrieveRequest request;
  request.remoteNames.Append("big.bin");
  request.cookie = 2;
  ASSERT_NE(transfer::Retrieve(session.engine, std::move(request)), 0);
  ASSERT_TRUE(session.Succeeded(2)) << session.log.Text();

  EXPECT_TRUE(ReadWhole(local) == content) << session.log.Text();
  EXPECT_FALSE(std::filesystem::exists(partial));
  // The progress counts the whole file: it starts at the part that was there and ends at
  // the server's size, never going back.
  const int64_t whole = static_cast<int64_t>(content.size());
  ASSERT_FALSE(session.owner.progress.empty());
  // Starts at 600004, so a report that counts only the newly sent bytes from zero fails at once.
  int64_t shown = static_cast<int64_t>(cut);
  for (const transfer_tests::ProgressReport& report : session.owner.progress) {
    // The expected size is that of the whole file, 1000007, and not the 400003 bytes still to
    // come.
    EXPECT_EQ(report.expectedSize, whole);
    EXPECT_GE(report.bytesSoFar, shown);
    shown = report.bytesSoFar;
  }
  EXPECT_EQ(shown, whole);
  EXPECT_EQ(session.engine.TransferTotal(), whole);
  const std::string log = session.log.Text();
  EXPECT_NE(log.find("REST " + std::to_string(cut)), std::string::npos) << log;
  // MDTM gave the file the server's time.
  struct stat info {};
  ASSERT_EQ(::stat(local.c_str(), &info), 0);
  EXPECT_EQ(info.st_mtime, 1700000000);
}

}  // namespace
