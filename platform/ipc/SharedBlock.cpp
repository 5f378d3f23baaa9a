/*
 * Gives processes of one user memory blocks and events that they find by name, built on POSIX
 * shared memory and named semaphores. Each factory turns the plain name into a system name first,
 * and on failure returns null after closing what it had opened. Creators insist that the name is
 * new; openers check owner and mode before handing the object out. A block is either mapped for
 * its whole life or reached through its descriptor, and in both forms the creator removes the name
 * on destruction, while an event's name stays until Unlink.
 */
#include "platform/ipc/SharedBlock.h"

#include <fcntl.h>
#include <semaphore.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <ctime>

namespace platform {
namespace {

// With the prefix, a ten-digit uid and glibc's "sem." the longest name comes to 223 bytes, below
// Linux's limit of 255 for a file name.
constexpr size_t kMaxNameLength = 200;

sem_t* Semaphore(void* semaphore) { return static_cast<sem_t*>(semaphore); }

// The block's descriptor belongs to this user and lets nobody else in.
bool IsPrivate(int fd) {
  struct stat info {};
  // Asks the open descriptor, not the path, so the answer is about the very object in hand. Mode
  // 0600 passes; 0640 leaves 040 under the mask and fails.
  return fstat(fd, &info) == 0 && info.st_uid == getuid() && (info.st_mode & 077) == 0;
}

// The file a named semaphore lives in: glibc keeps "/name" as /dev/shm/sem.name.
std::string SemaphoreFile(const std::string& systemName) { return "/dev/shm/sem." + systemName.substr(1); }

}  // namespace

std::string SharedObjectName(const std::string& name) {
  // A NUL would end the name early at c_str(), so that two different names could reach the same
  // object.
  if (name.empty() || name.size() > kMaxNameLength || name.find('/') != std::string::npos ||
      name.find('\0') != std::string::npos) {
    return {};
  }
  return "/velmora." + std::to_string(getuid()) + "." + name;
}

std::unique_ptr<SharedBlock> SharedBlock::Create(const std::string& name, size_t size) {
  const std::string systemName = SharedObjectName(name);
  if (systemName.empty() || size == 0) return nullptr;
  const int fd = shm_open(systemName.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  if (fd < 0) return nullptr;
  // fchmod sets exactly 0600 whatever the umask took away. On failure the name goes too, or the
  // next Create would fail on O_EXCL.
  if (fchmod(fd, 0600) != 0 || ftruncate(fd, static_cast<off_t>(size)) != 0) {
    close(fd);
    shm_unlink(systemName.c_str());
    return nullptr;
  }
  void* data = mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
  // The mapping keeps the memory alive without the descriptor.
  close(fd);
  if (data == MAP_FAILED) {
    shm_unlink(systemName.c_str());
    return nullptr;
  }
  return std::unique_ptr<SharedBlock>(new SharedBlock(systemName, data, size, true));
}

std::unique_ptr<SharedBlock> SharedBlock::Open(const std::string& name, size_t size) {
  const std::string systemName = SharedObjectName(name);
  if (systemName.empty() || size == 0) return nullptr;
  const int fd = shm_open(systemName.c_str(), O_RDWR | O_CLOEXEC, 0);
  if (fd < 0) return nullptr;
  struct stat info {};
  // Touching mapped pages beyond the object's end raises SIGBUS, so a block that is too small is
  // refused before mapping.
  const bool usable = IsPrivate(fd) && fstat(fd, &info) == 0 && info.st_size >= static_cast<off_t>(size);
  void* data = usable ? mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0) : MAP_FAILED;
  close(fd);
  if (data == MAP_FAILED) return nullptr;
  return std::unique_ptr<SharedBlock>(new SharedBlock(systemName, data, size, false));
}

SharedBlock::~SharedBlock() {
  munmap(data_, size_);
  // Only the name goes; processes that still have the block mapped keep their memory.
  if (owner_) shm_unlink(systemName_.c_str());
}

std::unique_ptr<SharedBlockFile> SharedBlockFile::Create(const std::string& name, size_t size) {
  const std::string systemName = SharedObjectName(name);
  if (systemName.empty() || size == 0) return nullptr;
  const int fd = shm_open(systemName.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  if (fd < 0) return nullptr;
  if (fchmod(fd, 0600) != 0 || ftruncate(fd, static_cast<off_t>(size)) != 0) {
    close(fd);
    shm_unlink(systemName.c_str());
    return nullptr;
  }
  return std::unique_ptr<SharedBlockFile>(new SharedBlockFile(systemName, fd, true));
}

std::unique_ptr<SharedBlockFile> SharedBlockFile::Open(const std::string& name) {
  const std::string systemName = SharedObjectName(name);
  if (systemName.empty()) return nullptr;
  const int fd = shm_open(systemName.c_str(), O_RDWR | O_CLOEXEC, 0);
  if (fd < 0) return nullptr;
  if (!IsPrivate(fd)) {
    close(fd);
    return nullptr;
  }
  return std::unique_ptr<SharedBlockFile>(new SharedBlockFile(systemName, fd, false));
}

SharedBlockFile::~SharedBlockFile() {
  close(fd_);
  if (owner_) shm_unlink(systemName_.c_str());
}

int64_t SharedBlockFile::Size() const {
  struct stat info {};
  return fstat(fd_, &info) == 0 ? static_cast<int64_t>(info.st_size) : -1;
}

// Loops because pread may return less than asked. In a 100-byte block, 20 bytes from offset 90
// give 10, then 0 at the end, hence false; `out` has been resized to 20 even so.
bool SharedBlockFile::Read(size_t offset, size_t length, std::vector<uint8_t>& out) const {
  out.resize(length);
  size_t done = 0;
  while (done < length) {
    const ssize_t got = pread(fd_, out.data() + done, length - done, static_cast<off_t>(offset + done));
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) return false;
    done += static_cast<size_t>(got);
  }
  return true;
}

bool SharedBlockFile::Write(size_t offset, const void* data, size_t length) {
  const auto* bytes = static_cast<const uint8_t*>(data);
  size_t done = 0;
  while (done < length) {
    const ssize_t put = pwrite(fd_, bytes + done, length - done, static_cast<off_t>(offset + done));
    if (put < 0 && errno == EINTR) continue;
    // After false, the first `done` bytes are already in the block.
    if (put <= 0) return false;
    done += static_cast<size_t>(put);
  }
  return true;
}

std::unique_ptr<NamedEvent> NamedEvent::Create(const std::string& name) {
  const std::string systemName = SharedObjectName(name);
  if (systemName.empty()) return nullptr;
  // 077 takes nothing from 0600, whereas the process's own umask might; it is put back at once
  // because it applies to the whole process.
  const mode_t old = umask(077);
  sem_t* semaphore = sem_open(systemName.c_str(), O_CREAT | O_EXCL, 0600, 0);
  umask(old);
  if (semaphore == SEM_FAILED) return nullptr;
  return std::unique_ptr<NamedEvent>(new NamedEvent(systemName, semaphore));
}

std::unique_ptr<NamedEvent> NamedEvent::Open(const std::string& name) {
  const std::string systemName = SharedObjectName(name);
  if (systemName.empty()) return nullptr;
  sem_t* semaphore = sem_open(systemName.c_str(), 0);
  if (semaphore == SEM_FAILED) return nullptr;
  // Looked at after opening: another user's semaphore could have been put in place before,
  // but not be swapped in afterwards for one of this user's.
  struct stat info {};
  if (::stat(SemaphoreFile(systemName).c_str(), &info) != 0 || info.st_uid != getuid() || (info.st_mode & 077) != 0) {
    sem_close(semaphore);
    return nullptr;
  }
  return std::unique_ptr<NamedEvent>(new NamedEvent(systemName, semaphore));
}

// Closes this process's handle only; the name and the count stay for others.
NamedEvent::~NamedEvent() { sem_close(Semaphore(semaphore_)); }

void NamedEvent::Set() {
  // Set is "one count when there is none": a manual-reset event is never counted twice.
  int value = 0;
  if (sem_getvalue(Semaphore(semaphore_), &value) == 0 && value == 0) sem_post(Semaphore(semaphore_));
}

void NamedEvent::Reset() {
  // Takes counts until none is left, so it also clears more than one.
  while (sem_trywait(Semaphore(semaphore_)) == 0) {
  }
}

bool NamedEvent::IsSet() {
  int value = 0;
  return sem_getvalue(Semaphore(semaphore_), &value) == 0 && value > 0;
}

bool NamedEvent::Wait(std::chrono::milliseconds limit) {
  timespec deadline{};
  clock_gettime(CLOCK_REALTIME, &deadline);
  // sem_timedwait wants an absolute time with nanoseconds below one second, so the carry moves
  // into the seconds. At 10.7 s a limit of 1500 ms gives a total of 1,200,000,000 ns: two seconds
  // are added in all and the deadline is 12.2 s.
  const auto total = deadline.tv_nsec + (limit.count() % 1000) * 1'000'000;
  deadline.tv_sec += static_cast<time_t>(limit.count() / 1000 + total / 1'000'000'000);
  deadline.tv_nsec = static_cast<long>(total % 1'000'000'000);
  int result;
  do {
    // The deadline is absolute, so retries after a signal do not lengthen the wait.
    result = sem_timedwait(Semaphore(semaphore_), &deadline);
  } while (result != 0 && errno == EINTR);
  if (result != 0) return false;
  // Taking the count would reset the event; put it back so that it stays set.
  sem_post(Semaphore(semaphore_));
  return true;
}

// Handles already open go on sharing the old semaphore; an event created later under this name is
// separate from it.
void NamedEvent::Unlink() { sem_unlink(systemName_.c_str()); }

}  // namespace platform
