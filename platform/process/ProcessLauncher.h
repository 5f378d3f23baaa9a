#pragma once
// Starting other programs. A program is named by its absolute path and gets an argument
// vector: there is no shell to interpret the arguments and no search of PATH, so text from
// a document or a server can never change which program runs or what it is told.

#include <string>
#include <vector>

namespace platform {

class ProcessLauncher {
 public:
  virtual ~ProcessLauncher() = default;
  // Starts `program` without waiting for it; false when it could not be started.
  virtual bool StartDetached(const std::string& program,
                             const std::vector<std::string>& arguments) = 0;
};

// Starts the program as a detached process of its own. Refuses a program path that is not
// absolute.
class DetachedProcessLauncher : public ProcessLauncher {
 public:
  bool StartDetached(const std::string& program,
                     const std::vector<std::string>& arguments) override;
};

}  // namespace platform
