/*
 * Stores a site's folder items by id and finds them by parent and text or by server path. items_
 * owns the items, the child lists (rootItems_ for the top level) hold the order of siblings, and
 * childIndex_ maps each parent's child texts to ids, so insertion, renaming and deletion must
 * change these together. FindByPath walks a path down that index and, when asked, lets CreateBelow
 * add the missing folders through InsertOrMerge. FullPath goes the other way, from an item up
 * through its parents. Both leave the host item out of the path.
 */
#include "ftp/app/model/FolderTree.h"

#include "framework/text/AsciiCase.h"

#include <algorithm>
#include <unordered_set>

namespace {

// Lets Children return a reference even for an id that doesn't exist.
const std::vector<NodeId> kNoChildren;

// Folds ASCII letters only and compares bytes as unsigned, so bytes from 0x80 up sort after ASCII.
// When one text begins the other, the shorter comes first: "pub" before "Public".
int CompareNoCase(std::string_view a, std::string_view b) {
  const std::size_t n = std::min(a.size(), b.size());
  for (std::size_t i = 0; i < n; ++i) {
    const auto x = static_cast<unsigned char>(AsciiLower(a[i]));
    const auto y = static_cast<unsigned char>(AsciiLower(b[i]));
    if (x != y) return x < y ? -1 : 1;
  }
  if (a.size() != b.size()) return a.size() < b.size() ? -1 : 1;
  return 0;
}

}  // namespace

// Null for an unknown id. The items are held by pointer, so an address stays good while others are
// added and ends when its own item is deleted.
const TreeItem* CFolderTree::Item(NodeId id) const {
  const auto it = items_.find(id);
  return it == items_.end() ? nullptr : it->second.get();
}

TreeItem* CFolderTree::Item(NodeId id) {
  const auto it = items_.find(id);
  return it == items_.end() ? nullptr : it->second.get();
}

bool CFolderTree::IsRootLevel(NodeId id) const {
  const TreeItem* item = Item(id);
  return item && item->parent == kNoNode;
}

// kNoNode gives the root items. The result refers to the live list, so it must not be kept across
// an insertion or deletion.
const std::vector<NodeId>& CFolderTree::Children(NodeId id) const {
  if (id == kNoNode) return rootItems_;
  const TreeItem* item = Item(id);
  return item ? item->children : kNoChildren;
}

NodeId CFolderTree::FindChild(NodeId parent, std::string_view text) const {
  const auto index = childIndex_.find(parent);
  if (index == childIndex_.end()) return kNoNode;
  const auto it = index->second.find(text);
  return it == index->second.end() ? kNoNode : it->second;
}

// emplace leaves an existing entry alone, so among siblings with the same text the one indexed
// first is the one FindChild returns.
void CFolderTree::IndexChild(TreeItem& parent, const TreeItem& child) {
  childIndex_[parent.id].emplace(child.text, child.id);
}

// Must run while `child` still has the text it was indexed under. If the entry belongs to a
// sibling with the same text, it is left as it is.
void CFolderTree::UnindexChild(TreeItem& parent, const TreeItem& child) {
  const auto index = childIndex_.find(parent.id);
  if (index == childIndex_.end()) return;
  const auto it = index->second.find(child.text);
  if (it == index->second.end() || it->second != child.id) return;
  index->second.erase(it);
  // Another child may carry the same text after a rename; it takes over the entry.
  for (NodeId sibling : parent.children) {
    // Rename calls this with the child still in the list, so the child itself has to be skipped or
    // it would get its old entry back.
    const TreeItem* other = Item(sibling);
    if (other && sibling != child.id && other->text == child.text) {
      index->second.emplace(other->text, sibling);
      break;
    }
  }
}

// Expects an existing parent or kNoNode, and looks for neither duplicates nor the depth limit;
// InsertOrMerge does both before calling.
NodeId CFolderTree::NewItem(NodeId parent, std::string_view text) {
  auto item = std::make_unique<TreeItem>();
  // Ids count upwards and Clear doesn't set them back, so an id kept from a deleted item doesn't
  // turn into the name of a newer one.
  item->id = nextId_++;
  item->parent = parent;
  if (parent != kNoNode) item->depth = Item(parent)->depth + 1;
  item->text = text;
  const NodeId id = item->id;
  TreeItem* raw = item.get();
  items_.emplace(id, std::move(item));
  if (parent == kNoNode) {
    rootItems_.push_back(id);
    childIndex_[kNoNode].emplace(raw->text, id);
  } else {
    TreeItem& owner = *Item(parent);
    owner.children.push_back(id);
    IndexChild(owner, *raw);
  }
  return id;
}

