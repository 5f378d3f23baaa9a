/*
 * Converts remote folders between plain paths and a length-prefixed text: a server type, a prefix
 * length, then each segment after its character count. Both directions count in UTF-32, so an
 * accented letter outside ASCII is one character, not two bytes. Decoding is strict and gives
 * nothing when any part does not fit.
 */
#include "ftp/app/siteimport/FileZillaSites.h"

#include <QString>
#include <QStringList>

#include <cctype>
#include <optional>

namespace siteimport {
namespace {

// The server types of that format whose paths are written with `/` from a root, and those
// written with `\` after a drive.
bool IsSlashType(long type) { return type == 0 || type == 1 || type == 9; }
bool IsDriveType(long type) { return type == 3 || type == 8 || type == 10; }

// Reads a decimal number and the blank after it; nothing on anything else.
std::optional<std::size_t> ReadLength(const std::u32string& text, std::size_t& at) {
  std::size_t value = 0;
  const std::size_t start = at;
  // Six digits at most keep the value small; a seventh is no blank and fails the test below.
  while (at < text.size() && text[at] >= U'0' && text[at] <= U'9' && at - start < 6) {
    value = value * 10 + (text[at] - U'0');
    ++at;
  }
  if (at == start) return std::nullopt;
  if (at < text.size()) {
    if (text[at] != U' ') return std::nullopt;
    ++at;
  }
  return value;
}

}  // namespace

std::optional<std::string> DecodeFileZillaPath(std::string_view encoded, HostType) {
  const std::u32string text = QString::fromUtf8(encoded.data(), qsizetype(encoded.size())).toStdU32String();
  std::size_t at = 0;
  const auto type = ReadLength(text, at);
  if (!type || !(IsSlashType(long(*type)) || IsDriveType(long(*type)))) return std::nullopt;
  const auto prefixLength = ReadLength(text, at);
  if (!prefixLength || *prefixLength != 0) return std::nullopt;
  std::vector<std::u32string> segments;
  while (at < text.size()) {
    const auto length = ReadLength(text, at);
    // A length of zero or one that runs past the end would put the later segments out of step.
    if (!length || *length == 0 || at + *length > text.size()) return std::nullopt;
    segments.push_back(text.substr(at, *length));
    at += *length;
    if (at < text.size()) {
      if (text[at] != U' ') return std::nullopt;
      ++at;
    }
  }
  // "1 0 4 home 3 bob" becomes "/home/bob", "1 0" becomes "/", and "3 0 2 C: 4 data" becomes
  // "C:\data".
  std::u32string path;
  if (IsSlashType(long(*type))) {
    for (const std::u32string& segment : segments) path += U"/" + segment;
    if (path.empty()) path = U"/";
  } else {
    for (std::size_t i = 0; i < segments.size(); ++i) path += (i == 0 ? U"" : U"\\") + segments[i];
  }
  return QString::fromStdU32String(path).toStdString();
}

std::string EncodeFileZillaPath(std::string_view path, HostType) {
  if (path.empty()) return {};
  const QStringList segments =
      QString::fromUtf8(path.data(), qsizetype(path.size())).split(QLatin1Char('/'), Qt::SkipEmptyParts);
  // Type 1 and no prefix, whatever the host type: "/home/bob" becomes "1 0 4 home 3 bob".
  std::string encoded = "1 0";
  for (const QString& segment : segments) {
    encoded += " " + std::to_string(segment.toStdU32String().size()) + " " + segment.toStdString();
  }
  return encoded;
}

}  // namespace siteimport
