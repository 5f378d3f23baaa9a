#pragma once
// Finger addresses: the forms a user or another program writes ("jo@host", "@host",
// "host/jo", "finger://host:7979/jo", "<URL:finger://jo@host>") read into one site, and
// the site written back as a finger:// address.

#include <optional>
#include <string>
#include <string_view>

namespace finger {

constexpr int kFingerPort = 79;
// The longest host and user the site fields take: a host name has at most 255 characters,
// and a finger request is one short line. Site files are held to the same.
constexpr size_t kMaxHostLength = 255;
constexpr size_t kMaxUserLength = 256;

struct FingerSite {
  std::string host;
  int port = kFingerPort;
  std::string user;  // empty asks for every user
  bool operator==(const FingerSite&) const = default;
};

// The site the text names, host and user percent-decoded; nothing when no host remains,
// when host or user would carry CR, LF or NUL, or when the port is not 1 to 65535.
std::optional<FingerSite> ParseFingerAddress(std::string_view text);

// "finger://" host [":" port when not 79] ["/" user when there is one], host and user
// percent-encoded, so that ParseFingerAddress gives the same site back.
std::string FingerAddressOf(const FingerSite& site);

// "user@host", or the host alone for a query of every user.
std::string DisplayNameOf(const FingerSite& site);

}  // namespace finger
