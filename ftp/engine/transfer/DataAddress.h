#pragma once
// The addresses of a data connection: what a passive reply names, what a PORT command
// carries, and the rule that the data connection only ever joins the control
// connection's peer.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace transfer {

struct DataEndpoint {
  std::string host;  // dotted IPv4 text
  uint16_t port = 0;

  bool operator==(const DataEndpoint&) const = default;
};

// A 227 reply: the six numbers h1,h2,h3,h4,p1,p2 nearest the end of the line, with or
// without parentheses and whatever text stands around them.
std::optional<DataEndpoint> ParsePassiveReply(std::string_view line);

// A 229 reply: "(|||port|)" with any delimiter character; it names only a port, so the
// host is left empty (the data connection then goes to the control connection's peer).
std::optional<DataEndpoint> ParseExtendedPassiveReply(std::string_view line);

// The argument of PORT for a dotted IPv4 address and a port: "10,0,0,5,4,1".
// Empty when the address is not dotted IPv4.
std::string BuildPortArgument(std::string_view dottedAddress, uint16_t port);

// The argument of EPRT for an IPv4 or IPv6 address and a port: "|1|10.0.0.5|1025|",
// "|2|::1|1025|". Empty for anything else.
std::string BuildExtendedPortArgument(std::string_view address, uint16_t port);

// Where a passive data connection really goes: always to the control connection's peer.
// `replaced` tells that the server named another host (the caller logs it).
struct PassiveTarget {
  DataEndpoint endpoint;
  bool replaced = false;
};
PassiveTarget ChoosePassiveTarget(const DataEndpoint& announced, std::string_view controlPeer);

// An incoming active-mode data connection is accepted only from the control connection's
// peer.
bool IsAcceptableDataPeer(std::string_view incomingAddress, std::string_view controlPeer);

}  // namespace transfer
