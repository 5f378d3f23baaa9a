/*
 * Parses passive replies, builds the arguments for active mode and decides which host a data
 * connection may join. Parsers return nullopt and builders an empty string for input they can't
 * use, so callers must test the result. A host parsed from a reply never becomes the target:
 * ChoosePassiveTarget takes only the port from it and the host from the control connection.
 */
#include "ftp/engine/transfer/DataAddress.h"

#include <arpa/inet.h>

#include <array>
#include <charconv>

namespace transfer {
namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// A decimal number of one to five digits, no sign, no blanks.
std::optional<uint32_t> ReadNumber(std::string_view text) {
  // Five digits can't overflow 32 bits. from_chars stops quietly at the first non-digit, so the
  // end pointer is checked as well.
  if (text.empty() || text.size() > 5) return std::nullopt;
  uint32_t value = 0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

// "h1,h2,h3,h4,p1,p2", each 0 to 255.
std::optional<DataEndpoint> ReadSixNumbers(std::string_view run) {
  std::array<uint32_t, 6> numbers{};
  size_t count = 0;
  size_t start = 0;
  for (;;) {
    size_t comma = run.find(',', start);
    std::string_view field = run.substr(start, comma == run.npos ? run.npos : comma - start);
    auto value = ReadNumber(field);
    // The count is tested before the store, so a seventh number fails instead of writing past the
    // array. An empty field, as in "1,,2", fails in ReadNumber.
    if (!value || *value > 255 || count == numbers.size()) return std::nullopt;
    numbers[count++] = *value;
    if (comma == run.npos) break;
    start = comma + 1;
  }
  if (count != numbers.size() || (numbers[4] == 0 && numbers[5] == 0)) return std::nullopt;
  DataEndpoint endpoint;
  endpoint.host = std::to_string(numbers[0]) + "." + std::to_string(numbers[1]) + "." +
                  std::to_string(numbers[2]) + "." + std::to_string(numbers[3]);
  // High byte first: 4,1 gives 4 * 256 + 1 = 1025. With both at most 255 the result fits 16 bits.
  endpoint.port = static_cast<uint16_t>(numbers[4] * 256 + numbers[5]);
  return endpoint;
}

bool IsDottedIpv4(std::string_view text) {
  in_addr parsed{};
  return inet_pton(AF_INET, std::string(text).c_str(), &parsed) == 1;
}

}  // namespace

std::optional<DataEndpoint> ParsePassiveReply(std::string_view line) {
  // The numbers are the last run of digits and commas that holds six of them; text around
  // them, parentheses or none, varies from server to server. The reply code itself is not
  // part of the search.
  size_t limit = line.size();
  while (limit > 4) {
    size_t end = line.find_last_of("0123456789", limit - 1);
    if (end == std::string_view::npos || end < 4) return std::nullopt;
    size_t begin = end;
    while (begin > 4 && (IsDigit(line[begin - 1]) || line[begin - 1] == ',')) --begin;
    if (auto endpoint = ReadSixNumbers(line.substr(begin, end + 1 - begin))) return endpoint;
    // A run that fails is skipped whole and the search goes on to its left: in "227 (10,0,0,5,4,1)
    // 30 s" the run "30" fails first, then the six numbers match.
    limit = begin;
  }
  return std::nullopt;
}

std::optional<DataEndpoint> ParseExtendedPassiveReply(std::string_view line) {
  size_t open = line.find('(');
  if (open == std::string_view::npos || open + 1 >= line.size()) return std::nullopt;
  char delimiter = line[open + 1];
  // A digit as delimiter couldn't be told from the port's own digits.
  if (IsDigit(delimiter)) return std::nullopt;
  std::string_view rest = line.substr(open + 1);
  // d d d port d
  if (rest.size() < 5 || rest[1] != delimiter || rest[2] != delimiter) return std::nullopt;
  // In "(|||1025|)" rest starts at the first bar, so the port begins at index 3 and the closing
  // bar is found at 7.
  size_t portEnd = rest.find(delimiter, 3);
  if (portEnd == std::string_view::npos) return std::nullopt;
  auto port = ReadNumber(rest.substr(3, portEnd - 3));
  if (!port || *port == 0 || *port > 65535) return std::nullopt;
  return DataEndpoint{std::string(), static_cast<uint16_t>(*port)};
}

std::string BuildPortArgument(std::string_view dottedAddress, uint16_t port) {
  if (!IsDottedIpv4(dottedAddress)) return {};
  std::string argument(dottedAddress);
  for (char& c : argument) {
    if (c == '.') c = ',';
  }
  argument += "," + std::to_string(port >> 8) + "," + std::to_string(port & 0xFF);
  return argument;
}

std::string BuildExtendedPortArgument(std::string_view address, uint16_t port) {
  const bool ipv6 = address.find(':') != std::string_view::npos;
  if (!ipv6 && !IsDottedIpv4(address)) return {};
  // A scope suffix such as "%eth0" falls outside this set and gives an empty argument, as does a
  // bar that would break the fields apart.
  if (ipv6 && address.find_first_not_of("0123456789abcdefABCDEF:.") != std::string_view::npos) return {};
  return std::string(ipv6 ? "|2|" : "|1|") + std::string(address) + "|" + std::to_string(port) + "|";
}

PassiveTarget ChoosePassiveTarget(const DataEndpoint& announced, std::string_view controlPeer) {
  PassiveTarget target;
  target.endpoint = {std::string(controlPeer), announced.port};
  // The empty host of a 229 reply names no other server, so it doesn't count as replaced.
  target.replaced = !announced.host.empty() && announced.host != controlPeer;
  return target;
}

bool IsAcceptableDataPeer(std::string_view incomingAddress, std::string_view controlPeer) {
  // The texts are compared as they stand, so both addresses must be spelled the same way. An empty
  // incoming address is refused even when controlPeer is empty too.
  return !incomingAddress.empty() && incomingAddress == controlPeer;
}

}  // namespace transfer
