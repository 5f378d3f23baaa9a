// The directory section of the site file: exact bytes, round trips, folders the format
// cannot hold, and damaged input.

#include "framework/archive/ArchiveCodec.h"
#include "tests/fixtures/GeneratedTrees.h"
#include "tests/unit/model/ModelDoubles.h"

#include <gtest/gtest.h>

using namespace model_test;

namespace {

// host "h" > "/" (listed, expanded, one file) > "d" (unlisted link)
CFolderTree SmallTree() {
  CFolderTree tree('/');
  tree.InsertRootItem("h");
  const NodeId top = tree.FindByPath("/", true).item;
  FolderNode& topRecord = tree.RecordOf(top);
  topRecord.state = FolderState::Listed;
  // 258 is 0x0102, so its two low bytes differ and the byte test can see their order.
  topRecord.files.push_back(FileNode{"f", "1KB", 258, "Jan", "raw line is not stored"});
  tree.SetExpanded(top, true);
  auto link = std::make_unique<FolderNode>();
  link->sizeText = "1KB";
  link->size = 7;
  link->linkTarget = "t";
  tree.InsertOrMerge(top, "d", std::move(link));
  return tree;
}

std::string Bytes(std::initializer_list<int> values) {
  std::string out;
  // The values come in as int so that bytes above 127 can be written plainly; the cast narrows
  // each one to a char.
  for (int v : values) out += static_cast<char>(v);
  return out;
}

std::string Saved(const CFolderTree& tree) {
  std::string out;
  SaveFolderTree(tree, out);
  return out;
}

}  // namespace

TEST(TreeArchive, SmallTreeByteForByte) {
  // A folder is stored as name, size text, 32-bit size, info and link target, then a 16-bit state,
  // 32 bits of flags, its counted subfolders and last its counted files. Subfolders come before
  // files, so the whole of "d" lies between the subfolder count and the file count of "/". Numbers
  // have the low byte first: the file size 258 appears as 2, 1, 0, 0. The host stores only its
  // name, its folders and its files.
  const std::string expected = Bytes({
      1, 'h',                         // host
      1, 0,                           // one top folder
      1, '/', 0, 0, 0, 0, 0, 0, 0,    // "/", no size text, size 0, no info, no link
      1, 0, 0x20, 0, 0, 0,            // Listed, expanded
      1, 0,                           // one subfolder
      1, 'd', 3, '1', 'K', 'B', 7, 0, 0, 0, 0, 1, 't',
      0, 0, 0, 0, 0, 0,               // Unlisted, not expanded
      0, 0,                           // no subfolders of d
      0, 0,                           // no files in d
      1, 0,                           // one file in "/"
      1, 'f', 3, '1', 'K', 'B', 2, 1, 0, 0, 3, 'J', 'a', 'n',
      0, 0,                           // the host has no files
  });
  EXPECT_EQ(Saved(SmallTree()), expected);
}

TEST(TreeArchive, LengthPrefixesByTextLength) {
  struct Case {
    std::size_t length;
    std::string prefix;
  };
  // A length up to 254 takes one byte. The byte 255 announces a 16-bit length, and 0xFFFF in that
  // place announces a 32-bit one. So 65534 still fits the middle form, while 65535 would read as
  // the marker and has to move to the longest form, seven bytes in total.
  const Case cases[] = {
      {254, Bytes({254})},
      {255, Bytes({255, 255, 0})},
      {65534, Bytes({255, 0xFE, 0xFF})},
      {65535, Bytes({255, 0xFF, 0xFF, 0xFF, 0xFF, 0, 0})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.length);
    CFolderTree tree('/');
    tree.InsertRootItem("h");
    const NodeId top = tree.FindByPath("/", true).item;
    tree.RecordOf(top).info = std::string(c.length, 'i');
    const std::string saved = Saved(tree);
    // host(2) count(2) "/"(2) size text(1) size(4), then the information text.
    EXPECT_EQ(saved.substr(11, c.prefix.size()), c.prefix);
    std::size_t offset = 0;
    CFolderTree loaded('/');
    ASSERT_TRUE(LoadFolderTree(saved, offset, loaded).ok);
    EXPECT_EQ(loaded.RecordIfAny(loaded.FindByPath("/", false).item)->info.size(), c.length);
    // The end offset proves that the reader took exactly the prefix and text that were written; a
    // misread length would shift the fields after it.
    EXPECT_EQ(offset, saved.size());
  }
}

