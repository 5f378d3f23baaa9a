/*
 * Holds the menus, accelerators, toolbar and prompt texts against each other and against the
 * enabling rules. Command ids are gathered into sets from the places that offer them, then looked
 * up in the tables that must know them.
 */
#include "ftp/app/commands/CommandEnabling.h"
#include "ftp/app/commands/CommandIds.h"
#include "ftp/app/commands/CommandPrompts.h"
#include "ftp/app/commands/MenuLayout.h"

#include <gtest/gtest.h>

#include <set>

namespace {

using namespace ftpcmd;

// Descends into submenus at any depth. Entries with id 0 carry no command, but their items are
// still visited.
void CollectIds(const std::vector<MenuEntry>& entries, std::set<int>& ids) {
  for (const MenuEntry& entry : entries) {
    if (entry.id != 0) ids.insert(entry.id);
    CollectIds(entry.items, ids);
  }
}

// Every command a person can reach has an enabling rule; otherwise it would stay grey.
TEST(MenuLayout, EveryReachableCommandHasARule) {
  std::set<int> ids;
  CollectIds(MainMenu(), ids);
  CollectIds(FilesPopup().items, ids);
  CollectIds(ListSpacePopup().items, ids);
  for (const Accelerator& accelerator : Accelerators()) ids.insert(accelerator.id);
  for (int id : ToolbarButtonCommands()) ids.insert(id);
  for (int id : DefaultToolbarCommands()) {
    if (id != kSeparator) ids.insert(id);
  }
  FtpCommandState state;
  // The state does not matter here, since only the presence of a rule is tested; a disabled answer
  // passes too.
  for (int id : ids) EXPECT_TRUE(EnableCommand(id, state).has_value()) << id;
}

TEST(MenuLayout, TheDefaultBarUsesOnlyButtonsThatHaveImages) {
  // The two iterators come from separate calls, so ToolbarButtonCommands must return a reference
  // to one lasting container.
  std::set<int> images(ToolbarButtonCommands().begin(), ToolbarButtonCommands().end());
  // Counted in a set, so a button listed twice would make this fall short.
  EXPECT_EQ(images.size(), 23u);
  // This count includes the separators, which need no image.
  EXPECT_EQ(DefaultToolbarCommands().size(), 26u);
  for (int id : images) EXPECT_FALSE(ButtonImageOf(id).imageName.empty()) << id;
  for (int id : DefaultToolbarCommands()) {
    if (id != kSeparator) {
      EXPECT_TRUE(images.contains(id)) << id;
    }
  }
}

TEST(MenuLayout, ToolTipsAndPromptsSplitAtTheNewline) {
  EXPECT_EQ(StatusPrompt(kItemUpOneLevel), "Change up one file level");
  EXPECT_EQ(ToolTipText(kItemUpOneLevel), "Up One Level");
  EXPECT_EQ(StatusPrompt(kViewMoveVertical), "Reposition the vertical splitter bar");
  // A prompt without a tool tip part must give an empty string, not the prompt again.
  EXPECT_EQ(ToolTipText(kViewMoveVertical), "");
  EXPECT_EQ(StatusPrompt(kIdlePromptId), "For Help, press F1");
  EXPECT_EQ(MenuTextOf(kViewRefresh), "Re&fresh");
  EXPECT_EQ(MenuTextOf(kItemViewTextFile), "&View Text File");
}

}  // namespace
