#include "platform/virusscan/VirusScanner.h"

#include "platform/loop/MessageLoop.h"

#include <clamav.h>

#include <atomic>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

namespace platform {
namespace {

// The library is set up once per process, whichever thread asks first.
cl_error_t InitialiseLibrary() {
  static const cl_error_t initialised = cl_init(CL_INIT_DEFAULT);
  return initialised;
}

// What the engine said of one file, reduced to the three verdicts.
ScanResult ScanWithEngine(cl_engine* engine, const std::string& path) {
  cl_scan_options options{};
  options.general = CL_SCAN_GENERAL_ALLMATCHES;
  options.parse = ~0u;
  const char* virusName = nullptr;
  unsigned long scanned = 0;
  const cl_error_t code = cl_scanfile(path.c_str(), &virusName, &scanned, engine, &options);
  ScanResult result;
  if (code == CL_CLEAN) {
    result.verdict = ScanVerdict::Clean;
  } else if (code == CL_VIRUS) {
    result.verdict = ScanVerdict::Found;
    if (virusName != nullptr) result.virusName = virusName;
  } else {
    result.reason = cl_strerror(code);
  }
  return result;
}

// One compiled engine and the folder it was loaded from. Lives on the worker thread only.
class LoadedEngine {
 public:
  ~LoadedEngine() { Release(); }

  // The engine for `folder`, loading it when needed; null with `reason` set when the
  // database cannot be used.
  cl_engine* For(const std::string& folder, std::string& reason) {
    if (engine_ != nullptr && folder == folder_) return engine_;
    Release();
    const cl_error_t initialised = InitialiseLibrary();
    if (initialised != CL_SUCCESS) {
      reason = cl_strerror(initialised);
      return nullptr;
    }
    cl_engine* engine = cl_engine_new();
    if (engine == nullptr) {
      reason = "the virus engine could not be created";
      return nullptr;
    }
    unsigned int signatures = 0;
    cl_error_t code = cl_load(folder.c_str(), engine, &signatures, CL_DB_STDOPT);
    if (code == CL_SUCCESS && signatures == 0) {
      cl_engine_free(engine);
      reason = "the virus database in " + folder + " holds no signatures";
      return nullptr;
    }
    if (code == CL_SUCCESS) code = cl_engine_compile(engine);
    if (code != CL_SUCCESS) {
      cl_engine_free(engine);
      reason = std::string("the virus database in ") + folder + " could not be loaded: " +
               cl_strerror(code);
      return nullptr;
    }
    engine_ = engine;
    folder_ = folder;
    return engine_;
  }

 private:
  void Release() {
    if (engine_ != nullptr) cl_engine_free(engine_);
    engine_ = nullptr;
    folder_.clear();
  }

  cl_engine* engine_ = nullptr;
  std::string folder_;
};

// Whether the owner of a ticket still wants its result. Shared between the ticket, the
// worker's queue and the call posted back to the loop.
struct Delivery {
  std::atomic<bool> wanted{true};
  std::function<void(const ScanResult&)> onDone;
};

class Ticket : public ScanTicket {
 public:
  explicit Ticket(std::shared_ptr<Delivery> delivery) : delivery_(std::move(delivery)) {}
  ~Ticket() override { delivery_->wanted = false; }

 private:
  std::shared_ptr<Delivery> delivery_;
};

struct Job {
  std::string folder;
  std::string path;
  std::shared_ptr<Delivery> delivery;
};

// The one worker of the process: it owns the engine and runs the scans in order.
class ScanWorker {
 public:
  static ScanWorker& Instance() {
    static ScanWorker worker;
    return worker;
  }

  void Enqueue(Job job) {
    {
      std::lock_guard lock(mutex_);
      jobs_.push_back(std::move(job));
    }
    wake_.notify_one();
  }

 private:
  ScanWorker() : thread_([this] { Run(); }) {}
  ~ScanWorker() {
    {
      std::lock_guard lock(mutex_);
      stopping_ = true;
      jobs_.clear();
    }
    wake_.notify_one();
    thread_.join();
  }

  void Run() {
    LoadedEngine engine;
    for (;;) {
      Job job;
      {
        std::unique_lock lock(mutex_);
        wake_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
        if (stopping_) return;
        job = std::move(jobs_.front());
        jobs_.pop_front();
      }
      if (!job.delivery->wanted) continue;
      ScanResult result;
      if (cl_engine* loaded = engine.For(job.folder, result.reason)) {
        result = ScanWithEngine(loaded, job.path);
      }
      PostCall([delivery = job.delivery, result = std::move(result)] {
        if (delivery->wanted) delivery->onDone(result);
      });
    }
  }

  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<Job> jobs_;
  bool stopping_ = false;
  std::thread thread_;
};

class ClamAvScanner : public VirusScanner {
 public:
  explicit ClamAvScanner(std::string databaseFolder) : folder_(std::move(databaseFolder)) {}

  std::unique_ptr<ScanTicket> Scan(const std::string& path,
                                   std::function<void(const ScanResult&)> onDone) override {
    auto delivery = std::make_shared<Delivery>();
    delivery->onDone = std::move(onDone);
    ScanWorker::Instance().Enqueue(Job{folder_, path, delivery});
    return std::make_unique<Ticket>(delivery);
  }

 private:
  std::string folder_;
};

}  // namespace

std::unique_ptr<VirusScanner> MakeClamAvScanner(const std::string& databaseFolder) {
  return std::make_unique<ClamAvScanner>(databaseFolder);
}

std::string SystemVirusDatabaseFolder() { return cl_retdbdir(); }

bool VirusDatabaseFound(const std::string& databaseFolder) {
  if (databaseFolder.empty()) return false;
  if (InitialiseLibrary() != CL_SUCCESS) return false;
  unsigned int signatures = 0;
  return cl_countsigs(databaseFolder.c_str(), CL_COUNTSIGS_ALL, &signatures) == CL_SUCCESS && signatures > 0;
}

}  // namespace platform
