#pragma once
// The help window: the suite's pages in a browser of their own (no web browser needed),
// with the contents as a tree, an index of terms to type into, and a word search.

#include "framework/help/HelpBook.h"

#include <QWidget>

class QLineEdit;
class QListWidget;
class QPushButton;
class QTabWidget;
class QTextBrowser;
class QTreeWidget;

namespace framework {

class CHelpWindow : public QWidget {
 public:
  explicit CHelpWindow(HelpBook book, QWidget* parent = nullptr);

  // Shows "page.html#place" (relative to the help folder); a page the book does not have
  // shows the first page of the contents instead.
  void ShowTopic(const QString& topic);
  // What is shown, as a topic: "ftp/options.html#firewall".
  QString CurrentTopic() const;

  QTabWidget* Tabs() const { return tabs_; }
  QTreeWidget* ContentsTree() const { return contents_; }
  QLineEdit* IndexEdit() const { return indexEdit_; }
  QListWidget* IndexList() const { return indexList_; }
  QLineEdit* SearchEdit() const { return searchEdit_; }
  QListWidget* SearchResults() const { return searchResults_; }
  QTextBrowser* Browser() const { return browser_; }

 private:
  QWidget* BuildContentsTab();
  QWidget* BuildIndexTab();
  QWidget* BuildSearchTab();
  void FillIndex(const QString& start);
  void RunSearch();
  void OpenSearchHit(const QString& page);
  void PageShown();

  HelpBook book_;
  QTabWidget* tabs_;
  QTreeWidget* contents_;
  QLineEdit* indexEdit_;
  QListWidget* indexList_;
  QLineEdit* searchEdit_;
  QListWidget* searchResults_;
  QTextBrowser* browser_;
  QPushButton* back_;
  QPushButton* forward_;
  QString searchWords_;
};

}  // namespace framework
