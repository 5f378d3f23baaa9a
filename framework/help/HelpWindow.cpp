/*
 * Shows the help book in a text browser beside three tabs: contents tree, index and word search.
 * Entries in the tabs carry a topic, which goes through ShowTopic to the browser; the browser's
 * sourceChanged signal then leads to PageShown, which updates the title and the tree. Links, Back
 * and Forward end in the same signal, so the window follows the page however it was reached. The
 * constructor shows no page, so the caller has to follow it with ShowTopic.
 */
#include "framework/help/HelpWindow.h"

#include <QDir>
#include <QFile>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSplitter>
#include <QTabWidget>
#include <QTextBrowser>
#include <QTextDocument>
#include <QTreeWidget>
#include <QUrl>
#include <QVBoxLayout>

#include <vector>

namespace framework {
namespace {

// Holds the topic an entry opens: a bare page in the tree and the search results, a page with an
// optional "#place" in the index.
constexpr int kTargetRole = Qt::UserRole;

void Name(QWidget* control, const QString& name, const QString& whatsThis) {
  control->setAccessibleName(name);
  control->setWhatsThis(whatsThis);
}

// A test or a screen reader following the pages may ask for each page shown to be noted
// in a file (one "shown<TAB>topic" line each).
void Report(const QString& topic) {
  // Nothing is written unless the variable names a file; a file that cannot be opened is passed
  // over silently.
  const QString path = qEnvironmentVariable("VELMORA_HELP_REPORT");
  if (path.isEmpty()) return;
  QFile file(path);
  if (file.open(QIODevice::Append)) file.write(("shown\t" + topic + '\n').toUtf8());
}

}  // namespace

CHelpWindow::CHelpWindow(HelpBook book, QWidget* parent)
    : QWidget(parent, Qt::Window), book_(std::move(book)) {
  setObjectName(QStringLiteral("helpWindow"));
  setWindowTitle(tr("Velmora Help"));
  resize(900, 620);

  back_ = new QPushButton(tr("< &Back"), this);
  forward_ = new QPushButton(tr("&Forward >"), this);
  auto* home = new QPushButton(tr("&Contents"), this);
  Name(back_, tr("Back"), tr("Goes back to the page shown before this one."));
  Name(forward_, tr("Forward"), tr("Goes forward again to the page you went back from."));
  Name(home, tr("Contents"), tr("Shows the first page of the contents: the suite's help."));
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(back_);
  buttons->addWidget(forward_);
  buttons->addWidget(home);
  buttons->addStretch(1);

  tabs_ = new QTabWidget(this);
  // The mnemonic is on the "o" because Alt+C already belongs to the Contents button above.
  tabs_->addTab(BuildContentsTab(), tr("C&ontents"));
  tabs_->addTab(BuildIndexTab(), tr("&Index"));
  tabs_->addTab(BuildSearchTab(), tr("&Search"));
  Name(tabs_, tr("Contents, index and search"),
       tr("Find a page by the contents, by a term of the index, or by words it holds."));

  browser_ = new QTextBrowser(this);
  // Topics are relative names, and the browser finds them through this folder.
  browser_->setSearchPaths({book_.Folder()});
  // Links to outside addresses go to the desktop's handler instead of being loaded as help pages.
  browser_->setOpenExternalLinks(true);
  Name(browser_, tr("Help page"),
       tr("The help page. Underlined words lead to other pages; Back returns."));

  auto* splitter = new QSplitter(this);
  splitter->addWidget(tabs_);
  splitter->addWidget(browser_);
  splitter->setStretchFactor(1, 1);
  // Adds up to the 900 of the initial width; on resizing, the stretch factor gives the extra room
  // to the page.
  splitter->setSizes({260, 640});

  auto* layout = new QVBoxLayout(this);
  layout->addLayout(buttons);
  layout->addWidget(splitter, 1);

  connect(back_, &QPushButton::clicked, browser_, &QTextBrowser::backward);
  connect(forward_, &QPushButton::clicked, browser_, &QTextBrowser::forward);
  // The browser's own history decides when the two buttons work; they start disabled below because
  // there is no history yet.
  connect(browser_, &QTextBrowser::backwardAvailable, back_, &QPushButton::setEnabled);
  connect(browser_, &QTextBrowser::forwardAvailable, forward_, &QPushButton::setEnabled);
  // An empty topic matches no page, so ShowTopic falls back to the first page of the contents.
  connect(home, &QPushButton::clicked, this, [this] { ShowTopic(QString()); });
  connect(browser_, &QTextBrowser::sourceChanged, this, [this] { PageShown(); });
  back_->setEnabled(false);
  forward_->setEnabled(false);
}

QWidget* CHelpWindow::BuildContentsTab() {
  contents_ = new QTreeWidget;
  contents_->setHeaderHidden(true);
  Name(contents_, tr("Contents"), tr("The pages of the help, by subject. Choose one to read it."));
  // The path from the top level to the last item added: parents[i] is the latest item at depth i.
  std::vector<QTreeWidgetItem*> parents;
  for (const HelpContentsEntry& entry : book_.Contents()) {
    // Cutting the path to the entry's depth leaves its parent last. After depths 0, 1 another 1
    // cuts two items to one, making it a sibling. The minimum means the path never grows here: a
    // jump from depth 0 to 3 simply makes a child of the previous entry, with no null parents.
    parents.resize(static_cast<size_t>(std::min<int>(entry.depth, static_cast<int>(parents.size()))));
    auto* item = parents.empty() ? new QTreeWidgetItem(contents_) : new QTreeWidgetItem(parents.back());
    item->setText(0, entry.title);
    item->setData(0, kTargetRole, entry.page);
    parents.push_back(item);
  }
  contents_->expandToDepth(0);
  // Activation covers the keyboard, the click signal below covers a single mouse click.
  // PageShown's setCurrentItem raises neither, so following the page does not open it again.
  connect(contents_, &QTreeWidget::itemActivated, this,
          [this](QTreeWidgetItem* item) { ShowTopic(item->data(0, kTargetRole).toString()); });
  connect(contents_, &QTreeWidget::itemClicked, this,
          [this](QTreeWidgetItem* item) { ShowTopic(item->data(0, kTargetRole).toString()); });
  return contents_;
}

QWidget* CHelpWindow::BuildIndexTab() {
  auto* tab = new QWidget;
  auto* label = new QLabel(tr("&Type the first letters of a term:"), tab);
  indexEdit_ = new QLineEdit(tab);
  label->setBuddy(indexEdit_);
  indexList_ = new QListWidget(tab);
  Name(indexEdit_, tr("Type the first letters of a term:"),
       tr("The list below moves to the terms that begin with what you type. Enter opens the first."));
  Name(indexList_, tr("Index terms"), tr("The terms of the index. Choose one to open its page."));
  auto* layout = new QVBoxLayout(tab);
  layout->addWidget(label);
  layout->addWidget(indexEdit_);
  layout->addWidget(indexList_, 1);
  // Fills the list with every term at the start; indexList_ must exist by now.
  FillIndex(QString());
  connect(indexEdit_, &QLineEdit::textChanged, this, &CHelpWindow::FillIndex);
  connect(indexEdit_, &QLineEdit::returnPressed, this, [this] {
    // The list holds only matching terms, so its first item is the first match; with no match
    // Enter does nothing.
    if (indexList_->count() > 0) ShowTopic(indexList_->item(0)->data(kTargetRole).toString());
  });
  connect(indexList_, &QListWidget::itemActivated, this,
          [this](QListWidgetItem* item) { ShowTopic(item->data(kTargetRole).toString()); });
  connect(indexList_, &QListWidget::itemClicked, this,
          [this](QListWidgetItem* item) { ShowTopic(item->data(kTargetRole).toString()); });
  return tab;
}

QWidget* CHelpWindow::BuildSearchTab() {
  auto* tab = new QWidget;
  auto* label = new QLabel(tr("&Words to look for:"), tab);
  searchEdit_ = new QLineEdit(tab);
  label->setBuddy(searchEdit_);
  auto* find = new QPushButton(tr("&List Pages"), tab);
  searchResults_ = new QListWidget(tab);
  Name(searchEdit_, tr("Words to look for:"),
       tr("Type one or more words; the pages that hold all of them are listed below."));
  Name(find, tr("List Pages"), tr("Lists the pages that hold every word typed above, the best first."));
  Name(searchResults_, tr("Pages found"), tr("The pages that hold the words. Choose one to read it."));
  auto* row = new QHBoxLayout;
  row->addWidget(searchEdit_, 1);
  row->addWidget(find);
  auto* layout = new QVBoxLayout(tab);
  layout->addWidget(label);
  layout->addLayout(row);
  layout->addWidget(searchResults_, 1);
  connect(find, &QPushButton::clicked, this, &CHelpWindow::RunSearch);
  connect(searchEdit_, &QLineEdit::returnPressed, this, &CHelpWindow::RunSearch);
  connect(searchResults_, &QListWidget::itemActivated, this,
          [this](QListWidgetItem* item) { OpenSearchHit(item->data(kTargetRole).toString()); });
  connect(searchResults_, &QListWidget::itemClicked, this,
          [this](QListWidgetItem* item) { OpenSearchHit(item->data(kTargetRole).toString()); });
  return tab;
}

// Rebuilds the list with the terms that begin with the typed text, in the order of the sorted
// index. "fi" keeps "Firewall" but not "Profile"; blank input keeps all terms.
void CHelpWindow::FillIndex(const QString& start) {
  indexList_->clear();
  const QString typed = start.trimmed();
  for (const HelpIndexEntry& entry : book_.Index()) {
    if (!typed.isEmpty() && !entry.term.startsWith(typed, Qt::CaseInsensitive)) continue;
    auto* item = new QListWidgetItem(entry.term, indexList_);
    item->setData(kTargetRole, entry.target);
  }
}

void CHelpWindow::RunSearch() {
  searchResults_->clear();
  // Kept apart from the field, which the user may edit before choosing a result; OpenSearchHit
  // needs the words that produced the list.
  searchWords_ = searchEdit_->text().trimmed();
  const std::vector<HelpSearchHit> hits = book_.Search(searchWords_);
  for (const HelpSearchHit& hit : hits) {
    auto* item = new QListWidgetItem(hit.title, searchResults_);
    item->setData(kTargetRole, hit.page);
  }
  // This line carries no target, so choosing it gives OpenSearchHit an empty page.
  if (hits.empty()) new QListWidgetItem(tr("No page holds all of these words."), searchResults_);
}

void CHelpWindow::OpenSearchHit(const QString& page) {
  // Catches the "no page" line; ShowTopic would otherwise jump to the first page of the contents.
  if (page.isEmpty()) return;
  ShowTopic(page);
  // The first word found is selected, so that the reader sees why the page was listed.
  const QString first = searchWords_.section(' ', 0, 0, QString::SectionSkipEmpty);
  if (!first.isEmpty()) browser_->find(first);
}

// Splits at the first '#': "ftp/options.html#firewall" gives the page "ftp/options.html" and the
// place "firewall".
void CHelpWindow::ShowTopic(const QString& topic) {
  QString page = topic.section('#', 0, 0);
  const QString place = topic.section('#', 1);
  // Load gives each page a title, so an empty one means that the book does not have the page.
  const bool known = !page.isEmpty() && !book_.TitleOf(page).isEmpty();
  // The place is dropped along with the unknown page. An empty book has no first page to offer, so
  // the request then goes to the browser as it is.
  if (!known && !book_.Contents().empty()) {
    browser_->setSource(QUrl(book_.Contents().front().page));
    return;
  }
  QUrl url(page);
  if (!place.isEmpty()) url.setFragment(place);
  browser_->setSource(url);
}

QString CHelpWindow::CurrentTopic() const {
  const QUrl source = browser_->source();
  QString page = source.path();
  const QString folder = QDir(book_.Folder()).absolutePath() + '/';
  // The source may be relative or a full path; cutting off the folder brings both to the form
  // ShowTopic accepts.
  if (page.startsWith(folder)) page = page.mid(folder.size());
  return source.hasFragment() ? page + '#' + source.fragment() : page;
}

void CHelpWindow::PageShown() {
  const QString topic = CurrentTopic();
  // Titles and tree items know pages only, so the place is cut off for both; Report still gets the
  // whole topic.
  const QString page = topic.section('#', 0, 0);
  setWindowTitle(tr("Velmora Help - %1").arg(book_.TitleOf(page)));
  // The contents follow the page, so that the reader sees where it stands.
  for (QTreeWidgetItemIterator it(contents_); *it; ++it) {
    if ((*it)->data(0, kTargetRole).toString() == page) {
      contents_->setCurrentItem(*it);
      break;
    }
  }
  Report(topic);
}

}  // namespace framework
