#pragma once
// The tree of remote folders: a root item for the host, the top folder below it and one
// item per remote folder, each carrying the FolderNode its parent's listing gave it.
// Items are named by ids that are never reused, so a reference to a deleted item can be
// recognised instead of reaching freed memory.

#include "ftp/engine/listing/FolderRecords.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

using NodeId = std::uint64_t;
inline constexpr NodeId kNoNode = 0;

// Image indexes shared by the tree and the folder rows of the file list.
enum TreeImage : int {
  kImageListed = 0,
  kImageLink = 1,
  kImageUnlisted = 2,
  kImageCached = 3,
  kImageInaccessible = 4,
  kImageInaccessibleSelected = 5,
  kImageHost = 6,
  kImageOpenFolder = 7,
};

struct TreeItem {
  NodeId id = kNoNode;
  NodeId parent = kNoNode;  // kNoNode for the root level
  std::uint32_t depth = 0;  // 0 for the root level, 1 for the top folder
  std::string text;
  int image = kImageUnlisted;
  int selectedImage = kImageOpenFolder;
  bool expanded = false;
  std::unique_ptr<FolderNode> record;  // none for the root, and for folders never described
  std::vector<NodeId> children;        // in tree order
};

class CFolderTree {
 public:
  // Longest text of the top folder that path lookups compare.
  static constexpr std::size_t kMaxTopText = 99;
  // The deepest an item may lie below the host item. No real site nests folders this far
  // (the paths would pass any server's limit), and a hostile site file or server cannot
  // make the views, which follow the tree level by level, go deeper.
  static constexpr std::uint32_t kMaxDepth = 256;

  explicit CFolderTree(char separator = '/') : separator_(separator) {}

  char Separator() const { return separator_; }
  void SetSeparator(char separator) { separator_ = separator; }

  std::size_t Size() const { return items_.size(); }
  bool Contains(NodeId id) const { return items_.count(id) != 0; }
  const TreeItem* Item(NodeId id) const;
  TreeItem* Item(NodeId id);
  const std::vector<NodeId>& RootItems() const { return rootItems_; }
  NodeId Root() const { return rootItems_.empty() ? kNoNode : rootItems_.front(); }
  bool IsRootLevel(NodeId id) const;
  const std::vector<NodeId>& Children(NodeId id) const;
  // The child whose text is exactly `text`; kNoNode when there is none.
  NodeId FindChild(NodeId parent, std::string_view text) const;

  struct Found {
    NodeId item = kNoNode;
    bool created = false;
  };
  // Nothing is found when the path leads deeper than kMaxDepth.
  Found FindByPath(std::string_view path, bool create);
  // The item's path from the top folder down; none when it would not fit a buffer of
  // `bufferLength` characters.
  std::optional<std::string> FullPath(NodeId id, std::size_t bufferLength) const;

  // Inserts a child, or merges `record` into the existing child of that name: the existing
  // record takes over size, information, link target and raw line and keeps its files and
  // state. Returns the item; kNoNode when a new item would lie deeper than kMaxDepth.
  NodeId InsertOrMerge(NodeId parent, std::string_view text, std::unique_ptr<FolderNode> record);
  NodeId InsertRootItem(std::string_view text);
  // The item's record, made empty (Unlisted) when it has none.
  FolderNode& RecordOf(NodeId id);
  FolderNode* RecordIfAny(NodeId id);
  const FolderNode* RecordIfAny(NodeId id) const;

  // Frees the item's descendants, and the item too when asked.
  void DeleteSubtree(NodeId id, bool deleteItem);
  void Clear();
  void Rename(NodeId id, std::string text);
  void SetImages(NodeId id, int image, int selectedImage);
  // Image from the record: link 1, Listed 0, Cached 3, anything else 2.
  void DeriveImage(NodeId id);
  void SetExpanded(NodeId id, bool expanded);
  // Children in case-insensitive order of their texts.
  void SortChildren(NodeId id);

  // Checks the links between items; on failure says what is wrong in `why`.
  bool IsConsistent(std::string* why = nullptr) const;

 private:
  NodeId NewItem(NodeId parent, std::string_view text);
  NodeId MatchComponent(NodeId parent, std::string_view component) const;
  NodeId CreateBelow(NodeId item, std::string_view path, bool appendSeparatorToFirst);
  void IndexChild(TreeItem& parent, const TreeItem& child);
  void UnindexChild(TreeItem& parent, const TreeItem& child);

  char separator_;
  NodeId nextId_ = 1;
  std::unordered_map<NodeId, std::unique_ptr<TreeItem>> items_;
  std::vector<NodeId> rootItems_;
  // Looks texts up without copying them into a string first.
  struct TextHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view text) const { return std::hash<std::string_view>{}(text); }
  };
  using ChildIndex = std::unordered_map<std::string, NodeId, TextHash, std::equal_to<>>;
  // Per parent (kNoNode for the root level): child text -> child, for listings of folders
  // with many subfolders.
  std::unordered_map<NodeId, ChildIndex> childIndex_;
};
