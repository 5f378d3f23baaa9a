#pragma once
// A password protector whose key lives in a file of the test's own folder, so that no test
// depends on a Secret Service or touches the user's key.

#include "platform/secrets/PasswordProtector.h"

#include <memory>
#include <string>
#include <vector>

inline std::unique_ptr<platform::CPasswordProtector> MakeTestProtector(const std::string& keyPath) {
  std::vector<std::unique_ptr<platform::CSecretKeySource>> sources;
  sources.push_back(std::make_unique<platform::CFileKeySource>(keyPath));
  return std::make_unique<platform::CPasswordProtector>(std::move(sources));
}
