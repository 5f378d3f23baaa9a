// Remembered passwords: sealed and revealed with the user's key, older plain values read as
// they are, and a key file that only its owner can read.

#include "platform/secrets/PasswordProtector.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <sys/stat.h>

#include <fstream>

namespace {

using platform::CFileKeySource;
using platform::CPasswordProtector;
using platform::CSecretKeySource;
using platform::SecretKey;

// A key place that can be switched off, like a Secret Service that does not answer.
class CSwitchableSource final : public CSecretKeySource {
 public:
  bool Available() override { return available; }
  std::optional<SecretKey> Load() override {
    if (!stored) return std::nullopt;
    return SecretKey::FromBytes(stored->data(), stored->size());
  }
  bool Store(const SecretKey& key) override {
    stored = std::basic_string<unsigned char>(key.Bytes(), SecretKey::kSize);
    return true;
  }
  std::string Describe() const override { return "switchable"; }
  bool available = true;
  std::optional<std::basic_string<unsigned char>> stored;
};

// Each call builds a new protector, so two calls with one path act like two runs of the program
// that share a key file.
std::unique_ptr<CPasswordProtector> FileProtector(const std::string& path) {
  std::vector<std::unique_ptr<CSecretKeySource>> sources;
  sources.push_back(std::make_unique<CFileKeySource>(path));
  return std::make_unique<CPasswordProtector>(std::move(sources));
}

class PasswordProtection : public ::testing::Test {
 protected:
  // The subfolders do not exist at first, so sealing the first password has to create them along
  // with the key.
  std::string KeyPath() const { return dir.path().toStdString() + "/data/velmora/remembered-passwords.key"; }
  QTemporaryDir dir;
};

TEST_F(PasswordProtection, RoundTripThroughAKeyFileOfMode0600) {
  auto protector = FileProtector(KeyPath());
  const std::optional<std::string> sealed = protector->Protect("s3cret!");
  ASSERT_TRUE(sealed);
  EXPECT_TRUE(CPasswordProtector::IsProtected(*sealed));
  EXPECT_EQ(sealed->find("s3cret!"), std::string::npos);
  EXPECT_NE(*protector->Protect("s3cret!"), *sealed);  // a fresh nonce each time

  struct stat info {};
  ASSERT_EQ(::stat(KeyPath().c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0600u);
  ASSERT_EQ(::stat((dir.path().toStdString() + "/data/velmora").c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0700u);

  // Another run of the program finds the same key.
  const auto revealed = FileProtector(KeyPath())->Reveal(*sealed);
  ASSERT_TRUE(revealed.ok) << revealed.error;
  EXPECT_EQ(revealed.password, "s3cret!");
}

TEST_F(PasswordProtection, PlainOlderValuesAndEmptyPasswordsPassAsTheyAre) {
  auto protector = FileProtector(KeyPath());
  const auto legacy = protector->Reveal("plain-old");
  EXPECT_TRUE(legacy.ok);
  EXPECT_EQ(legacy.password, "plain-old");
  // An empty password stays empty instead of being sealed. Neither this nor reading a plain value
  // needs a key, so the key file must still be absent afterwards.
  EXPECT_EQ(protector->Protect(""), std::string());
  struct stat info {};
  EXPECT_NE(::stat(KeyPath().c_str(), &info), 0) << "no key is made before one is needed";
}

TEST_F(PasswordProtection, DamagedOrForeignValuesAreRefused) {
  const std::string sealed = *FileProtector(KeyPath())->Protect("pw");
  const std::string otherKey = dir.path().toStdString() + "/other.key";
  auto other = FileProtector(otherKey);
  // Gives the second protector a key of its own, so the refusals below are due to the values and
  // not to a missing key.
  ASSERT_TRUE(other->Protect("make a key"));
  const std::string cases[] = {
      sealed,                                    // someone else's key
      "velmora-secretbox-1:not base64 at all!",  // damaged text
      "velmora-secretbox-1:AAAA",                // too short for a nonce and a tag
      sealed.substr(0, sealed.size() - 4),       // cut
  };
  for (const std::string& value : cases) {
    const auto revealed = other->Reveal(value);
    EXPECT_FALSE(revealed.ok) << value;
    // A refusal returns no partial password, and the error text gives the caller something to
    // show.
    EXPECT_TRUE(revealed.password.empty());
    EXPECT_FALSE(revealed.error.empty());
  }
}

TEST_F(PasswordProtection, KeyFileThatOthersCanReadIsNotUsedNorReplaced) {
  ASSERT_TRUE(FileProtector(KeyPath())->Protect("pw"));
  ASSERT_EQ(::chmod(KeyPath().c_str(), 0644), 0);
  // A new protector has to take the key from the file, whose mode now lets others read it. It must
  // refuse rather than write a new key, since a replaced key could no longer open passwords sealed
  // with the old one.
  auto protector = FileProtector(KeyPath());
  EXPECT_FALSE(protector->Protect("pw")) << "an exposed key must not protect anything";
  struct stat info {};
  ASSERT_EQ(::stat(KeyPath().c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0644u) << "the user's file is left for them to look at";
}

TEST_F(PasswordProtection, AKeyGoesToTheFirstPlaceThatAnswers) {
  auto service = std::make_unique<CSwitchableSource>();
  service->available = false;
  // Ownership moves into the protector below, so this plain pointer is kept to look at the source
  // afterwards; it stays valid as long as that protector lives.
  CSwitchableSource* serviceView = service.get();
  std::vector<std::unique_ptr<CSecretKeySource>> sources;
  sources.push_back(std::move(service));
  sources.push_back(std::make_unique<CFileKeySource>(KeyPath()));
  CPasswordProtector withoutService(std::move(sources));
  // The sources are tried in the order given. The first does not answer, so the new key is stored
  // in the file and the first source stays empty.
  const std::string sealed = *withoutService.Protect("pw");
  EXPECT_FALSE(serviceView->stored);
  struct stat info {};
  EXPECT_EQ(::stat(KeyPath().c_str(), &info), 0);

  // Once a Secret Service answers, the file's key still opens what it sealed.
  auto answering = std::make_unique<CSwitchableSource>();
  std::vector<std::unique_ptr<CSecretKeySource>> both;
  both.push_back(std::move(answering));
  // The service now comes first but holds no key, so revealing has to go on to the file instead of
  // stopping at the first source that answers.
  both.push_back(std::make_unique<CFileKeySource>(KeyPath()));
  CPasswordProtector withService(std::move(both));
  EXPECT_EQ(withService.Reveal(sealed).password, "pw");
}

}  // namespace
