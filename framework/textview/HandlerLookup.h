#pragma once
// What a text view needs to follow a word the user points at: the programs whose
// published address patterns match it, and a way to start one of them with it.

#include <string>
#include <vector>

namespace framework {

struct HandlerCandidate {
  std::string identifier;  // a class identifier or a program path
  std::string command;     // the label of the handler command, for a menu
};

struct HandlerLookupResult {
  std::vector<HandlerCandidate> candidates;  // the best one last
  bool unambiguous = false;                  // the last one is the one best handler
  std::string capturedHost;                  // empty when the patterns captured none
};

class CHandlerLookup {
 public:
  virtual ~CHandlerLookup() = default;
  virtual HandlerLookupResult FindHandlers(const std::string& word) = 0;
  // Starts the handler with the word as one argument; false when it could not start.
  virtual bool LaunchHandler(const std::string& identifier, const std::string& word) = 0;
};

}  // namespace framework
