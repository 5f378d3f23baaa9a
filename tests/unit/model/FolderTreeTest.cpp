// Path lookups, path building and the bookkeeping of the folder tree.

#include "tests/unit/model/ModelDoubles.h"

#include <gtest/gtest.h>

using namespace model_test;

namespace {

// The texts from the top folder down to `id`.
std::vector<std::string> Chain(const CFolderTree& tree, NodeId id) {
  std::vector<std::string> texts;
  // The walk climbs from `id` to its parents and stops at the item without a parent, so the host
  // name never enters the chain. An id that has no item ends the loop at once and gives an empty
  // chain, which is how the not-found cases below are compared.
  for (const TreeItem* item = tree.Item(id); item && item->parent != kNoNode; item = tree.Item(item->parent)) {
    // The climb meets the deepest folder first, so each text goes to the front to leave the chain
    // in path order.
    texts.insert(texts.begin(), item->text);
  }
  return texts;
}

}  // namespace

TEST(FolderTreePaths, CreateFromAnEmptyTree) {
  struct Case {
    const char* id;
    char separator;
    const char* path;
    std::vector<std::string> chain;
    const char* fullPath;
  };
  // The first chain entry keeps its separator as part of the text: "C:\\temp" becomes "C:\\" and
  // "temp", and FullPath must not add a second backslash between them. Empty components vanish, so
  // "/pub//x/" becomes "/", "pub", "x" and reads back as "/pub/x".
  const Case cases[] = {
      {"01-unix", '/', "/pub/incoming", {"/", "pub", "incoming"}, "/pub/incoming"},
      {"02-unix root", '/', "/", {"/"}, "/"},
      {"03-nt drive", '\\', "C:\\temp", {"C:\\", "temp"}, "C:\\temp"},
      {"04-vms", '.', "ANONYMOUS.PUB", {"ANONYMOUS.", "PUB"}, "ANONYMOUS.PUB"},
      {"05-empty components", '/', "/pub//x/", {"/", "pub", "x"}, "/pub/x"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    CFolderTree tree(c.separator);
    tree.InsertRootItem("host");
    // Only the host exists at this point, so each folder of the path, the top one included, has to
    // be made by this call.
    const CFolderTree::Found found = tree.FindByPath(c.path, true);
    EXPECT_TRUE(found.created);
    EXPECT_EQ(Chain(tree, found.item), c.chain);
    // The fallback text turns a missing path into an ordinary mismatch with a readable message.
    EXPECT_EQ(tree.FullPath(found.item, 200).value_or("<none>"), c.fullPath);
    // The path that was built must lead back to the same item without creating anything, even
    // where it differs from the path first given.
    EXPECT_EQ(tree.FindByPath(c.fullPath, false).item, found.item);
    EXPECT_TRUE(tree.IsConsistent());
  }
}

TEST(FolderTreePaths, LookupsInAnExistingTree) {
  struct Case {
    const char* id;
    const char* path;
    bool create;
    std::vector<std::string> chain;  // empty: not found
    bool created;
  };
  // Creation works only under a top folder that the path itself names: "pub/incoming" is refused
  // although creating is allowed, while "/pub/new/deeper" adds two levels at once and reports
  // created.
  const Case cases[] = {
      {"01-found", "/pub/incoming", false, {"/", "pub", "incoming"}, false},
      {"02-top", "/", false, {"/"}, false},
      {"03-trailing separator in item", "/pub/docs", false, {"/", "pub", "docs/"}, false},
      {"04-case matters", "/Pub", false, {}, false},
      {"05-missing without create", "/pub/new", false, {}, false},
      {"06-missing with create", "/pub/new/deeper", true, {"/", "pub", "new", "deeper"}, true},
      {"07-not below the top", "pub/incoming", true, {}, false},
      {"08-trailing separator in path", "/pub/incoming/", false, {"/", "pub", "incoming"}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    CFolderTree tree('/');
    tree.InsertRootItem("host");
    tree.FindByPath("/pub/incoming", true);
    // This item's own text ends in the separator. The lookup of "/pub/docs" has to match it all
    // the same, and the chain then shows the stored text "docs/".
    tree.InsertOrMerge(tree.FindByPath("/pub", false).item, "docs/", nullptr);
    const CFolderTree::Found found = tree.FindByPath(c.path, c.create);
    EXPECT_EQ(Chain(tree, found.item), c.chain);
    EXPECT_EQ(found.created, c.created);
    EXPECT_TRUE(tree.IsConsistent());
  }
}

TEST(FolderTreePaths, FullPathFailsWhenItWouldNotFit) {
  CFolderTree tree('/');
  tree.InsertRootItem("host");
  // With the leading separator the path has 98 characters. A limit of 100 accepts it and 99 does
  // not, so the limit has to exceed the length by two here, not by one.
  const std::string name(97, 'a');
  const NodeId fits = tree.FindByPath("/" + name, true).item;  // 98 characters
  EXPECT_EQ(tree.FullPath(fits, 100).value_or("<none>"), "/" + name);
  EXPECT_FALSE(tree.FullPath(fits, 99));
  // The host stands above the paths: its path is an empty string, which is a success and differs
  // from the missing value of a path that does not fit.
  EXPECT_EQ(tree.FullPath(tree.Root(), 100).value_or("<none>"), "");
}

TEST(FolderTree, MergeKeepsChildrenFilesAndStateButTakesNewTexts) {
  CFolderTree tree('/');
  tree.InsertRootItem("host");
  const NodeId pub = tree.FindByPath("/pub", true).item;
  // This reference is read again after the merge, so the merge has to change the existing record
  // in place. Swapping in the new record object would leave the reference dangling.
  FolderNode& record = tree.RecordOf(pub);
  record.state = FolderState::Listed;
  record.files.push_back(FileNode{"a", "1KB", 5, "Jan 1", ""});
  tree.FindByPath("/pub/sub", true);

  auto update = std::make_unique<FolderNode>();
  update->sizeText = "4KB";
  update->size = 4096;
  update->info = "Feb 2";
  update->linkTarget = "elsewhere";
  // The update carries new texts, a size and a link target but no files. The checks split
  // accordingly: info, size and image follow the update, while id, state, file list and subfolder
  // stay as they were.
  const NodeId merged = tree.InsertOrMerge(tree.FindByPath("/", false).item, "pub", std::move(update));
  EXPECT_EQ(merged, pub);
  EXPECT_EQ(record.state, FolderState::Listed);
  EXPECT_EQ(record.files.size(), 1u);
  EXPECT_EQ(record.info, "Feb 2");
  EXPECT_EQ(record.size, 4096);
  // The image follows from the record: once the merge brings a link target, the item shows as a
  // link even though its state is still Listed.
  EXPECT_EQ(tree.Item(pub)->image, kImageLink);
  EXPECT_EQ(tree.Children(pub).size(), 1u);
}

TEST(FolderTree, DeletedItemsLeaveNothingBehindAndIdsAreNotReused) {
  CFolderTree tree('/');
  tree.InsertRootItem("host");
  const NodeId deep = tree.FindByPath("/a/b/c/d", true).item;
  const NodeId a = tree.FindByPath("/a", false).item;
  const NodeId sibling = tree.FindByPath("/z", true).item;
  // Deleting "/a" has to take "b", "c" and "d" with it, while "/z" beside it keeps its id.
  tree.DeleteSubtree(a, true);
  EXPECT_FALSE(tree.Contains(a));
  EXPECT_FALSE(tree.Contains(deep));
  EXPECT_TRUE(tree.Contains(sibling));
  EXPECT_EQ(tree.FindByPath("/a", false).item, kNoNode);
  EXPECT_TRUE(tree.IsConsistent());
  const NodeId again = tree.FindByPath("/a/b/c/d", true).item;
  // The same path gets a fresh id, so an id kept from before the deletion cannot come to mean the
  // new folder.
  EXPECT_NE(again, deep);
  EXPECT_TRUE(tree.IsConsistent());
}

TEST(FolderTree, ChildrenSortWithoutRegardToCase) {
  CFolderTree tree('/');
  tree.InsertRootItem("host");
  const NodeId top = tree.FindByPath("/", true).item;
  // "Alpha" and "ALPHA2" tell the two orders apart: comparing plain bytes would put "ALPHA2"
  // first, because 'L' is below 'l'. Without regard to case "Alpha" is a prefix and leads.
  for (const char* name : {"beta", "Alpha", "gamma", "ALPHA2"}) tree.InsertOrMerge(top, name, nullptr);
  tree.SortChildren(top);
  std::vector<std::string> names;
  for (NodeId child : tree.Children(top)) names.push_back(tree.Item(child)->text);
  EXPECT_EQ(names, (std::vector<std::string>{"Alpha", "ALPHA2", "beta", "gamma"}));
}
