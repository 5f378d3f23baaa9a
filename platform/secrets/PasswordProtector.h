#pragma once
// Protects passwords that are remembered in files: each is sealed with the user's key
// (libsodium crypto_secretbox, a fresh nonce each time) and stored as a marked, versioned
// text. A stored value without the mark is an older file's plain password.

#include "platform/secrets/SecretKey.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class CPasswordProtector {
 public:
  // The places to look for the key, in order; a new key goes to the first that takes it.
  explicit CPasswordProtector(std::vector<std::unique_ptr<CSecretKeySource>> sources);
  // Secret Service first, then the key file.
  static CPasswordProtector& Default();

  // Whether `stored` carries the mark of a protected value.
  static bool IsProtected(std::string_view stored);

  // The protected text of `password`; none when no key can be had (nothing is then to be
  // stored). An empty password stays empty.
  std::optional<std::string> Protect(std::string_view password);

  struct Revealed {
    bool ok = false;
    std::string password;  // the plain password when ok
    std::string error;     // why not, for a notice
  };
  // The password behind `stored`: a value without the mark is taken as it is.
  Revealed Reveal(std::string_view stored);

 private:
  const SecretKey* KeyForProtecting();
  void LoadKeys();

  std::vector<std::unique_ptr<CSecretKeySource>> sources_;
  bool loaded_ = false;
  std::vector<SecretKey> keys_;  // every key found, the one for protecting first
};

}  // namespace platform
