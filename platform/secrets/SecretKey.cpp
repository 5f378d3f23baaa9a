/*
 * Holds the password key in libsodium's guarded memory and loads or stores it in a private file or
 * in the Secret Service. Both sources read into a guarded buffer and pass it to
 * SecretKey::FromBytes, which makes its own copy and accepts only the exact size. A key has one
 * owner at a time: moving hands over the pointer, and the last owner frees it.
 */
#include "platform/secrets/SecretKey.h"

#include "platform/xdg/XdgDirs.h"

#include <fcntl.h>
#include <sodium.h>
#include <sys/stat.h>
#include <unistd.h>

#include <libsecret/secret.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace platform {
namespace {

// Repeated calls are harmless, since sodium_init does nothing after the first success.
void EnsureSodium() {
  if (sodium_init() < 0) std::abort();  // no random source: nothing can be protected safely
}

const SecretSchema& KeySchema() {
  static const SecretSchema schema = {
      "org.velmora.Suite.PasswordKey",
      SECRET_SCHEMA_NONE,
      {{"purpose", SECRET_SCHEMA_ATTRIBUTE_STRING}, {nullptr, SECRET_SCHEMA_ATTRIBUTE_STRING}},
      0, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr};
  return schema;
}
constexpr char kPurpose[] = "remembered-passwords";

// Creates missing parents first, each with mode 0700. lstat does not follow links, so a symbolic
// link in place of the folder makes this fail.
bool MakePrivateFolder(const std::string& folder) {
  struct stat info {};
  if (::lstat(folder.c_str(), &info) == 0) return S_ISDIR(info.st_mode);
  const std::size_t slash = folder.rfind('/');
  if (slash != std::string::npos && slash > 0 && !MakePrivateFolder(folder.substr(0, slash))) return false;
  // EEXIST covers another process creating the folder after the lstat.
  return ::mkdir(folder.c_str(), 0700) == 0 || errno == EEXIST;
}

}  // namespace

SecretKey::SecretKey() {
  // libsodium must be initialised before sodium_malloc is used.
  EnsureSodium();
  bytes_ = static_cast<unsigned char*>(sodium_malloc(kSize));
  if (!bytes_) std::abort();
}

SecretKey SecretKey::Random() {
  SecretKey key;
  randombytes_buf(key.bytes_, kSize);
  return key;
}

std::optional<SecretKey> SecretKey::FromBytes(const unsigned char* bytes, std::size_t size) {
  if (size != kSize) return std::nullopt;
  SecretKey key;
  std::copy(bytes, bytes + kSize, key.bytes_);
  return key;
}

// The source is left with a null pointer, so its destructor frees nothing and its Bytes() returns
// null.
SecretKey::SecretKey(SecretKey&& other) noexcept : bytes_(other.bytes_) { other.bytes_ = nullptr; }

SecretKey& SecretKey::operator=(SecretKey&& other) noexcept {
  // Without this check a self-assignment would free the key it is meant to keep.
  if (this != &other) {
    if (bytes_) sodium_free(bytes_);
    bytes_ = other.bytes_;
    other.bytes_ = nullptr;
  }
  return *this;
}

SecretKey::~SecretKey() {
  // sodium_free wipes the memory before releasing it.
  if (bytes_) sodium_free(bytes_);
}

CFileKeySource::CFileKeySource(std::string path) : path_(std::move(path)) {}

std::string CFileKeySource::DefaultPath() { return DataHome() + "/velmora/remembered-passwords.key"; }

std::optional<SecretKey> CFileKeySource::Load() {
  // The buffer below may be the process's first use of the library.
  EnsureSodium();
  const int fd = ::open(path_.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) return std::nullopt;
  struct stat info {};
  // The checks use the open descriptor, so they describe the very file that is read even if the
  // path changes meanwhile. Mode 0600 & 077 is 0 and passes; 0640 & 077 is 040 and is refused.
  const bool trusted = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_uid == ::geteuid() &&
                       (info.st_mode & 077) == 0 && info.st_size == static_cast<off_t>(SecretKey::kSize);
  std::optional<SecretKey> key;
  if (trusted) {
    unsigned char* buffer = static_cast<unsigned char*>(sodium_malloc(SecretKey::kSize));
    if (buffer && ::read(fd, buffer, SecretKey::kSize) == static_cast<ssize_t>(SecretKey::kSize)) {
      key = SecretKey::FromBytes(buffer, SecretKey::kSize);
    }
    if (buffer) sodium_free(buffer);
  }
  ::close(fd);
  return key;
}

bool CFileKeySource::Store(const SecretKey& key) {
  const std::size_t slash = path_.rfind('/');
  if (slash != std::string::npos && slash > 0 && !MakePrivateFolder(path_.substr(0, slash))) return false;
  // Never replaces a key: passwords sealed with it would be lost.
  const int fd = ::open(path_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0) return false;
  // fsync comes before success is reported, because passwords sealed with a key that never reached
  // the disk could not be opened.
  const bool written = ::write(fd, key.Bytes(), SecretKey::kSize) == static_cast<ssize_t>(SecretKey::kSize) &&
                       ::fsync(fd) == 0;
  ::close(fd);
  // O_EXCL means this call created the file. Left behind, a partial file would be refused by Load
  // and would block every later Store.
  if (!written) ::unlink(path_.c_str());
  return written;
}

bool CSecretServiceKeySource::Available() {
  const char* bus = std::getenv("DBUS_SESSION_BUS_ADDRESS");
  if (bus && *bus) return true;
  const std::string runtime = RuntimeFolder();
  struct stat info {};
  // Without the variable, a socket named bus in the runtime folder counts as a session bus.
  return !runtime.empty() && ::stat((runtime + "/bus").c_str(), &info) == 0 && S_ISSOCK(info.st_mode);
}

std::optional<SecretKey> CSecretServiceKeySource::Load() {
  GError* error = nullptr;
  gchar* text = secret_password_lookup_sync(&KeySchema(), nullptr, &error, "purpose", kPurpose, nullptr);
  if (error) g_error_free(error);
  if (!text) return std::nullopt;
  std::optional<SecretKey> key;
  unsigned char* buffer = static_cast<unsigned char*>(sodium_malloc(SecretKey::kSize));
  std::size_t length = 0;
  // Text that decodes to more than kSize bytes fails here; a shorter key is refused by FromBytes.
  if (buffer && sodium_base642bin(buffer, SecretKey::kSize, text, std::strlen(text), nullptr, &length, nullptr,
                                  sodium_base64_VARIANT_ORIGINAL) == 0) {
    key = SecretKey::FromBytes(buffer, length);
  }
  if (buffer) sodium_free(buffer);
  secret_password_free(text);
  return key;
}

bool CSecretServiceKeySource::Store(const SecretKey& key) {
  const std::size_t textSize = sodium_base64_ENCODED_LEN(SecretKey::kSize, sodium_base64_VARIANT_ORIGINAL);
  // The base64 text is as secret as the key, so it gets guarded memory too: 44 characters and a
  // terminator for 32 bytes.
  char* text = static_cast<char*>(sodium_malloc(textSize));
  if (!text) return false;
  sodium_bin2base64(text, textSize, key.Bytes(), SecretKey::kSize, sodium_base64_VARIANT_ORIGINAL);
  GError* error = nullptr;
  const gboolean stored = secret_password_store_sync(&KeySchema(), SECRET_COLLECTION_DEFAULT,
                                                     "Velmora remembered passwords", text, nullptr, &error,
                                                     "purpose", kPurpose, nullptr);
  if (error) g_error_free(error);
  sodium_free(text);
  return stored;
}

}  // namespace platform
