#pragma once
// The suite's help pages as one book: the contents (from contents.txt in the help folder,
// one page per line, two spaces of indent per level), the index (each page's
// <meta name="keywords">, terms separated by ';', a term may end in "#anchor"), and a
// word search over the pages' text. Everything is read once from plain files.

#include <QString>
#include <QStringList>

#include <vector>

namespace framework {

struct HelpContentsEntry {
  QString page;   // relative to the help folder, e.g. "ftp/options.html"
  QString title;  // the page's <title>
  int depth = 0;
};

struct HelpIndexEntry {
  QString term;
  QString target;  // page, with "#anchor" where the term names a place in it
};

struct HelpSearchHit {
  QString page;
  QString title;
  int score = 0;  // how often the words occur; higher first
};

class HelpBook {
 public:
  // Reads `folder`; an empty book when it has no contents.txt.
  static HelpBook Load(const QString& folder);

  bool IsEmpty() const { return contents_.empty(); }
  const QString& Folder() const { return folder_; }
  const std::vector<HelpContentsEntry>& Contents() const { return contents_; }
  // Sorted by term, case ignored.
  const std::vector<HelpIndexEntry>& Index() const { return index_; }
  // Pages holding every word of `query` (case ignored), best first.
  std::vector<HelpSearchHit> Search(const QString& query) const;
  // The page with an element whose id is `anchor`; empty when none has it.
  QString PageWithAnchor(const QString& anchor) const;
  QString TitleOf(const QString& page) const;

 private:
  struct Page {
    QString path;
    QString title;
    QString text;  // lower-cased words, tags removed
    QStringList anchors;
  };

  QString folder_;
  std::vector<HelpContentsEntry> contents_;
  std::vector<HelpIndexEntry> index_;
  std::vector<Page> pages_;
};

}  // namespace framework
