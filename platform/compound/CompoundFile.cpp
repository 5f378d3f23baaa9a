/*
 * Reads one named stream out of a compound file held in memory, and writes a new compound file
 * around a single stream, both through libgsf. Each direction first makes sure the library is
 * started, then layers its objects: raw bytes or file, storage on top, stream inside. Smart
 * pointers drop the references on every return path, and failures come back as text. A class
 * identifier is converted by ClassIdBytes before the output file is opened.
 */
#include "platform/compound/CompoundFile.h"

#include <gsf/gsf.h>

#include <memory>
#include <mutex>

namespace platform {
namespace {

// None of the eight bytes is zero, so building the view from a literal keeps the whole signature.
constexpr std::string_view kSignature = "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1";

// call_once makes concurrent first callers wait until gsf_init has finished.
void EnsureGsf() {
  static std::once_flag once;
  std::call_once(once, [] { gsf_init(); });
}

// Drops one reference instead of freeing, because libgsf objects are reference counted and a
// storage may hold on to the input or output below it.
struct ObjectUnref {
  void operator()(void* object) const {
    if (object) g_object_unref(object);
  }
};
template <typename T>
using GsfPtr = std::unique_ptr<T, ObjectUnref>;

// Takes over the error: the text is copied before the error is freed, so the caller must not use
// the pointer again. A null error gives the fallback.
std::string TakeError(GError* error, const char* fallback) {
  std::string text = error && error->message ? error->message : fallback;
  if (error) g_error_free(error);
  return text;
}

}  // namespace

// substr shortens itself to what is there, so input of fewer than eight bytes simply compares
// unequal.
bool LooksLikeCompoundFile(std::string_view bytes) { return bytes.substr(0, kSignature.size()) == kSignature; }

CompoundStream ReadCompoundStream(std::string_view fileBytes, const std::string& name,
                                  std::size_t maxBytes) {
  EnsureGsf();
  CompoundStream result;
  // FALSE leaves the bytes with the caller: libgsf reads them in place, so fileBytes must stay
  // valid until the function returns.
  GsfPtr<GsfInput> input(gsf_input_memory_new(reinterpret_cast<const guint8*>(fileBytes.data()),
                                              static_cast<gsf_off_t>(fileBytes.size()), FALSE));
  if (!input) {
    result.error = "the compound file cannot be read";
    return result;
  }
  GError* error = nullptr;
  GsfPtr<GsfInfile> storage(gsf_infile_msole_new(input.get(), &error));
  if (!storage) {
    result.error = "the compound file is damaged: " + TakeError(error, "unknown layout");
    return result;
  }
  // Looks only among the direct children of the root storage.
  GsfPtr<GsfInput> stream(gsf_infile_child_by_name(storage.get(), name.c_str()));
  if (!stream) {
    result.error = "the compound file holds no \"" + name + "\" stream";
    return result;
  }
  const gsf_off_t size = gsf_input_size(stream.get());
  // Checked before the buffer is sized, so a huge size claimed by the file allocates nothing. A
  // stream of exactly maxBytes is accepted.
  if (size < 0 || static_cast<std::uint64_t>(size) > maxBytes) {
    result.error = "the \"" + name + "\" stream is too large";
    return result;
  }
  result.bytes.resize(static_cast<std::size_t>(size));
  // An empty stream skips the read and counts as success with no bytes.
  if (size > 0 && !gsf_input_read(stream.get(), static_cast<std::size_t>(size),
                                  reinterpret_cast<guint8*>(result.bytes.data()))) {
    result.bytes.clear();
    result.error = "the \"" + name + "\" stream is cut short";
    return result;
  }
  result.ok = true;
  return result;
}

// "{01020304-0506-0708-090A-0B0C0D0E0F10}" becomes 04 03 02 01, 06 05, 08 07, then 09 to 10 in
// written order. Digits may be of either case.
std::optional<std::array<std::uint8_t, 16>> ClassIdBytes(const std::string& classId) {
  // {Data1-Data2-Data3-Data4a-Data4b}: the first three groups are stored little-endian, the
  // last two as they are written.
  static constexpr int kGroupDigits[] = {8, 4, 4, 4, 12};
  // 32 digits, four hyphens and two braces make 38; with the length fixed, the index below cannot
  // run past the closing brace.
  if (classId.size() != 38 || classId.front() != '{' || classId.back() != '}') return std::nullopt;
  std::array<std::uint8_t, 16> bytes{};
  size_t at = 1;
  size_t out = 0;
  for (int group = 0; group < 5; ++group) {
    if (group > 0 && classId[at++] != '-') return std::nullopt;
    // Six bytes hold the longest group, twelve digits.
    std::array<std::uint8_t, 6> groupBytes{};
    const int count = kGroupDigits[group] / 2;
    for (int i = 0; i < count; ++i) {
      unsigned value = 0;
      for (int d = 0; d < 2; ++d) {
        const char c = classId[at++];
        const int digit = c >= '0' && c <= '9'   ? c - '0'
                          : c >= 'A' && c <= 'F' ? c - 'A' + 10
                          : c >= 'a' && c <= 'f' ? c - 'a' + 10
                                                 : -1;
        if (digit < 0) return std::nullopt;
        value = value * 16 + static_cast<unsigned>(digit);
      }
      groupBytes[static_cast<size_t>(i)] = static_cast<std::uint8_t>(value);
    }
    for (int i = 0; i < count; ++i) {
      // Reverses the first three groups: in group 0, with four bytes, output 0 takes byte 3.
      const int from = group < 3 ? count - 1 - i : i;
      bytes[out++] = groupBytes[static_cast<size_t>(from)];
    }
  }
  return bytes;
}

bool WriteCompoundFile(const std::string& path, const std::string& name, std::string_view bytes,
                       std::string* errorText, const std::string& classId) {
  // Settled before the output is opened, so an invalid identifier leaves a file already at the
  // path untouched.
  std::optional<std::array<std::uint8_t, 16>> classBytes;
  if (!classId.empty()) {
    classBytes = ClassIdBytes(classId);
    if (!classBytes) {
      if (errorText) *errorText = "the class identifier is not valid";
      return false;
    }
  }
  EnsureGsf();
  GError* error = nullptr;
  GsfPtr<GsfOutput> file(gsf_output_stdio_new(path.c_str(), &error));
  if (!file) {
    if (errorText) *errorText = TakeError(error, "the file cannot be created");
    return false;
  }
  GsfPtr<GsfOutfile> storage(gsf_outfile_msole_new(file.get()));
  if (storage && classBytes) {
    gsf_outfile_msole_set_class_id(GSF_OUTFILE_MSOLE(storage.get()), classBytes->data());
  }
  // Without a storage the stream stays null, ok becomes false, and the closing steps below still
  // run for whatever exists.
  GsfPtr<GsfOutput> stream(storage ? gsf_outfile_new_child(storage.get(), name.c_str(), FALSE) : nullptr);
  bool ok = stream && gsf_output_write(stream.get(), bytes.size(), reinterpret_cast<const guint8*>(bytes.data()));
  // Closed from the inside out, since the storage writes its directory and allocation tables on
  // closing. Each close stands left of "&& ok", so it runs even after an earlier failure.
  if (stream) ok = gsf_output_close(stream.get()) && ok;
  if (storage) ok = gsf_output_close(GSF_OUTPUT(storage.get())) && ok;
  // Closing the storage closes the file below it as well.
  if (!gsf_output_is_closed(file.get())) ok = gsf_output_close(file.get()) && ok;
  if (!ok && errorText) *errorText = "the compound file could not be written";
  return ok;
}

}  // namespace platform
