// Fuzzes the loader of the site file's directory section. Whatever it accepts must be a
// consistent tree that saves and loads back to the same bytes.

#include "ftp/app/model/TreeArchive.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  CFolderTree tree('/');
  std::size_t offset = 0;
  const TreeLoadResult result = LoadFolderTree(input, offset, tree);
  if (!result.ok) {
    if (tree.Size() != 0 || offset != 0 || result.error.empty()) std::abort();
    return 0;
  }
  if (offset > size || !tree.IsConsistent()) std::abort();

  // The first load turns states into Cached and may cut texts or merge duplicate names;
  // after that a save and load must go round unchanged.
  std::string saved;
  SaveFolderTree(tree, saved);
  CFolderTree again('/');
  std::size_t againOffset = 0;
  if (!LoadFolderTree(saved, againOffset, again).ok || againOffset != saved.size()) std::abort();
  std::string savedAgain;
  SaveFolderTree(again, savedAgain);
  if (savedAgain != saved) std::abort();
  return 0;
}
