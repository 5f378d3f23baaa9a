#pragma once
// Checks downloaded files for viruses with the ClamAV engine. The engine is compiled once per
// process on a worker thread and every scan runs there too, so a window never waits for the
// signature database or for a large file: the result comes back as a call on the loop's
// thread.

#include <functional>
#include <memory>
#include <string>

namespace platform {

enum class ScanVerdict {
  Clean,        // the engine examined the file and found nothing
  Found,        // the engine matched a signature
  NotExamined,  // no database, an unreadable file or an engine error: never taken as clean
};

struct ScanResult {
  ScanVerdict verdict = ScanVerdict::NotExamined;
  std::string virusName;  // what was found; may be empty even when something was found
  std::string reason;     // why a file was not examined
};

// One requested scan. Destroying it before the result has arrived means the result is
// dropped: an owner that goes away is never called back.
class ScanTicket {
 public:
  virtual ~ScanTicket() = default;
};

class VirusScanner {
 public:
  virtual ~VirusScanner() = default;
  // Scans `path` and calls `onDone` on the loop's thread, unless the ticket is gone by then.
  [[nodiscard]] virtual std::unique_ptr<ScanTicket> Scan(
      const std::string& path, std::function<void(const ScanResult&)> onDone) = 0;
};

// The process's ClamAV scanner over the signature database in `databaseFolder`. The engine
// is loaded at the first scan, and again when a later scan names another folder.
std::unique_ptr<VirusScanner> MakeClamAvScanner(const std::string& databaseFolder);

// Where the system's ClamAV keeps its database.
std::string SystemVirusDatabaseFolder();

// Whether `databaseFolder` holds any signatures. Reads only the databases' headers and
// plain signature files, so an options page can ask while it opens.
bool VirusDatabaseFound(const std::string& databaseFolder);

}  // namespace platform
