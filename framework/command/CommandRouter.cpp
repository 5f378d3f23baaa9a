#include "framework/command/CommandRouter.h"

#include <utility>

CCommandRouter::CCommandRouter(std::function<std::vector<CCommandTarget*>()> chain)
    : chain_(std::move(chain)) {}

bool CCommandRouter::SendCommand(int id) {
  // A disabled command is never run, whichever way it arrives (an accelerator reaches
  // here without a menu having been shown).
  if (!QueryCommand(id).enabled) return false;
  for (CCommandTarget* target : chain_()) {
    if (target != nullptr && target->OnCommand(id)) return true;
  }
  return false;
}

CommandUi CCommandRouter::QueryCommand(int id) {
  for (CCommandTarget* target : chain_()) {
    CommandUi ui;
    if (target != nullptr && target->OnUpdateCommand(id, ui)) return ui;
  }
  return CommandUi{};
}
