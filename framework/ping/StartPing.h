#pragma once
// Opens the Ping dialog modally, or tells the user that ping cannot work here.

#include "platform/icmp/IcmpEcho.h"

#include <string>

class QWidget;

namespace framework {

class CPingPrompter {
 public:
  virtual ~CPingPrompter() = default;
  virtual void ShowUnavailable(QWidget* parent) = 0;
  // Runs the dialog modally; returns when it has been closed.
  virtual void RunDialog(QWidget* parent, const std::string& host, bool hostEntry) = 0;
};

CPingPrompter& DefaultPingPrompter();

// `hostEntry`: the user types the host; otherwise `host` is pinged at once.
// `availability` is the ICMP probe's code: nonzero means ping cannot work here.
void StartPing(QWidget* parent, const std::string& host, bool hostEntry,
               CPingPrompter& prompter = DefaultPingPrompter(),
               int availability = platform::IcmpAvailabilityCode());

}  // namespace framework
