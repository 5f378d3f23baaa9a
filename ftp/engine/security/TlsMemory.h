#pragma once
// Which servers spoke TLS before. A server that did and now offers none may have had it
// taken away by someone in between, who would then read the password; the login asks
// before it goes on in clear text.

#include <cstdint>
#include <string>

class CTlsMemory {
 public:
  virtual ~CTlsMemory() = default;
  virtual bool SpokeTlsBefore(const std::string& host, int32_t port) const = 0;
  virtual void RememberTls(const std::string& host, int32_t port) = 0;
};

// Kept in the settings store with the site's other options ("Site Options\<host>:<port>").
class CStoredTlsMemory final : public CTlsMemory {
 public:
  bool SpokeTlsBefore(const std::string& host, int32_t port) const override;
  void RememberTls(const std::string& host, int32_t port) override;
};
