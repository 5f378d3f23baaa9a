#pragma once
// The directory section of a site file: the folder tree with each folder's record and
// files, little-endian, texts length-prefixed (one byte below 255, else 255 and 16 bits
// below 65535, else 255, 65535 and 32 bits).

#include "ftp/app/model/FolderTree.h"

#include <string>
#include <string_view>

// Texts of items are stored cut to this many bytes.
inline constexpr std::size_t kMaxStoredItemText = 99;

// Appends the tree to `out`. A folder whose listing the format cannot hold (more than 65535
// subfolders or files, or a size beyond 32 bits) is stored as never listed, without its
// contents, so that it is listed again instead of being shown wrong.
void SaveFolderTree(const CFolderTree& tree, std::string& out);

struct TreeLoadResult {
  bool ok = false;
  std::string error;  // for the user: what was wrong, and where
};

// Replaces the tree with the one stored in `data` from `offset`; on success `offset` moves
// past it. Every folder read becomes Cached if it had been listed, else Unlisted. On
// failure the tree is left empty and `offset` unchanged; a tree nested deeper than
// CFolderTree::kMaxDepth is refused.
TreeLoadResult LoadFolderTree(std::string_view data, std::size_t& offset, CFolderTree& tree);
