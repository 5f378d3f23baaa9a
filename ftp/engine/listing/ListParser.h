#pragma once
// Turns the text a server sends for LIST, as it streams in, into folder and file entries.
// There is one parser class per host type; the parser also carries the few path rules that
// differ between host types.

#include "framework/text/AsciiCase.h"
#include "ftp/engine/listing/FolderRecords.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

enum class EntryKind { File, Folder };

// The pages the Properties sheet of remote items shows for a host type.
enum class PropertyPages { None, General, GeneralAndPermissions };

// One entry of a listing, as the parser read it from one line.
struct ListingEntry {
  EntryKind kind = EntryKind::File;
  std::string name;
  std::string sizeText;  // display form; empty when the line gave no size
  std::int64_t size = 0;
  std::string info;
  std::optional<std::string> linkTarget;
  std::string rawLine;

  FileNode TakeAsFile();
  FolderNode TakeAsFolder();  // state Unlisted, no files
};

// Reads a kept raw line again with what the parser knows at the end of the listing.
using ReparseLine = std::function<std::optional<ListingEntry>(std::string_view rawLine)>;

// Where a parser delivers its entries: the folder model, or a plain collection.
class CListingSink {
 public:
  virtual ~CListingSink() = default;
  virtual void AddEntry(ListingEntry entry) = 0;
  // Called at the end of a listing whose early names may have been cut at a guessed name
  // column: the sink reads every raw line of the listed folder through `reparse` and takes
  // over entries whose name came out different.
  virtual void ReviseNames(const ReparseLine& reparse) = 0;
};

class CListParser {
 public:
  // The longest line handed to ParseLine; the rest of a longer line is dropped.
  static constexpr std::size_t kMaxLineLength = 511;

  CListParser();
  virtual ~CListParser();
  CListParser(const CListParser&) = delete;
  CListParser& operator=(const CListParser&) = delete;

  void BeginListing(CListingSink& sink);
  // Any chunk size works; a line cut by a chunk boundary is joined with the next chunk.
  // `end` marks the last chunk: an unfinished last line is parsed then too.
  void Feed(std::string_view chunk, bool end);
  void EndListing();

  virtual char PathSeparator() const { return '/'; }
  // Undo what OnEnterFolder added, after the server refused a folder.
  virtual void OnFolderInaccessible(std::string& /*path*/) const {}
  // Write a folder the way this host's CWD wants it.
  virtual void OnEnterFolder(std::string& /*path*/) const {}
  // Turn the folder in a PWD answer into a path in this host's notation.
  virtual void AdjustPwdPath(std::string& /*path*/) const {}
  virtual PropertyPages PropertiesPages() const = 0;
  // A fresh parser of the same class and settings, with none of this one's state.
  virtual std::unique_ptr<CListParser> NewParser() const = 0;

  void SetThousandsSeparator(std::string separator) { thousandsSeparator_ = std::move(separator); }
  const std::string& ThousandsSeparator() const { return thousandsSeparator_; }

 protected:
  virtual void ParseLine(std::string_view line) = 0;
  virtual void ResetForListing() {}
  virtual void FinishListing() {}

  // `sizeDecimal` is the size in bytes as decimal digits, or none when unknown.
  void AddFolder(std::string_view name, std::optional<std::string_view> sizeDecimal,
                 std::string_view info, std::optional<std::string_view> linkTarget,
                 std::string_view rawLine);
  void AddFile(std::string_view name, std::optional<std::string_view> sizeDecimal,
               std::string_view info, std::string_view rawLine);

  CListingSink* Sink() const { return sink_; }
  // Runs ParseLine on `line` and hands back what it found instead of giving it to the sink.
  std::optional<ListingEntry> ParseDetached(std::string_view line);

 private:
  ListingEntry MakeEntry(EntryKind kind, std::string_view name, std::optional<std::string_view> sizeDecimal,
                         std::string_view info, std::string_view rawLine) const;
  void Deliver(ListingEntry entry);
  void AppendToPending(std::string_view piece);

  CListingSink* sink_ = nullptr;
  std::optional<ListingEntry>* detached_ = nullptr;
  std::string pendingLine_;  // the start of a line whose end has not arrived yet
  std::string thousandsSeparator_;
};

// Helpers shared by the line rules.
namespace listing_text {
bool IsBlank(char c);
bool IsDigit(char c);
bool IsAsciiLetter(char c);
using ::StartsWithNoCase;
// Drops trailing carriage returns, line feeds, blanks and tabs.
std::string_view TrimLineEnd(std::string_view line);
}  // namespace listing_text