// Adds a host item without looking for one of the same text; ConnectionChanged looks first.
NodeId CFolderTree::InsertRootItem(std::string_view text) {
  const NodeId id = NewItem(kNoNode, text);
  SetImages(id, kImageHost, kImageHost);
  return id;
}

// Returns the child of that text, new or already there, or kNoNode when the parent is missing or
// too deep. A null record leaves an existing item unchanged.
NodeId CFolderTree::InsertOrMerge(NodeId parent, std::string_view text, std::unique_ptr<FolderNode> record) {
  if (parent != kNoNode && !Contains(parent)) return kNoNode;
  const NodeId existing = FindChild(parent, text);
  if (existing != kNoNode) {
    if (record) {
      TreeItem& item = *Item(existing);
      if (!item.record) {
        item.record = std::move(record);
      } else {
        // Only what the parent's listing says about the folder is replaced. Its state and files
        // stay, so listing the parent again doesn't make a known subfolder unlisted.
        item.record->sizeText = std::move(record->sizeText);
        item.record->size = record->size;
        item.record->info = std::move(record->info);
        item.record->linkTarget = std::move(record->linkTarget);
        item.record->rawLine = std::move(record->rawLine);
      }
      DeriveImage(existing);
    }
    return existing;
  }
  // Checked only for new items, so merging into an existing one still works at the limit.
  if (parent != kNoNode && Item(parent)->depth >= kMaxDepth) return kNoNode;
  const NodeId id = NewItem(parent, text);
  Item(id)->record = std::move(record);
  DeriveImage(id);
  return id;
}

// The item must exist. A missing record is created, so callers that only want to look use
// RecordIfAny.
FolderNode& CFolderTree::RecordOf(NodeId id) {
  TreeItem& item = *Item(id);
  if (!item.record) item.record = std::make_unique<FolderNode>();
  return *item.record;
}

FolderNode* CFolderTree::RecordIfAny(NodeId id) {
  TreeItem* item = Item(id);
  return item ? item->record.get() : nullptr;
}

const FolderNode* CFolderTree::RecordIfAny(NodeId id) const {
  const TreeItem* item = Item(id);
  return item ? item->record.get() : nullptr;
}

NodeId CFolderTree::MatchComponent(NodeId parent, std::string_view component) const {
  const NodeId exact = FindChild(parent, component);
  if (exact != kNoNode) return exact;
  // A child written with a trailing separator ("C:\") matches the bare component.
  std::string withSeparator(component);
  withSeparator += separator_;
  const NodeId trailing = FindChild(parent, withSeparator);
  // An empty component would give the separator alone, which is not taken as a match.
  if (trailing != kNoNode && withSeparator.size() > 1) return trailing;
  return kNoNode;
}

// Splits `path` at the separators and goes down from `item`, adding what is missing. Empty
// components are skipped, so doubled or trailing separators add nothing, and an empty path returns
// `item` itself. If the depth limit stops it, the folders already added stay.
NodeId CFolderTree::CreateBelow(NodeId item, std::string_view path, bool appendSeparatorToFirst) {
  NodeId current = item;
  bool first = true;
  std::size_t pos = 0;
  while (pos <= path.size()) {
    std::size_t cut = path.find(separator_, pos);
    if (cut == std::string_view::npos) cut = path.size();
    const std::string_view component = path.substr(pos, cut - pos);
    pos = cut + 1;
    if (component.empty()) continue;
    std::string text(component);
    if (first && appendSeparatorToFirst) text += separator_;
    first = false;
    // Looked up first because InsertOrMerge would overwrite the size, info and line of an existing
    // folder with those of the empty record.
    NodeId next = FindChild(current, text);
    if (next == kNoNode) next = InsertOrMerge(current, text, std::make_unique<FolderNode>());
    if (next == kNoNode) return kNoNode;
    current = next;
  }
  return current;
}

