/*
 * Reads login entries as a stream of words and makes an FTP site of an entry that passes the
 * checks. CNetrcWords yields the words, ReadNetrcSites gathers them in one Entry, and TakeEntry
 * checks that entry and adds the site or a message. An entry has no end mark, so it is closed by
 * the next "machine" or "default" word or by the end of the text.
 */
#include "ftp/app/siteimport/NetrcSites.h"

#include "ftp/app/siteimport/SiteChecks.h"

namespace siteimport {
namespace {

// Splits the file into its words: blanks, tabs and line ends separate them, and a word in
// double quotes may hold blanks (a backslash takes the next character as it is). A macro
// definition runs from the line after "macdef name" to the next empty line.
class CNetrcWords {
 public:
  explicit CNetrcWords(std::string_view text) : text_(text) {}

  std::optional<std::string> Next() {
    while (at_ < text_.size() && IsBlank(text_[at_])) ++at_;
    if (at_ >= text_.size()) return std::nullopt;
    std::string word;
    if (text_[at_] == '"') {
      ++at_;
      while (at_ < text_.size() && text_[at_] != '"') {
        // Steps over the backslash so that the next character is taken even if it is a quote:
        // "a\"b c" gives a"b c.
        if (text_[at_] == '\\' && at_ + 1 < text_.size()) ++at_;
        word += text_[at_++];
      }
      ++at_;
      return word;
    }
    while (at_ < text_.size() && !IsBlank(text_[at_])) word += text_[at_++];
    return word;
  }

  void SkipMacro() {
    // The search starts right after the macro's name, so the body is not read as keywords; with no
    // empty line it runs to the end of the text.
    const std::size_t end = text_.find("\n\n", at_);
    at_ = end == std::string_view::npos ? text_.size() : end + 2;
  }

 private:
  static bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }
  std::string_view text_;
  std::size_t at_ = 0;
};

struct Entry {
  bool open = false;  // a machine entry is being read
  std::string host;
  std::string login;
  std::optional<std::string> password;
  bool hasAccount = false;
};

void TakeEntry(const Entry& entry, ImportResult& result) {
  ImportedSite site;
  site.name = entry.host;
  site.host = entry.host;
  site.protocol = Protocol::Ftp;
  site.port = DefaultPort(site.protocol);
  site.anonymous = entry.login.empty() || entry.login == "anonymous" || entry.login == "ftp";
  std::string why;
  if (!CheckHost(site.host, why) || !CheckUser(entry.login, why)) {
    result.messages.push_back("The entry for \"" + entry.host + "\" was skipped: " + why + ".");
    return;
  }
  if (!site.anonymous) {
    site.user = entry.login;
    site.password = entry.password;
    if (site.password && !IsUsableSecret(*site.password)) {
      result.messages.push_back("The entry for \"" + entry.host + "\" was skipped: its password holds a line break.");
      return;
    }
  }
  if (entry.hasAccount) site.notKept.push_back("the account");
  result.sites.push_back(std::move(site));
}

}  // namespace

ImportResult ReadNetrcSites(std::string_view text) {
  ImportResult result;
  if (text.size() > std::size_t(kMaxImportFileBytes)) {
    result.messages.push_back("The file cannot be imported: it is larger than a .netrc file can be.");
    return result;
  }
  CNetrcWords words(text);
  Entry entry;
  auto finish = [&] {
    if (entry.open) TakeEntry(entry, result);
    // A fresh Entry keeps one machine's login and password from passing to the next.
    entry = Entry();
  };
  // The loop tests for a word, not its content, so an empty quoted word does not end it.
  while (auto word = words.Next()) {
    if (result.sites.size() >= kMaxImportedSites) break;
    if (*word == "machine") {
      finish();
      entry.open = true;
      entry.host = words.Next().value_or(std::string());
    } else if (*word == "default") {
      finish();
      result.messages.push_back("The \"default\" entry names no host and was skipped.");
    } else if (*word == "macdef") {
      words.Next();
      words.SkipMacro();
    } else if (*word == "login" || *word == "password" || *word == "account") {
      // The value is taken even when no entry is open, as after "default"; left in the stream, it
      // could be read as a keyword.
      std::string value = words.Next().value_or(std::string());
      if (!entry.open) continue;
      if (*word == "login") entry.login = std::move(value);
      else if (*word == "password") entry.password = std::move(value);
      else entry.hasAccount = true;
    }
  }
  finish();
  result.ok = true;
  return result;
}

}  // namespace siteimport
