#pragma once
// The chain of command targets, walked in order. Targets are borrowed; a target that can
// go away while the chain lives (the focused view, the document) is set again or cleared
// by its owner.

#include "framework/command/CommandTarget.h"

#include <functional>
#include <vector>

class CCommandRouter : public CCommandSink {
 public:
  // `chain` is asked each time for the current targets, first one first; null entries are
  // skipped. Asking each time lets the focused view change without telling the router.
  explicit CCommandRouter(std::function<std::vector<CCommandTarget*>()> chain);

  bool SendCommand(int id) override;
  CommandUi QueryCommand(int id) override;

 private:
  std::function<std::vector<CCommandTarget*>()> chain_;
};
