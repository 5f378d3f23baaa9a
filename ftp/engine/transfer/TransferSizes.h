#pragma once
// Where a transfer learns the size of a file before it has it: the server's 150 reply, and
// the size the listing showed, which travels with the local name of a retrieve.

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace transfer {

// The number just before the first "bytes" of a 150 line ("... (1234 bytes)." gives 1234);
// 0 when there is none.
int64_t ExpectedSizeFromReply(std::string_view line);

// The attached data of a local name entry that carries the listed size.
std::vector<uint8_t> AttachListedSize(int64_t size);
// The listed size an entry's attached data carries, if it carries one.
std::optional<int64_t> ListedSize(std::span<const uint8_t> attached);

}  // namespace transfer