// The result is empty when nothing matches and nothing may be created. `created` tells
// FolderChanged that the folder was not known before.
CFolderTree::Found CFolderTree::FindByPath(std::string_view path, bool create) {
  const NodeId root = Root();
  if (root == kNoNode) return {};
  // With more than the host item present, the path must begin with the first top folder's text,
  // even when creating: with "C:\" on top, "D:\x" finds nothing.
  if (items_.size() > 1) {
    const std::vector<NodeId>& top = Children(root);
    if (top.empty()) return {};
    const NodeId topId = top.front();
    const std::string_view topText = std::string_view(Item(topId)->text).substr(0, kMaxTopText);
    // The top item carries a separator the server leaves off when it names that folder
    // alone (VMS "ANONYMOUS" for the item "ANONYMOUS."), as other items may too.
    if (topText.size() > 1 && topText.back() == separator_ && path == topText.substr(0, topText.size() - 1)) {
      return {topId, false};
    }
    if (path.size() < topText.size() || path.substr(0, topText.size()) != topText) return {};
    std::string_view rest = path.substr(topText.size());
    // For a top folder without a separator at its end: "home" on top and the path "home/pub" leave
    // "/pub", which becomes "pub".
    if (rest.size() > 1 && rest[0] == separator_) rest.remove_prefix(1);
    NodeId current = topId;
    while (!rest.empty()) {
      // The search starts at 1, so a component has at least one character and each pass shortens
      // `rest`.
      const std::size_t cut = rest.find(separator_, 1);
      const std::string_view component = rest.substr(0, cut);
      const NodeId child = MatchComponent(current, component);
      if (child == kNoNode) {
        if (!create) return {};
        // CreateBelow gets all of `rest`, so the deeper folders are added in the same call.
        const NodeId made = CreateBelow(current, rest, false);
        return {made, made != kNoNode};
      }
      current = child;
      rest = cut == std::string_view::npos ? std::string_view() : rest.substr(cut + 1);
    }
    return {current, false};
  }
  if (!create) return {};
  // "/" alone becomes the top folder too.
  if (!path.empty() && path[0] == separator_) {
    // "/pub/linux" becomes "/" with "pub" and "linux" below it. For "/" alone CreateBelow gets an
    // empty path and returns the top folder.
    const NodeId top = InsertOrMerge(root, std::string(1, separator_), std::make_unique<FolderNode>());
    const NodeId made = CreateBelow(top, path.substr(1), false);
    return {made, made != kNoNode};
  }
  // The first component keeps its separator: "C:\Temp" becomes "C:\" with "Temp" below it.
  // FullPath relies on such texts to avoid doubling the separator.
  const NodeId made = CreateBelow(root, path, true);
  // Getting the host item back means the path had no components, and the host item is no folder.
  if (made == root || made == kNoNode) return {};
  return {made, true};
}

// The parents are collected upwards and joined in reverse. A host item or an unknown id gives an
// empty path, not none.
std::optional<std::string> CFolderTree::FullPath(NodeId id, std::size_t bufferLength) const {
  std::vector<const TreeItem*> chain;
  for (const TreeItem* item = Item(id); item && item->parent != kNoNode; item = Item(item->parent)) {
    chain.push_back(item);
  }
  std::string path;
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
    const bool join = !path.empty() && path.back() != separator_;
    // Counts the separator and one further character for a terminator. With a limit of 200 the
    // longest path returned has 198 characters, since 199 + 1 reaches 200.
    if (path.size() + (join ? 1 : 0) + (*it)->text.size() + 1 >= bufferLength) return std::nullopt;
    if (join) path += separator_;
    path += (*it)->text;
  }
  return path;
}

// Removes everything below the item, and the item too if `deleteItem` is set; otherwise it stays
// with its record, files included. A list of pending ids takes the place of recursion.
void CFolderTree::DeleteSubtree(NodeId id, bool deleteItem) {
  TreeItem* item = Item(id);
  if (!item) return;
  std::vector<NodeId> pending(item->children.begin(), item->children.end());
  item->children.clear();
  childIndex_.erase(id);
  while (!pending.empty()) {
    const NodeId next = pending.back();
    pending.pop_back();
    const auto found = items_.find(next);
    if (found == items_.end()) continue;
    pending.insert(pending.end(), found->second->children.begin(), found->second->children.end());
    // Each deleted item's index goes with it; IsConsistent rejects an index whose parent is gone.
    childIndex_.erase(next);
    items_.erase(found);
  }
  if (!deleteItem) return;
  if (item->parent == kNoNode) {
    rootItems_.erase(std::remove(rootItems_.begin(), rootItems_.end(), id), rootItems_.end());
    auto& rootIndex = childIndex_[kNoNode];
    const auto it = rootIndex.find(item->text);
    // The entry is erased only if it is this item's, since another root item may have the same
    // text.
    if (it != rootIndex.end() && it->second == id) rootIndex.erase(it);
  } else if (TreeItem* parent = Item(item->parent)) {
    parent->children.erase(std::remove(parent->children.begin(), parent->children.end(), id), parent->children.end());
    UnindexChild(*parent, *item);
  }
  // Comes last, because `item` and its text and parent are still read above.
  items_.erase(id);
}

