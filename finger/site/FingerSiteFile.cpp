#include "finger/site/FingerSiteFile.h"

#include "framework/archive/ArchiveCodec.h"
#include "framework/text/SafeFile.h"

#include <cerrno>
#include <cstring>
#include <fstream>

namespace finger {
namespace {

constexpr std::uint32_t kHeaderMarker = 0xFFFFFFFF;
constexpr std::uint32_t kVersion = 0;
// A site file is a few hundred bytes; anything far larger is not one.
constexpr std::streamsize kMaxFileBytes = 1 << 20;

bool Usable(const FingerSite& site) {
  const auto clean = [](const std::string& text) {
    return text.find_first_of(std::string_view("\r\n\0", 3)) == std::string::npos;
  };
  return !site.host.empty() && clean(site.host) && clean(site.user) && site.port >= 1 &&
         site.port <= 65535;
}

}  // namespace

std::string EncodeSiteFile(const FingerSite& site) {
  std::string out;
  CArchiveWriter writer(out);
  writer.U32(kHeaderMarker);
  writer.U32(kVersion);
  writer.U32(0);  // the site follows in full
  writer.Text(FingerAddressOf(site));
  writer.Text(site.host);
  writer.Text(DisplayNameOf(site));
  writer.Text(site.host);
  writer.U32(static_cast<std::uint32_t>(site.port));
  writer.Text(site.user);
  return out;
}

std::optional<FingerSite> DecodeSiteFile(std::string_view bytes) {
  CArchiveReader reader(bytes);
  std::uint32_t first = 0;
  std::uint32_t version = 0;
  std::uint32_t addressOnly = 0;
  if (!reader.U32(first)) return std::nullopt;
  if (first == kHeaderMarker) {
    if (!reader.U32(version) || !reader.U32(addressOnly)) return std::nullopt;
  } else {
    addressOnly = first;
  }
  std::string address;
  if (!reader.Text(address) || !reader.SkipText() || !reader.SkipText()) return std::nullopt;
  if (addressOnly != 0) return ParseFingerAddress(address);

  FingerSite site;
  std::uint32_t port = 0;
  if (!reader.Text(site.host) || !reader.U32(port) || !reader.Text(site.user)) return std::nullopt;
  if (port > 65535) return std::nullopt;
  site.port = static_cast<int>(port);
  if (!Usable(site)) return std::nullopt;
  return site;
}

std::optional<FingerSite> ReadSiteFile(const std::string& path, std::string& error) {
  error.clear();
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    error = std::strerror(errno);
    return std::nullopt;
  }
  std::string bytes;
  bytes.resize(static_cast<size_t>(kMaxFileBytes) + 1);
  in.read(bytes.data(), kMaxFileBytes + 1);
  bytes.resize(static_cast<size_t>(in.gcount()));
  if (in.gcount() > kMaxFileBytes) {
    error = "too large";
    return std::nullopt;
  }
  auto site = DecodeSiteFile(bytes);
  if (!site) error = "damaged or not a finger site";
  return site;
}

bool WriteSiteFile(const std::string& path, const FingerSite& site, std::string& error) {
  error.clear();
  int code = 0;
  if (WriteFileAtomically(path, EncodeSiteFile(site), &code)) return true;
  error = std::strerror(code ? code : EIO);
  return false;
}

}  // namespace finger
