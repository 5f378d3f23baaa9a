/*
 * Cuts a stream of arbitrary chunks into lines and passes each to the derived class's ParseLine,
 * which answers through AddFolder or AddFile. Both build a ListingEntry and end in Deliver, which
 * picks the receiver. A listing runs as BeginListing, then Feed with `end` set on the last chunk,
 * then EndListing; the sink is borrowed and must outlive that span.
 */
#include "ftp/engine/listing/ListParser.h"

#include "ftp/engine/listing/SizeText.h"

#include <cstring>

FileNode ListingEntry::TakeAsFile() {
  return FileNode{std::move(name), std::move(sizeText), size, std::move(info), std::move(rawLine)};
}

// The name is not carried over: it stays in the entry, while the other strings are moved out.
FolderNode ListingEntry::TakeAsFolder() {
  FolderNode folder;
  folder.sizeText = std::move(sizeText);
  folder.size = size;
  folder.info = std::move(info);
  folder.linkTarget = std::move(linkTarget);
  folder.rawLine = std::move(rawLine);
  return folder;
}

CListParser::CListParser() : thousandsSeparator_(LocaleThousandsSeparator()) {}

CListParser::~CListParser() = default;

void CListParser::BeginListing(CListingSink& sink) {
  sink_ = &sink;
  pendingLine_.clear();
  ResetForListing();
}

void CListParser::EndListing() {
  sink_ = nullptr;
  pendingLine_.clear();
}

void CListParser::AppendToPending(std::string_view piece) {
  // The first test keeps the subtraction below from wrapping. With 500 characters held, a piece of
  // 20 adds only its first 11.
  if (pendingLine_.size() >= kMaxLineLength) return;
  pendingLine_.append(piece.substr(0, kMaxLineLength - pendingLine_.size()));
}

void CListParser::Feed(std::string_view chunk, bool end) {
  const char* data = chunk.data();
  std::size_t pos = 0;
  while (pos < chunk.size()) {
    const void* found = std::memchr(data + pos, '\n', chunk.size() - pos);
    if (!found) {
      AppendToPending(chunk.substr(pos));
      break;
    }
    const std::size_t newline = static_cast<const char*>(found) - data;
    const std::string_view piece = chunk.substr(pos, newline - pos);
    // With nothing held over, the line lies whole inside this chunk and is parsed in place without
    // a copy.
    if (pendingLine_.empty()) {
      ParseLine(piece.substr(0, kMaxLineLength));
    } else {
      AppendToPending(piece);
      ParseLine(pendingLine_);
      // Cleared only after ParseLine returns, because the view passed to it points into this
      // buffer.
      pendingLine_.clear();
    }
    pos = newline + 1;
  }
  if (end) {
    // A listing whose last line lacks its line feed still shows that entry.
    if (!pendingLine_.empty()) {
      const std::string last = std::move(pendingLine_);
      pendingLine_.clear();
      ParseLine(last);
    }
    // Runs after the last line and while the sink is still set, so a derived class can still reach
    // it through Sink().
    FinishListing();
  }
}

void CListParser::Deliver(ListingEntry entry) {
  // A detached parse wins over the sink, so rereading a line adds no second entry to the listing.
  if (detached_) {
    *detached_ = std::move(entry);
  } else if (sink_) {
    sink_->AddEntry(std::move(entry));
  }
}

std::optional<ListingEntry> CListParser::ParseDetached(std::string_view line) {
  std::optional<ListingEntry> found;
  detached_ = &found;
  ParseLine(line);
  // The pointer refers to a local, so it must be reset before returning.
  detached_ = nullptr;
  return found;
}

ListingEntry CListParser::MakeEntry(EntryKind kind, std::string_view name,
                                     std::optional<std::string_view> sizeDecimal, std::string_view info,
                                     std::string_view rawLine) const {
  ListingEntry entry;
  entry.kind = kind;
  entry.name = name;
  // Without a size the text stays empty, which tells an unknown size from a real zero, shown as
  // "0KB".
  if (sizeDecimal) {
    entry.size = ParseDecimalPrefix(*sizeDecimal);
    entry.sizeText = FormatSizeText(entry.size, thousandsSeparator_);
  }
  entry.info = info;
  entry.rawLine = rawLine;
  return entry;
}

void CListParser::AddFolder(std::string_view name, std::optional<std::string_view> sizeDecimal,
                            std::string_view info, std::optional<std::string_view> linkTarget,
                            std::string_view rawLine) {
  ListingEntry entry = MakeEntry(EntryKind::Folder, name, sizeDecimal, info, rawLine);
  if (linkTarget) entry.linkTarget = std::string(*linkTarget);
  Deliver(std::move(entry));
}

void CListParser::AddFile(std::string_view name, std::optional<std::string_view> sizeDecimal,
                          std::string_view info, std::string_view rawLine) {
  Deliver(MakeEntry(EntryKind::File, name, sizeDecimal, info, rawLine));
}

namespace listing_text {

bool IsBlank(char c) { return c == ' '; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsAsciiLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

std::string_view TrimLineEnd(std::string_view line) {
  std::size_t length = line.size();
  while (length > 0) {
    const char c = line[length - 1];
    if (c != '\r' && c != '\n' && c != ' ' && c != '\t') break;
    --length;
  }
  return line.substr(0, length);
}

}  // namespace listing_text
