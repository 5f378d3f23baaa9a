/*
 * Reads the help pages into memory once and answers look-ups from there. Load walks contents.txt
 * and runs each page's HTML through the small extractors, building the contents, the index and the
 * searchable text side by side. Search, PageWithAnchor and TitleOf then scan the loaded pages in
 * contents order, so a page changed on disk is seen only after another Load.
 */
#include "framework/help/HelpBook.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTextDocumentFragment>

#include <algorithm>

namespace framework {
namespace {

// A file that cannot be opened gives the same empty string as an empty one; Load skips the page in
// both cases.
QString ReadText(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return {};
  return QString::fromUtf8(file.readAll());
}

QString TitleOfHtml(const QString& html) {
  static const QRegularExpression title(QStringLiteral("<title>(.*?)</title>"),
                                        QRegularExpression::DotMatchesEverythingOption |
                                            QRegularExpression::CaseInsensitiveOption);
  const QRegularExpressionMatch match = title.match(html);
  // The detour through an HTML fragment turns entities into their characters, and simplified()
  // joins a title broken over several lines.
  return match.hasMatch() ? QTextDocumentFragment::fromHtml(match.captured(1)).toPlainText().simplified()
                          : QString();
}

QStringList KeywordsOf(const QString& html) {
  static const QRegularExpression keywords(
      QStringLiteral("<meta\\s+name=\"keywords\"\\s+content=\"([^\"]*)\""),
      QRegularExpression::CaseInsensitiveOption);
  const QRegularExpressionMatch match = keywords.match(html);
  if (!match.hasMatch()) return {};
  QStringList terms;
  for (const QString& term : match.captured(1).split(';')) {
    if (!term.trimmed().isEmpty()) terms << term.trimmed();
  }
  return terms;
}

QStringList AnchorsOf(const QString& html) {
  // The leading whitespace keeps attributes such as data-id from counting as anchors.
  static const QRegularExpression id(QStringLiteral("\\sid=\"([^\"]+)\""));
  QStringList anchors;
  for (auto it = id.globalMatch(html); it.hasNext();) anchors << it.next().captured(1);
  return anchors;
}

QString WordsOf(const QString& html) {
  static const QRegularExpression head(QStringLiteral("<head>.*?</head>"),
                                       QRegularExpression::DotMatchesEverythingOption |
                                           QRegularExpression::CaseInsensitiveOption);
  QString body = html;
  // Without the head, the title is not counted as body text; Search weighs it separately.
  body.remove(head);
  return QTextDocumentFragment::fromHtml(body).toPlainText().toLower().simplified();
}

}  // namespace

HelpBook HelpBook::Load(const QString& folder) {
  HelpBook book;
  book.folder_ = folder;
  const QString contents = ReadText(QDir(folder).filePath(QStringLiteral("contents.txt")));
  for (const QString& line : contents.split('\n')) {
    const QString page = line.trimmed();
    if (page.isEmpty() || page.startsWith('#')) continue;
    const QString html = ReadText(QDir(folder).filePath(page));
    if (html.isEmpty()) continue;
    // The trimmed name's position in the raw line is its indent: four spaces give 4, hence depth
    // 2.
    const int indent = static_cast<int>(line.indexOf(page));
    Page entry{page, TitleOfHtml(html), WordsOf(html), AnchorsOf(html)};
    // With this fallback TitleOf is never empty for a loaded page, which CHelpWindow::ShowTopic
    // relies on to tell known pages.
    if (entry.title.isEmpty()) entry.title = page;
    book.contents_.push_back({page, entry.title, indent / 2});
    for (const QString& term : KeywordsOf(html)) {
      // On page ftp/options.html, "Firewall#fw" becomes the term "Firewall" with the target
      // "ftp/options.html#fw".
      const qsizetype hash = term.indexOf('#');
      if (hash < 0) book.index_.push_back({term, page});
      else book.index_.push_back({term.left(hash).trimmed(), page + term.mid(hash)});
    }
    book.pages_.push_back(std::move(entry));
  }
  // Stable, so pages sharing a term stay in contents order.
  std::stable_sort(book.index_.begin(), book.index_.end(), [](const auto& a, const auto& b) {
    return a.term.compare(b.term, Qt::CaseInsensitive) < 0;
  });
  return book;
}

std::vector<HelpSearchHit> HelpBook::Search(const QString& query) const {
  const QStringList words = query.toLower().split(QRegularExpression(QStringLiteral("\\W+")),
                                                  Qt::SkipEmptyParts);
  std::vector<HelpSearchHit> hits;
  // Without this, a query with no words would match every page.
  if (words.isEmpty()) return hits;
  for (const Page& page : pages_) {
    int score = 0;
    bool all = true;
    for (const QString& word : words) {
      // Counts substrings, so "port" is also found in "transport". Two hits in the text and one in
      // the title score 2 + 5 = 7.
      const int count = static_cast<int>(page.text.count(word) + page.title.toLower().count(word) * 5);
      if (count == 0) {
        all = false;
        break;
      }
      score += count;
    }
    if (all) hits.push_back({page.path, page.title, score});
  }
  std::stable_sort(hits.begin(), hits.end(), [](const auto& a, const auto& b) { return a.score > b.score; });
  return hits;
}

QString HelpBook::PageWithAnchor(const QString& anchor) const {
  for (const Page& page : pages_) {
    if (page.anchors.contains(anchor)) return page.path;
  }
  return {};
}

QString HelpBook::TitleOf(const QString& page) const {
  for (const Page& entry : pages_) {
    if (entry.path == page) return entry.title;
  }
  return {};
}

}  // namespace framework
