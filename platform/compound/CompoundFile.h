#pragma once
// Structured storage ("compound") files as mail programs of the other platform attach
// them: one named stream inside is the document. Read and write through libgsf.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

// Whether `bytes` start with the compound-file signature D0 CF 11 E0 A1 B1 1A E1.
bool LooksLikeCompoundFile(std::string_view bytes);

struct CompoundStream {
  bool ok = false;
  std::string bytes;
  std::string error;  // for the user, when !ok
};

// The stream `name` of the compound file held in `fileBytes`; refused when the file is
// damaged, the stream is missing or larger than `maxBytes`.
CompoundStream ReadCompoundStream(std::string_view fileBytes, const std::string& name,
                                  std::size_t maxBytes);

// A compound file at `path` holding `bytes` as the stream `name`. A class identifier
// ("{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}") marks the root storage with the program that
// opens it; an empty one leaves the root unmarked.
bool WriteCompoundFile(const std::string& path, const std::string& name, std::string_view bytes,
                       std::string* error = nullptr, const std::string& classId = {});

// The 16 bytes a class identifier is stored as, or none when the text is not one.
std::optional<std::array<std::uint8_t, 16>> ClassIdBytes(const std::string& classId);

}  // namespace platform