TEST(TreeArchive, CachedTreeSavedAndLoadedIsEqual) {
  ModelRig rig;
  rig.Connect();
  rig.timer.Fire();
  rig.List("/",
           "drwxr-xr-x   2 user     group        4096 Jan 12 10:30 pub\r\n"
           "lrwxrwxrwx   1 user     group           7 Jan 12 10:30 bin -> usr/bin\r\n"
           "-rw-r--r--   1 user     group        1025 Jan 12 10:30 a file.txt\r\n");
  // "/pub" gets a listing and "/bin" does not, so one saved tree holds both a folder that reloads
  // as Cached and one that stays Unlisted.
  rig.List("/pub", "-rw-r--r--   1 user     group          10 Mar  4  2019 inner\r\n");
  std::string first;
  rig.model.SaveTree(first);

  ModelRig reopened;
  std::size_t offset = 0;
  ASSERT_TRUE(reopened.model.LoadTree(first, offset).ok);
  EXPECT_EQ(offset, first.size());
  const CFolderTree& tree = reopened.model.Tree();
  EXPECT_EQ(tree.RecordIfAny(reopened.Find("/pub"))->state, FolderState::Cached);
  EXPECT_EQ(tree.Item(reopened.Find("/pub"))->image, kImageCached);
  EXPECT_EQ(tree.RecordIfAny(reopened.Find("/bin"))->state, FolderState::Unlisted);
  EXPECT_EQ(tree.Item(reopened.Find("/bin"))->image, kImageLink);
  EXPECT_TRUE(tree.Item(tree.Root())->expanded);
  EXPECT_EQ(tree.RecordIfAny(reopened.Find("/pub"))->files.at(0).info, "Mar  4  2019");
  reopened.Consistent();
  // Listed folders come back Cached; apart from that the section is the same, and a cached
  // tree goes round unchanged.
  std::string second;
  reopened.model.SaveTree(second);
  // The state is a 16-bit field whatever its value, so turning Listed into Cached changes bytes
  // but not the length.
  ASSERT_EQ(second.size(), first.size());
  ModelRig third;
  // The assignment inside the call yields `offset` itself, so it is reset and still passed as the
  // variable that the load moves forward.
  ASSERT_TRUE(third.model.LoadTree(second, offset = 0).ok);
  std::string again;
  third.model.SaveTree(again);
  EXPECT_EQ(again, second);
  // `tree` refers to the live tree of `reopened`, so this comparison has to come before the
  // reconnect below clears it.
  EXPECT_EQ(Picture(third.model.Tree()), Picture(tree));

  // With automatic refresh off the cached folder is changed to, not listed.
  reopened.Connect();
  EXPECT_EQ(reopened.model.Tree().Size(), 1u + 1u);  // connecting starts afresh
  // Connecting has just emptied the tree, so the section is loaded again. ConnectionChanged alone
  // then reports the login, because the full Connect helper would clear the tree once more.
  ASSERT_TRUE(reopened.model.LoadTree(first, offset = 0).ok);
  reopened.model.ConnectionChanged(true, "ftp.example.org");
  // Requests left from connecting are dropped so that the count below covers the selection alone.
  reopened.engine.requests.clear();
  reopened.model.SelectionChanged(reopened.Find("/pub"), false);
  // The selection acts after a delay, so the hand-driven timer has to fire before the request can
  // be checked. The rows then come from the cached files, as no listing is delivered here.
  reopened.timer.Fire();
  ASSERT_EQ(reopened.engine.requests.size(), 1u);
  EXPECT_EQ(reopened.engine.requests[0].kind, EngineRequest::Change);
  EXPECT_EQ(RowNames(reopened.model.Files()), (std::vector<std::string>{"inner"}));
}

