/*
 * Seals passwords into marked base64 text and opens them again with keys drawn from an ordered
 * list of sources. Both directions load the keys on first need and share them in keys_; protecting
 * uses the first key, while revealing tries them in turn. Only protecting creates a key, and it
 * uses a new one only after a source has stored it.
 */
#include "platform/secrets/PasswordProtector.h"

#include <sodium.h>

namespace platform {
namespace {

// The mark names the scheme and its version, so that a later scheme can be told apart.
constexpr std::string_view kMark = "velmora-secretbox-1:";

}  // namespace

CPasswordProtector::CPasswordProtector(std::vector<std::unique_ptr<CSecretKeySource>> sources)
    : sources_(std::move(sources)) {}

CPasswordProtector& CPasswordProtector::Default() {
  static CPasswordProtector protector = [] {
    std::vector<std::unique_ptr<CSecretKeySource>> sources;
    sources.push_back(std::make_unique<CSecretServiceKeySource>());
    sources.push_back(std::make_unique<CFileKeySource>(CFileKeySource::DefaultPath()));
    return CPasswordProtector(std::move(sources));
  }();
  return protector;
}

bool CPasswordProtector::IsProtected(std::string_view stored) { return stored.starts_with(kMark); }

// Runs once per object, even when no source had a key. Source order becomes the order of keys_.
void CPasswordProtector::LoadKeys() {
  if (loaded_) return;
  loaded_ = true;
  for (const auto& source : sources_) {
    if (!source->Available()) continue;
    if (std::optional<SecretKey> key = source->Load()) keys_.push_back(std::move(*key));
  }
}

// The pointer refers into keys_, which does not grow again once it holds a key after loading, so
// it stays valid.
const SecretKey* CPasswordProtector::KeyForProtecting() {
  LoadKeys();
  if (!keys_.empty()) return &keys_.front();
  SecretKey fresh = SecretKey::Random();
  for (const auto& source : sources_) {
    if (source->Available() && source->Store(fresh)) {
      keys_.push_back(std::move(fresh));
      return &keys_.front();
    }
  }
  return nullptr;
}

std::optional<std::string> CPasswordProtector::Protect(std::string_view password) {
  if (password.empty()) return std::string();
  const SecretKey* key = KeyForProtecting();
  if (!key) return std::nullopt;
  // The layout is nonce, then authentication tag and ciphertext. An 8-byte password takes 24 + 16
  // + 8 = 48 bytes, which become 64 base64 characters after the mark.
  std::string sealed(crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES + password.size(), '\0');
  auto* out = reinterpret_cast<unsigned char*>(sealed.data());
  randombytes_buf(out, crypto_secretbox_NONCEBYTES);
  crypto_secretbox_easy(out + crypto_secretbox_NONCEBYTES, reinterpret_cast<const unsigned char*>(password.data()),
                        password.size(), out, key->Bytes());
  std::string text(sodium_base64_ENCODED_LEN(sealed.size(), sodium_base64_VARIANT_ORIGINAL), '\0');
  sodium_bin2base64(text.data(), text.size(), out, sealed.size(), sodium_base64_VARIANT_ORIGINAL);
  text.resize(text.size() - 1);  // the terminator
  return std::string(kMark) + text;
}

CPasswordProtector::Revealed CPasswordProtector::Reveal(std::string_view stored) {
  if (!IsProtected(stored)) return {true, std::string(stored), {}};
  const std::string_view encoded = stored.substr(kMark.size());
  // Decoded data is never longer than its base64 text, so this size is enough; length receives the
  // real one.
  std::string sealed(encoded.size(), '\0');
  std::size_t length = 0;
  if (sodium_base642bin(reinterpret_cast<unsigned char*>(sealed.data()), sealed.size(), encoded.data(),
                        encoded.size(), nullptr, &length, nullptr, sodium_base64_VARIANT_ORIGINAL) != 0 ||
      length < crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES) {
    return {false, {}, "the remembered password is damaged"};
  }
  const auto* in = reinterpret_cast<const unsigned char*>(sealed.data());
  std::string password(length - crypto_secretbox_NONCEBYTES - crypto_secretbox_MACBYTES, '\0');
  LoadKeys();
  // The authentication tag shows whether a key fits: opening fails with a wrong key, and the next
  // one is tried.
  for (const SecretKey& key : keys_) {
    if (crypto_secretbox_open_easy(reinterpret_cast<unsigned char*>(password.data()), in + crypto_secretbox_NONCEBYTES,
                                   length - crypto_secretbox_NONCEBYTES, in, key.Bytes()) == 0) {
      sodium_memzero(sealed.data(), sealed.size());
      return {true, std::move(password), {}};
    }
  }
  return {false, {}, "the remembered password was protected with a key this user does not have"};
}

}  // namespace platform