void CFolderTree::Clear() {
  items_.clear();
  rootItems_.clear();
  childIndex_.clear();
}

// Doesn't look for a sibling that already has the new text; in that case both keep it and the
// index goes on naming the sibling.
void CFolderTree::Rename(NodeId id, std::string text) {
  TreeItem* item = Item(id);
  if (!item || item->text == text) return;
  if (item->parent == kNoNode) {
    auto& rootIndex = childIndex_[kNoNode];
    const auto it = rootIndex.find(item->text);
    if (it != rootIndex.end() && it->second == id) rootIndex.erase(it);
    item->text = std::move(text);
    rootIndex.emplace(item->text, id);
    return;
  }
  TreeItem& parent = *Item(item->parent);
  // The order matters: the old entry is found by the old text, the new one is made from the new
  // text.
  UnindexChild(parent, *item);
  item->text = std::move(text);
  IndexChild(parent, *item);
}

void CFolderTree::SetImages(NodeId id, int image, int selectedImage) {
  if (TreeItem* item = Item(id)) {
    item->image = image;
    item->selectedImage = selectedImage;
  }
}

// The link picture wins over the state, so a listed link still looks like a link. The call also
// replaces a picture set through SetImages, such as the inaccessible one.
void CFolderTree::DeriveImage(NodeId id) {
  TreeItem* item = Item(id);
  if (!item) return;
  int image = kImageUnlisted;
  if (item->record) {
    if (item->record->IsLink()) {
      image = kImageLink;
    } else if (item->record->state == FolderState::Listed) {
      image = kImageListed;
    } else if (item->record->state == FolderState::Cached) {
      image = kImageCached;
    }
  }
  SetImages(id, image, kImageOpenFolder);
}

void CFolderTree::SetExpanded(NodeId id, bool expanded) {
  if (TreeItem* item = Item(id)) item->expanded = expanded;
}

// Expects an existing id or kNoNode. Names that differ only in case keep their earlier order, and
// the index needs no change because it holds no positions.
void CFolderTree::SortChildren(NodeId id) {
  std::vector<NodeId>& children = id == kNoNode ? rootItems_ : Item(id)->children;
  std::stable_sort(children.begin(), children.end(), [this](NodeId a, NodeId b) {
    return CompareNoCase(Item(a)->text, Item(b)->text) < 0;
  });
}

// Walks down from the root items and compares each child list with its index in both directions.
// `why` may be null and is written only on failure.
bool CFolderTree::IsConsistent(std::string* why) const {
  auto fail = [why](std::string text) {
    if (why) *why = std::move(text);
    return false;
  };
  std::unordered_set<NodeId> seen;
  std::vector<NodeId> pending;
  auto checkChildren = [&](NodeId parent, const std::vector<NodeId>& children) -> bool {
    const auto index = childIndex_.find(parent);
    for (NodeId child : children) {
      const TreeItem* item = Item(child);
      if (!item) return fail("child " + std::to_string(child) + " of " + std::to_string(parent) + " is missing");
      if (item->parent != parent) return fail("item " + std::to_string(child) + " names the wrong parent");
      if (!seen.insert(child).second) return fail("item " + std::to_string(child) + " is reached twice");
      // Asks only for the text, not for this child's id, because siblings with the same text share
      // one entry.
      if (index == childIndex_.end() || index->second.count(item->text) == 0) {
        return fail("child '" + item->text + "' is not in its parent's index");
      }
      pending.push_back(child);
    }
    if (index != childIndex_.end()) {
      for (const auto& [text, child] : index->second) {
        const TreeItem* item = Item(child);
        if (!item || item->parent != parent || item->text != text) {
          return fail("index entry '" + text + "' of " + std::to_string(parent) + " is stale");
        }
      }
    }
    return true;
  };
  if (!checkChildren(kNoNode, rootItems_)) return false;
  while (!pending.empty()) {
    const NodeId next = pending.back();
    pending.pop_back();
    if (!checkChildren(next, Item(next)->children)) return false;
  }
  // Each item is counted once in `seen`, so a difference means that items_ holds something no
  // child list leads to.
  if (seen.size() != items_.size()) return fail("some items are not reachable from the root");
  // The walk visits existing items only, so indexes of deleted parents have to be looked for
  // separately.
  for (const auto& [parent, index] : childIndex_) {
    if (parent != kNoNode && !Contains(parent)) return fail("an index is left for a deleted item");
  }
  return true;
}