TEST(TreeArchive, FolderBeyondTheFormatIsSavedUncached) {
  struct Case {
    const char* id;
    std::size_t files;
    std::int64_t size;
  };
  // Each case goes just past one field: 65536 files against a 16-bit count that ends at 65535, and
  // a size of 5368709120 against a 32-bit field that ends at 4294967295. The shift is done on a
  // 64-bit value because 5 << 30 does not fit a 32-bit int.
  const Case cases[] = {
      {"01-more files than 16 bits count", 65536, 1},
      {"02-size beyond 32 bits", 1, std::int64_t{5} << 30},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    CFolderTree tree('/');
    tree.InsertRootItem("h");
    const NodeId big = tree.FindByPath("/big", true).item;
    // The subfolder shows what saving uncached costs: the folder's name survives, but its files
    // and everything below it are left out.
    tree.FindByPath("/big/sub", true);
    FolderNode& record = tree.RecordOf(big);
    record.state = FolderState::Listed;
    record.files.assign(c.files, FileNode{"f", "1KB", c.size, "", ""});
    // The parent is marked as listed to show that only the oversized folder loses its contents;
    // "/" itself still comes back Cached.
    tree.RecordOf(tree.FindByPath("/", false).item).state = FolderState::Listed;

    const std::string saved = Saved(tree);
    CFolderTree loaded('/');
    std::size_t offset = 0;
    ASSERT_TRUE(LoadFolderTree(saved, offset, loaded).ok);
    EXPECT_EQ(offset, saved.size());
    const NodeId loadedBig = loaded.FindByPath("/big", false).item;
    ASSERT_NE(loadedBig, kNoNode);
    EXPECT_EQ(loaded.RecordIfAny(loadedBig)->state, FolderState::Unlisted);
    EXPECT_TRUE(loaded.RecordIfAny(loadedBig)->files.empty());
    EXPECT_TRUE(loaded.Children(loadedBig).empty());
    EXPECT_EQ(loaded.RecordIfAny(loaded.FindByPath("/", false).item)->state, FolderState::Cached);
  }
}

TEST(TreeArchive, LongFolderNamesAreStoredCut) {
  CFolderTree tree('/');
  tree.InsertRootItem(std::string(120, 'h'));
  tree.FindByPath("/" + std::string(150, 'n'), true);
  CFolderTree loaded('/');
  std::size_t offset = 0;
  ASSERT_TRUE(LoadFolderTree(Saved(tree), offset, loaded).ok);
  // The host name is cut like a folder name: 120 bytes go in and 99 come back.
  EXPECT_EQ(loaded.Item(loaded.Root())->text, std::string(99, 'h'));
  EXPECT_NE(loaded.FindByPath("/" + std::string(99, 'n'), false).item, kNoNode);
}

