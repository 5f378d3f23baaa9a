#pragma once
// The per-user key that protects remembered passwords, and where it is kept: in the
// Secret Service when one answers, else in a file only the user can read. The key lives
// in memory that libsodium locks and keeps out of core dumps.

#include <cstddef>
#include <memory>
#include <optional>
#include <string>

namespace platform {

class SecretKey {
 public:
  static constexpr std::size_t kSize = 32;
  // A fresh random key.
  static SecretKey Random();
  // A key from exactly kSize bytes; none when the size is wrong.
  static std::optional<SecretKey> FromBytes(const unsigned char* bytes, std::size_t size);

  SecretKey(SecretKey&&) noexcept;
  SecretKey& operator=(SecretKey&&) noexcept;
  ~SecretKey();
  const unsigned char* Bytes() const { return bytes_; }

 private:
  SecretKey();
  unsigned char* bytes_ = nullptr;
};

// One place a key can be kept.
class CSecretKeySource {
 public:
  virtual ~CSecretKeySource() = default;
  // Whether the place can be used at all now.
  virtual bool Available() = 0;
  // The stored key; none when there is none yet or it cannot be read.
  virtual std::optional<SecretKey> Load() = 0;
  virtual bool Store(const SecretKey& key) = 0;
  // For messages: where the key is.
  virtual std::string Describe() const = 0;
};

// A file of exactly the key's bytes, mode 0600, in a folder of mode 0700. A file that
// others could read or that is not the user's own is not used.
class CFileKeySource final : public CSecretKeySource {
 public:
  explicit CFileKeySource(std::string path);
  // The key file in the program data folder ($XDG_DATA_HOME/velmora).
  static std::string DefaultPath();

  bool Available() override { return true; }
  std::optional<SecretKey> Load() override;
  bool Store(const SecretKey& key) override;
  std::string Describe() const override { return path_; }

 private:
  std::string path_;
};

// The key as an item of the Secret Service's default collection (libsecret).
class CSecretServiceKeySource final : public CSecretKeySource {
 public:
  // False without a session bus, so that the lookup never waits for one to appear.
  bool Available() override;
  std::optional<SecretKey> Load() override;
  bool Store(const SecretKey& key) override;
  std::string Describe() const override { return "the Secret Service"; }
};

}  // namespace platform
