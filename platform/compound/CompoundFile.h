#pragma once
// Structured storage ("compound") files as mail programs of the other platform attach
// them: one named stream inside is the document. Read and write through libgsf.

#include <cstddef>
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

// A compound file at `path` holding `bytes` as the stream `name`.
bool WriteCompoundFile(const std::string& path, const std::string& name, std::string_view bytes,
                       std::string* error = nullptr);

}  // namespace platform