// Another writer may store longer names: two that share their first 99 bytes are one folder
// once cut, so they merge as they load, and the tree saves back to what it loaded.
TEST(TreeArchive, LongerStoredNamesAreCutAsTheyLoad) {
  // The section is written field by field because SaveFolderTree cuts names itself and could not
  // produce the long ones needed here.
  std::string section;
  CArchiveWriter writer(section);
  writer.Text("h");
  writer.U16(1);
  writer.Text("/");
  writer.Text("");
  writer.U32(0);
  writer.Text("");
  writer.Text("");
  writer.U16(1);
  writer.U32(0);
  writer.U16(2);
  // The names have 121 bytes and differ only in the last, so both become the same 99 bytes. The
  // stored count of two therefore ends as a single child.
  for (char last : {'a', 'b'}) {
    writer.Text(std::string(120, 'n') + last);
    writer.Text("");
    writer.U32(0);
    writer.Text("");
    writer.Text("");
    writer.U16(0);
    writer.U32(0);
    writer.U16(0);
    writer.U16(0);  // its files
  }
  writer.U16(0);  // the files of "/"
  writer.U16(0);  // the files of the host
  CFolderTree loaded('/');
  std::size_t offset = 0;
  ASSERT_TRUE(LoadFolderTree(section, offset, loaded).ok);
  EXPECT_EQ(offset, section.size());
  const NodeId top = loaded.FindByPath("/", false).item;
  ASSERT_NE(top, kNoNode);
  ASSERT_EQ(loaded.Children(top).size(), 1u);
  EXPECT_EQ(loaded.Item(loaded.Children(top)[0])->text, std::string(99, 'n'));
  CFolderTree again('/');
  std::size_t againOffset = 0;
  ASSERT_TRUE(LoadFolderTree(Saved(loaded), againOffset, again).ok);
  // Saving, loading and saving again must give the same bytes, which shows that the merged tree is
  // already in its final form.
  EXPECT_EQ(Saved(again), Saved(loaded));
}

TEST(TreeArchive, EveryCutOfAValidSectionIsRefusedCleanly) {
  const std::string saved = Saved(SmallTree());
  // The lengths run from nothing up to one byte short of the whole. The section ends with the
  // host's 16-bit file count, so even the longest cut breaks a field.
  for (std::size_t length = 0; length < saved.size(); ++length) {
    SCOPED_TRACE(length);
    CFolderTree tree('/');
    std::size_t offset = 0;
    const TreeLoadResult result = LoadFolderTree(std::string_view(saved).substr(0, length), offset, tree);
    EXPECT_FALSE(result.ok);
    EXPECT_FALSE(result.error.empty());
    // A refused load leaves the tree empty and the offset where it was, even when the cut comes
    // after folders that could be read.
    EXPECT_EQ(tree.Size(), 0u);
    EXPECT_EQ(offset, 0u);
  }
}

