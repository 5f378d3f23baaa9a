// Fuzzes the site file reader. Whatever it accepts must write back into a file that reads
// to the same site, and the cached tree it reports must load.

#include "ftp/app/document/SiteFile.h"
#include "ftp/app/model/TreeArchive.h"
#include "ftp/engine/listing/ListParserFactory.h"
#include "platform/secrets/PasswordProtector.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

// The key lives in memory only: the fuzzer touches no file of the user's.
class CMemoryKeySource final : public platform::CSecretKeySource {
 public:
  bool Available() override { return true; }
  std::optional<platform::SecretKey> Load() override {
    return platform::SecretKey::FromBytes(bytes_, sizeof bytes_);
  }
  bool Store(const platform::SecretKey&) override { return false; }
  std::string Describe() const override { return "memory"; }

 private:
  unsigned char bytes_[platform::SecretKey::kSize] = {7};
};

platform::CPasswordProtector& Protector() {
  static platform::CPasswordProtector protector = [] {
    std::vector<std::unique_ptr<platform::CSecretKeySource>> sources;
    sources.push_back(std::make_unique<CMemoryKeySource>());
    return platform::CPasswordProtector(std::move(sources));
  }();
  return protector;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  std::vector<std::string> notices;
  const SiteFileRead read = ReadSiteFile(input, SiteSettings{}, Protector(), notices);
  if (!read.ok) {
    if (read.error.empty()) std::abort();
    return 0;
  }
  if (read.shortcut) return 0;

  CFolderTree tree(MakeListParser(read.site.hostType)->PathSeparator());
  if (read.hasTree) {
    std::size_t offset = read.treeOffset;
    if (!LoadFolderTree(input, offset, tree).ok || !tree.IsConsistent()) std::abort();
  }
  SiteFileHeader header = read.header;
  header.version = kFtpSiteFileVersion;
  const std::string written = WriteSiteFile(header, read.site, &tree, Protector(), notices);
  const SiteFileRead again = ReadSiteFile(written, SiteSettings{}, Protector(), notices);
  if (!again.ok || again.site.hostName != read.site.hostName || again.site.password != read.site.password ||
      again.site.port != read.site.port || again.site.siteDescription != read.site.siteDescription) {
    std::abort();
  }
  return 0;
}
