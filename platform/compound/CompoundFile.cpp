#include "platform/compound/CompoundFile.h"

#include <gsf/gsf.h>

#include <memory>
#include <mutex>

namespace platform {
namespace {

constexpr std::string_view kSignature = "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1";

void EnsureGsf() {
  static std::once_flag once;
  std::call_once(once, [] { gsf_init(); });
}

struct ObjectUnref {
  void operator()(void* object) const {
    if (object) g_object_unref(object);
  }
};
template <typename T>
using GsfPtr = std::unique_ptr<T, ObjectUnref>;

std::string TakeError(GError* error, const char* fallback) {
  std::string text = error && error->message ? error->message : fallback;
  if (error) g_error_free(error);
  return text;
}

}  // namespace

bool LooksLikeCompoundFile(std::string_view bytes) { return bytes.substr(0, kSignature.size()) == kSignature; }

CompoundStream ReadCompoundStream(std::string_view fileBytes, const std::string& name,
                                  std::size_t maxBytes) {
  EnsureGsf();
  CompoundStream result;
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
  GsfPtr<GsfInput> stream(gsf_infile_child_by_name(storage.get(), name.c_str()));
  if (!stream) {
    result.error = "the compound file holds no \"" + name + "\" stream";
    return result;
  }
  const gsf_off_t size = gsf_input_size(stream.get());
  if (size < 0 || static_cast<std::uint64_t>(size) > maxBytes) {
    result.error = "the \"" + name + "\" stream is too large";
    return result;
  }
  result.bytes.resize(static_cast<std::size_t>(size));
  if (size > 0 && !gsf_input_read(stream.get(), static_cast<std::size_t>(size),
                                  reinterpret_cast<guint8*>(result.bytes.data()))) {
    result.bytes.clear();
    result.error = "the \"" + name + "\" stream is cut short";
    return result;
  }
  result.ok = true;
  return result;
}

bool WriteCompoundFile(const std::string& path, const std::string& name, std::string_view bytes,
                       std::string* errorText) {
  EnsureGsf();
  GError* error = nullptr;
  GsfPtr<GsfOutput> file(gsf_output_stdio_new(path.c_str(), &error));
  if (!file) {
    if (errorText) *errorText = TakeError(error, "the file cannot be created");
    return false;
  }
  GsfPtr<GsfOutfile> storage(gsf_outfile_msole_new(file.get()));
  GsfPtr<GsfOutput> stream(storage ? gsf_outfile_new_child(storage.get(), name.c_str(), FALSE) : nullptr);
  bool ok = stream && gsf_output_write(stream.get(), bytes.size(), reinterpret_cast<const guint8*>(bytes.data()));
  if (stream) ok = gsf_output_close(stream.get()) && ok;
  if (storage) ok = gsf_output_close(GSF_OUTPUT(storage.get())) && ok;
  // Closing the storage closes the file below it as well.
  if (!gsf_output_is_closed(file.get())) ok = gsf_output_close(file.get()) && ok;
  if (!ok && errorText) *errorText = "the compound file could not be written";
  return ok;
}

}  // namespace platform