TEST(TreeArchive, DamagedCountsAndLengthsAreRefused) {
  struct Case {
    const char* id;
    std::string data;
  };
  // In the first case the longest prefix form claims 2147483647 bytes while one follows. The next
  // two claim 65535 folders or files with almost nothing left to read. In the last, the zero byte
  // is an empty host name, followed by no folders and one file that has no host to belong to.
  const Case cases[] = {
      {"01-text longer than the data", Bytes({255, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F, 'x'})},
      {"02-folder count beyond the data", Bytes({1, 'h', 0xFF, 0xFF, 0, 0})},
      {"03-file count beyond the data", Bytes({1, 'h', 1, 0, 1, '/', 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0,
                                               0xFF, 0xFF})},
      {"04-files without a host", Bytes({0, 0, 0, 1, 0})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    CFolderTree tree('/');
    std::size_t offset = 0;
    EXPECT_FALSE(LoadFolderTree(c.data, offset, tree).ok);
    EXPECT_EQ(tree.Size(), 0u);
  }
}

TEST(TreeArchive, EmptyTreeRoundTrip) {
  CFolderTree tree('/');
  const std::string saved = Saved(tree);
  // The five bytes are an empty host name and two 16-bit counts of zero. Loading them must give a
  // tree without items, not a host with an empty name.
  EXPECT_EQ(saved, Bytes({0, 0, 0, 0, 0}));
  std::size_t offset = 0;
  ASSERT_TRUE(LoadFolderTree(saved, offset, tree).ok);
  EXPECT_EQ(offset, saved.size());
  EXPECT_EQ(tree.Size(), 0u);
}

TEST(TreeArchive, FoldersNestedBeyondTheDepthLimitAreRefusedWithAMessage) {
  struct Case {
    std::size_t levels;
    bool loads;
  };
  // The first two cases sit on either side of the limit, and the third is far past it, so the
  // refusal has to hold for extreme nesting too.
  for (const Case c : {Case{CFolderTree::kMaxDepth, true}, Case{CFolderTree::kMaxDepth + 1, false},
                       Case{30000, false}}) {
    SCOPED_TRACE(c.levels);
    const std::string section = test_trees::NestedSection(c.levels);
    CFolderTree tree('/');
    std::size_t offset = 0;
    const TreeLoadResult result = LoadFolderTree(section, offset, tree);
    EXPECT_EQ(result.ok, c.loads) << result.error;
    if (c.loads) {
      // The extra item is the host, which does not count as a folder level.
      EXPECT_EQ(tree.Size(), c.levels + 1);
      EXPECT_EQ(Saved(tree), section) << "the deepest tree saves back to what it read";
    } else {
      EXPECT_NE(result.error.find("nested deeper than 256 levels"), std::string::npos) << result.error;
      EXPECT_EQ(tree.Size(), 0u);
    }
  }
}

TEST(TreeArchive, TheLiveTreeGoesNoDeeperThanTheLimit) {
  CFolderTree tree('/');
  tree.InsertRootItem("h");
  std::string path;
  // The loop starts at one because the leading separator already yields the top folder. With the
  // limit of 256 named in the load error, 255 times "/d" makes "/" plus 255 folders, and the
  // deepest has depth 256.
  for (std::uint32_t level = 1; level < CFolderTree::kMaxDepth; ++level) path += "/d";
  const NodeId deepest = tree.FindByPath(path, true).item;
  ASSERT_NE(deepest, kNoNode);
  EXPECT_EQ(tree.Item(deepest)->depth, CFolderTree::kMaxDepth);
  // Both ways of adding a folder must respect the limit: creating by path and inserting under a
  // known parent each return kNoNode.
  EXPECT_EQ(tree.FindByPath(path + "/e", true).item, kNoNode);
  EXPECT_EQ(tree.InsertOrMerge(deepest, "e", nullptr), kNoNode);
  EXPECT_TRUE(tree.IsConsistent());
}

TEST(TreeArchive, AWideTreeStaysCompactUntilAFolderIsShown) {
  constexpr std::size_t kFolders = 20;
  // 65535 is the largest number of files a 16-bit count can hold, so the twenty folders carry
  // 1310700 files between them.
  constexpr std::size_t kFiles = 65535;
  const std::string section = test_trees::WideSection(kFolders, kFiles);
  ModelRig rig;
  std::size_t offset = 0;
  ASSERT_TRUE(rig.model.LoadTree(section, offset).ok);
  const CFolderTree& tree = rig.model.Tree();
  const std::vector<NodeId>& folders = tree.Children(rig.Find("/"));
  ASSERT_EQ(folders.size(), kFolders);
  for (NodeId folder : folders) {
    EXPECT_TRUE(tree.RecordIfAny(folder)->files.IsCompact());
    EXPECT_EQ(tree.RecordIfAny(folder)->files.size(), kFiles);
  }

  // Showing one folder unpacks that folder's files only. Loading left each folder in the compact
  // form, and the check on the neighbour shows that it stays that way.
  rig.model.ShowFolder(folders[3], false);
  EXPECT_EQ(rig.model.Files().Rows().size(), kFiles);
  EXPECT_FALSE(tree.RecordIfAny(folders[3])->files.IsCompact()) << "the shown folder has its records";
  EXPECT_EQ(tree.RecordIfAny(folders[3])->files[7].name, "7");
  EXPECT_EQ(tree.RecordIfAny(folders[3])->files[7].size, 7);
  EXPECT_TRUE(tree.RecordIfAny(folders[4])->files.IsCompact()) << "the others stay as they were stored";
  rig.Consistent();

  std::string saved;
  rig.model.SaveTree(saved);
  // One folder is now unpacked and the others are compact, yet the output equals the input byte
  // for byte, so both forms must be written alike.
  EXPECT_EQ(saved, section);
}
