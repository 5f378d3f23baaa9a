/*
 * Shows a finger answer as text or as a table of users laid over it, with a notice strip along the
 * bottom. Lines, columns, rows and notices come in through the CFingerOutput methods; ClearOutput
 * resets them between answers, and SetTableColumns has to run before AddTableRow, which shapes a
 * row by columnCount_. The flag tableHidden_ decides whether commands, find and focus go to the
 * base text view or to the table. Rows keep the login as raw bytes beside the cells, and
 * FingerSelectedUsers hands those of the selected rows to FingerLogins with the queried site.
 */
#include "finger/output/ScrollWnd.h"

#include "finger/output/UserFollower.h"
#include "finger/texts/FingerTexts.h"
#include "framework/listctrl/BaseListCtrl.h"
#include "framework/text/ResText.h"
#include "framework/textview/TextViewPrompter.h"
#include "platform/process/ProcessLauncher.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QTreeView>

namespace finger {
namespace {

// Table cells show server text; control characters would break the row's drawing and
// could fool a screen reader, so each shows as the replacement character.
QString CellText(const std::string& bytes) {
  QString text = QString::fromUtf8(bytes);
  for (QChar& c : text) {
    const char16_t u = c.unicode();
    // The second range takes in DEL and the C1 controls, U+0080 to U+009F. A tab is replaced too,
    // and since one character stands for one, the text keeps its length.
    if (u < 0x20 || (u >= 0x7F && u < 0xA0)) c = QChar(0xFFFD);
  }
  return text;
}

constexpr int kCellSlack = 6;
// No column grows wider than this for its values; longer ones end in an ellipsis.
constexpr int kMaxColumnWidth = 480;
// Enough characters of a cell to reach that width in any font.
constexpr int kMeasuredCharacters = 160;

// Decides where a word ends for the whole-word search in RowMatches: letters and digits of any
// script count, and so does the underscore.
bool IsWordCharacter(QChar c) { return c.isLetterOrNumber() || c == '_'; }

bool AskManyUsers(QWidget* parent, int count) {
  const std::string question =
      FormatInserts(texts::kManyUsersQuestion, {std::to_string(count)});
  // Only Yes lets the launch go on; closing the box counts as a refusal.
  return QMessageBox::question(parent, QString::fromUtf8(texts::kManyUsersCaption.data(),
                                                         texts::kManyUsersCaption.size()),
                               QString::fromStdString(question)) == QMessageBox::Yes;
}

// A string_view need not end in a NUL, so the length is passed along with the pointer.
QString FromView(std::string_view text) { return QString::fromUtf8(text.data(), qsizetype(text.size())); }

}  // namespace

CScrollWnd::CScrollWnd(QWidget* parent)
    : CTextView(parent),
      table_(new framework::CBaseListCtrl(this)),
      notice_(new QLabel(this)),
      askManyUsers_(AskManyUsers) {
  setAccessibleName(tr("Answer"));
  table_->setObjectName(QStringLiteral("table%1").arg(kTableId));
  table_->SetViewType(framework::CBaseListCtrl::kDetails);
  QTreeView* details = table_->DetailsView();
  details->setEditTriggers(QAbstractItemView::NoEditTriggers);
  details->setAccessibleName(tr("Users"));
  // Commands act on whole rows, so the focus is drawn across the row and not on one cell.
  details->setAllColumnsShowFocus(true);
  // Every row is one line high: the view need not measure each row to lay them out.
  details->setUniformRowHeights(true);
  details->header()->setStretchLastSection(true);
  table_->hide();
  connect(details, &QAbstractItemView::doubleClicked, this, [this] { FingerSelectedUsers(); });
  connect(table_, &framework::CBaseListCtrl::ContextMenuRequested, this,
          [this](const QPoint& globalPos) { ShowTableMenu(globalPos); });
  // Return and the menu key act on the focused row; the list control knows no such keys.
  details->installEventFilter(this);

  notice_->setObjectName(QStringLiteral("notice"));
  notice_->setWordWrap(true);
  notice_->setAutoFillBackground(true);
  notice_->setBackgroundRole(QPalette::ToolTipBase);
  notice_->setForegroundRole(QPalette::ToolTipText);
  notice_->setMargin(4);
  notice_->hide();
}

CScrollWnd::~CScrollWnd() = default;

void CScrollWnd::SetViewPrompter(framework::CTextViewPrompter* prompter) {
  // The table's menu, its not-found notice and its printing read this pointer, while the base
  // class gets its own copy for the text. With null here the table's side falls back to
  // DefaultTextViewPrompter.
  prompter_ = prompter;
  SetPrompter(prompter);
}

void CScrollWnd::ClearOutput() {
  QAbstractItemModel* model = table_->Model();
  model->removeRows(0, model->rowCount());
  model->removeColumns(0, model->columnCount());
  columnCount_ = 0;
  // A WidenColumns call may still be queued from the last answer. With the widths gone it finds
  // nothing to apply to the columns of the next one.
  wantedWidths_.clear();
  leftover_.clear();
  // Goes together with ClearText: CopyText pairs received_ with the view's lines by index.
  received_.clear();
  ClearText();
  notice_->clear();
  notice_->hide();
  ShowTable(false);
  // ShowTable returns early when the table is already hidden, so the space of the hidden notice
  // has to be given back here.
  LayOutChildren();
}

void CScrollWnd::AppendLine(std::string_view line) {
  // One entry per line added to the view. A line added to the view alone would make the counts
  // differ, and CopyText would then stop using the received bytes.
  received_.emplace_back(line);
  AddLine(line);
}

namespace {

// A line shows as it came when nothing in it but tabs is a control byte: escape codes and
// the like are what the view took out.
bool PlainBesidesTabs(std::string_view line) {
  return std::none_of(line.begin(), line.end(), [](char c) {
    // Where char is signed, a byte of 0x80 or more is negative and would pass for a control byte;
    // the cast keeps UTF-8 text plain.
    const auto byte = static_cast<unsigned char>(c);
    return (byte < 0x20 && byte != '\t') || byte == 0x7F;
  });
}

}  // namespace

// Copies the received bytes only when the selection covers complete lines over their full width;
// otherwise the base class copies what the view shows. The selection is in screen rows, and a
// wrapped line takes several: a line on rows 4 to 6 is complete only if the selection starts at or
// before row 4 and reaches row 6.
std::string CScrollWnd::CopyText() const {
  const framework::CellBlock block = Selection();
  const framework::CTextLines& lines = Lines();
  // Equal counts make received_[line] the source of view line number line, and the check on the
  // bottom row keeps lines.Row within range below.
  const bool wholeRows = !block.Empty() && !Highlight().Active() && block.left <= 0 &&
                         block.right >= int64_t(lines.WidestRow()) && received_.size() == lines.LineCount() &&
                         block.bottom < int64_t(lines.RowCount());
  if (!wholeRows) return CTextView::CopyText();
  const size_t firstLine = lines.Row(size_t(block.top)).line;
  const size_t lastLine = lines.Row(size_t(block.bottom)).line;
  const bool startsLine = lines.FirstRowOfLine(firstLine) == size_t(block.top);
  // The bottom row is part of the selection, so its line is complete when no row follows or when
  // the next row belongs to another line.
  const bool endsLine = size_t(block.bottom) + 1 == lines.RowCount() ||
                        lines.Row(size_t(block.bottom) + 1).line != lastLine;
  if (!startsLine || !endsLine) return CTextView::CopyText();
  std::string text;
  for (size_t line = firstLine; line <= lastLine; ++line) {
    if (line != firstLine) text += "\r\n";
    // A line with other control bytes is copied as the view decoded it, so escape codes don't
    // reach the clipboard. The choice is made line by line, so one such line leaves the others as
    // received.
    text += PlainBesidesTabs(received_[line]) ? received_[line] : lines.LineText(line);
  }
  return text;
}

void CScrollWnd::AppendLeftover(std::string_view text) { leftover_ += text; }

// Columns are added to those already there, while columnCount_ takes the size of this list alone,
// so ClearOutput has to come between two listings.
void CScrollWnd::SetTableColumns(const std::vector<std::string>& titles) {
  for (const auto& title : titles) table_->AddColumn(CellText(title), 50);
  columnCount_ = static_cast<int>(titles.size());
}

// The row gets exactly columnCount_ cells: missing ones are empty and surplus ones are dropped.
// With three columns, a row of two cells gets an empty third, and a row of four loses its last.
void CScrollWnd::AddTableRow(const std::vector<std::string>& cells) {
  std::vector<QString> texts;
  for (int column = 0; column < columnCount_; ++column) {
    texts.push_back(column < int(cells.size()) ? CellText(cells[column]) : QString());
  }
  const int row = table_->InsertItem(-1, texts);
  // The login is kept as it came, so that a followed user is asked for by the same bytes.
  if (!cells.empty()) table_->SetItemData(row, QByteArray::fromStdString(cells.front()));
  // Each cell is measured once, and only as far as a column may grow; the columns are
  // widened once the rows that arrived together are in, not row by row.
  const QFontMetrics metrics(table_->DetailsView()->font());
  wantedWidths_.resize(size_t(columnCount_), 0);
  for (int column = 0; column < columnCount_; ++column) {
    // The cell's margins take 10 pixels; the rest keeps rounding from eliding the text.
    const QString measured = texts[column].left(kMeasuredCharacters);
    // A text 100 pixels wide asks for 100 + 10 + 6 = 116 pixels; one 600 wide asks for 616 and is
    // held to 480.
    const int wanted = std::min(kMaxColumnWidth, metrics.horizontalAdvance(measured) + 10 + kCellSlack);
    wantedWidths_[size_t(column)] = std::max(wantedWidths_[size_t(column)], wanted);
  }
  // The queued call runs once control is back in the event loop, and the flag keeps it to one call
  // however many rows come in before that. With this as its context, the call is dropped if the
  // window is destroyed first.
  if (!widenPending_) {
    widenPending_ = true;
    QMetaObject::invokeMethod(this, [this] { WidenColumns(); }, Qt::QueuedConnection);
  }
}

void CScrollWnd::WidenColumns() {
  widenPending_ = false;
  QHeaderView* header = table_->DetailsView()->header();
  // The widths can be fewer than the columns: after ClearOutput and SetTableColumns they stay
  // empty until the first new row arrives.
  for (int column = 0; column < columnCount_ && size_t(column) < wantedWidths_.size(); ++column) {
    // Columns only ever grow here, so one the user has dragged wider keeps its width.
    if (header->sectionSize(column) < wantedWidths_[size_t(column)])
      header->resizeSection(column, wantedWidths_[size_t(column)]);
  }
}

void CScrollWnd::ShowTable(bool show) {
  // Repeated calls with the same state do nothing, so the focus moves only on a real change.
  if (show == !tableHidden_) return;
  tableHidden_ = !show;
  table_->setVisible(show);
  if (show) {
    table_->raise();
    // The text view is now covered; if it kept the focus, keys would go to text the user can't
    // see.
    if (hasFocus()) table_->ActiveView()->setFocus();
  }
  LayOutChildren();
}

void CScrollWnd::ShowNotice(std::string_view text) {
  // Notices of one answer pile up, one to a line, until ClearOutput empties the label.
  QString shown = notice_->text();
  if (!shown.isEmpty()) shown += '\n';
  notice_->setText(shown + FromView(text));
  notice_->show();
  notice_->raise();
  LayOutChildren();
}

QString CScrollWnd::NoticeText() const { return notice_->isVisible() ? notice_->text() : QString(); }

void CScrollWnd::resizeEvent(QResizeEvent* event) {
  CTextView::resizeEvent(event);
  LayOutChildren();
}

// Gives the notice the height its wrapped text needs at the current width and the table the rest
// above it. In a window 300 pixels high a notice of 20 starts at 299 - 20 + 1 = 280, and the table
// ends at 279. Has to run after anything that changes the size, the notice text or what is
// visible.
void CScrollWnd::LayOutChildren() {
  QRect area = rect();
  if (notice_->isVisible()) {
    const int height = notice_->heightForWidth(area.width());
    notice_->setGeometry(area.left(), area.bottom() - height + 1, area.width(), height);
    area.setBottom(area.bottom() - height);
  }
  table_->setGeometry(area);
}

void CScrollWnd::focusInEvent(QFocusEvent* event) {
  // The window stands in for the table: focus given to it is passed on to the view the user sees.
  if (!tableHidden_) {
    table_->ActiveView()->setFocus();
    return;
  }
  CTextView::focusInEvent(event);
}

std::vector<int> CScrollWnd::SelectedRows() const {
  std::vector<int> rows;
  for (const QModelIndex& index : table_->SelectionModel()->selectedRows()) rows.push_back(index.row());
  // The selection model gives rows in no promised order; sorting makes copying and fingering
  // follow the table from top to bottom.
  std::sort(rows.begin(), rows.end());
  return rows;
}

bool CScrollWnd::CanRunCommand(int command) const {
  if (tableHidden_) return CanRun(Command(command));
  const int rows = table_->Model()->rowCount();
  switch (command) {
    // Copy needs a selected row, while the commands below need only a row in the table.
    case kCopy: return !SelectedRows().empty();
    case kInvertSelection: return rows > 0;
    case kFindNext: return rows > 0 && !FindSettings().text.empty();
    case kSelectAll:
    case kFind:
    case kPrint:
    case kPrintPreview: return rows > 0;
    default: return false;
  }
}

void CScrollWnd::RunCommand(int command) {
  if (tableHidden_) {
    Run(Command(command));
    return;
  }
  switch (command) {
    case kCopy: QApplication::clipboard()->setText(CopyTableText()); break;
    case kSelectAll: table_->DetailsView()->selectAll(); break;
    case kInvertSelection: InvertTableSelection(); break;
    case kFind:
      // A new search starts at the end of the table that its direction calls for, not beside the
      // current row; FindNext reads this flag.
      tableSearched_ = false;
      Find();
      break;
    case kFindNext: FindNext(); break;
    case kPrint:
    case kPrintPreview: PrintTable(command == kPrintPreview); break;
    default: break;
  }
}

std::vector<std::string> CScrollWnd::TableLines() const {
  const QAbstractItemModel* model = table_->Model();
  std::vector<int> widths(size_t(columnCount_), 0);
  std::vector<std::vector<QString>> rows;
  auto addRow = [&](std::vector<QString> cells) {
    // Each row passed in must have columnCount_ cells, since they are indexed without a check.
    for (int column = 0; column < columnCount_; ++column)
      widths[size_t(column)] = std::max(widths[size_t(column)], int(cells[size_t(column)].size()));
    rows.push_back(std::move(cells));
  };
  std::vector<QString> titles;
  for (int column = 0; column < columnCount_; ++column)
    titles.push_back(model->headerData(column, Qt::Horizontal).toString());
  // The titles go through addRow like any row, so a title longer than its values widens the column
  // too.
  addRow(titles);
  for (int row = 0; row < model->rowCount(); ++row) {
    std::vector<QString> cells;
    for (int column = 0; column < columnCount_; ++column) cells.push_back(table_->ColumnText(row, column));
    addRow(std::move(cells));
  }
  std::vector<std::string> lines;
  for (const auto& cells : rows) {
    QString line;
    for (int column = 0; column < columnCount_; ++column) {
      // A column whose longest cell has 5 characters is padded to 7, which leaves at least two
      // blanks before the next. The last column needs no padding.
      line += column + 1 < columnCount_ ? cells[size_t(column)].leftJustified(widths[size_t(column)] + 2)
                                        : cells[size_t(column)];
    }
    lines.push_back(line.trimmed().toStdString());
  }
  return lines;
}

// The table prints as text in columns, through a text view of its own that is never shown.
void CScrollWnd::PrintTable(bool preview) {
  framework::CTextView paper;
  paper.SetPrompter(prompter_ ? prompter_ : &framework::DefaultTextViewPrompter());
  paper.SetViewFont(font());
  const std::vector<std::string> lines = TableLines();
  size_t widest = 0;
  // The length is in UTF-8 bytes, never less than the number of characters, so the wrap width set
  // from it leaves room for the longest line.
  for (const std::string& line : lines) widest = std::max(widest, line.size());
  paper.SetWrapWidth(int(std::max<size_t>(widest, framework::CTextLines::kMinimumWrapWidth)));
  for (const std::string& line : lines) paper.AddLine(line);
  if (preview) {
    paper.PrintPreview();
  } else {
    paper.Print();
  }
}

QString CScrollWnd::CopyTableText() const {
  QString text;
  for (const int row : SelectedRows()) {
    QStringList cells;
    for (int column = 0; column < columnCount_; ++column) cells << table_->ColumnText(row, column);
    // Every row ends in CR LF, the last one included; no selection gives an empty text.
    text += cells.join(' ') + "\r\n";
  }
  return text;
}

void CScrollWnd::InvertTableSelection() {
  const QAbstractItemModel* model = table_->Model();
  // Needs at least one row, which CanRunCommand checks for this command. The range names column 0
  // only; the Rows flag extends the toggle to whole rows.
  QItemSelection all(model->index(0, 0), model->index(model->rowCount() - 1, 0));
  table_->SelectionModel()->select(all, QItemSelectionModel::Toggle | QItemSelectionModel::Rows);
}

bool CScrollWnd::RowMatches(int row, const framework::FindOptions& options) const {
  const QString wanted = QString::fromStdString(options.text);
  const Qt::CaseSensitivity sensitivity = options.matchCase ? Qt::CaseSensitive : Qt::CaseInsensitive;
  for (int column = 0; column < columnCount_; ++column) {
    const QString cell = table_->ColumnText(row, column);
    // Moves on by one character, not by the match, so overlapping hits are tried as well. For the
    // whole word "an" in "banana an", the hits at 1 and 3 fail because a letter precedes them, and
    // the one at 7 succeeds.
    for (qsizetype at = cell.indexOf(wanted, 0, sensitivity); at >= 0;
         at = cell.indexOf(wanted, at + 1, sensitivity)) {
      if (!options.wholeWord) return true;
      const qsizetype end = at + wanted.size();
      const bool startsWord = at == 0 || !IsWordCharacter(cell[at - 1]);
      const bool endsWord = end == cell.size() || !IsWordCharacter(cell[end]);
      if (startsWord && endsWord) return true;
    }
  }
  return false;
}

void CScrollWnd::FindNext() {
  if (tableHidden_) {
    CTextView::FindNext();
    return;
  }
  const framework::FindOptions& options = FindSettings();
  const int rows = table_->Model()->rowCount();
  if (options.text.empty() || rows == 0) return;
  const int current = table_->SelectionModel()->currentIndex().row();
  const int step = options.down ? 1 : -1;
  // With ten rows and row 3 current, a repeated search down starts at row 4 and one up at row 2; a
  // first search starts at row 0 or row 9. The search doesn't wrap around.
  int row = options.down ? (tableSearched_ ? current + 1 : 0) : (tableSearched_ ? current - 1 : rows - 1);
  tableSearched_ = true;
  for (; row >= 0 && row < rows; row += step) {
    if (!RowMatches(row, options)) continue;
    const QModelIndex index = table_->Model()->index(row, 0);
    // Making the hit the current row is what lets the next call carry on from it.
    table_->SelectionModel()->setCurrentIndex(
        index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    table_->DetailsView()->scrollTo(index);
    return;
  }
  (prompter_ ? *prompter_ : framework::DefaultTextViewPrompter()).ShowNotFound(this, options.text);
}

int CScrollWnd::FingerSelectedUsers() {
  std::vector<std::string> logins;
  for (const int row : SelectedRows()) {
    // Taken from the row's data and not from its cell, where CellText may have replaced bytes.
    // Rows without a login are skipped and don't count towards the limit.
    const std::string login = table_->ItemData(row).toByteArray().toStdString();
    if (!login.empty()) logins.push_back(login);
  }
  if (logins.empty() || site_.host.empty()) return 0;
  // Five users start at once; the sixth brings up the question, and a refusal starts none of them.
  if (int(logins.size()) > kUsersWithoutAsking && !askManyUsers_(window(), int(logins.size())))
    return 0;
  platform::DetachedProcessLauncher detached;
  platform::ProcessLauncher& launcher = launcher_ ? *launcher_ : detached;
  const std::string identifier =
      programIdentifier_.empty() ? FingerProgramIdentifier() : programIdentifier_;
  return FingerLogins(site_, logins, identifier, launcher);
}

bool CScrollWnd::eventFilter(QObject* watched, QEvent* event) {
  // Other objects, and all events while the table is hidden, take the base class's way.
  if (watched != table_->DetailsView() || tableHidden_) return CTextView::eventFilter(watched, event);
  QTreeView* view = table_->DetailsView();
  const int row = view->currentIndex().row();
  if (event->type() == QEvent::KeyPress) {
    const auto* key = static_cast<QKeyEvent*>(event);
    const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
    if (enter && key->modifiers() == Qt::NoModifier && row >= 0) {
      MakeRowCurrent(row);
      FingerSelectedUsers();
      // Returning true keeps the key from the tree view, which would otherwise handle it as well.
      return true;
    }
  } else if (event->type() == QEvent::ContextMenu &&
             static_cast<QContextMenuEvent*>(event)->reason() == QContextMenuEvent::Keyboard) {
    // The menu opens at the focused row, not where the toolkit puts a keyboard menu.
    if (row >= 0) {
      const QRect cell = view->visualRect(view->model()->index(row, 0));
      ShowMenuForRow(row, view->viewport()->mapToGlobal(cell.center()));
    }
    // The keyboard request is consumed even without a current row, so no menu opens then.
    return true;
  }
  return CTextView::eventFilter(watched, event);
}

// The row becomes the current one and, unless it is part of the selection, the selection.
void CScrollWnd::MakeRowCurrent(int row) {
  const QModelIndex index = table_->Model()->index(row, 0);
  if (!table_->SelectionModel()->isRowSelected(row, {})) {
    table_->SelectionModel()->setCurrentIndex(
        index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
  } else {
    // Keeps a selection of several rows, so that a menu opened on one of them acts on them all.
    table_->SelectionModel()->setCurrentIndex(index, QItemSelectionModel::NoUpdate);
  }
}

void CScrollWnd::ShowTableMenu(const QPoint& globalPos) {
  QAbstractItemView* view = table_->ActiveView();
  // The menu position is global, while rows are looked up in viewport coordinates, which leave out
  // the header.
  const int row = table_->HitTest(view->viewport()->mapFromGlobal(globalPos));
  if (row < 0 || table_->Model()->rowCount() == 0) return;
  ShowMenuForRow(row, globalPos);
}

void CScrollWnd::ShowMenuForRow(int row, const QPoint& globalPos) {
  // Comes before the menu, as both commands work on the selection and would otherwise miss the row
  // the menu was opened on.
  MakeRowCurrent(row);
  QMenu menu(this);
  QAction* finger = menu.addAction(FromView(texts::kFingerItem));
  QFont bold = menu.font();
  bold.setBold(true);
  finger->setFont(bold);
  menu.setDefaultAction(finger);
  QAction* copy = menu.addAction(FromView(texts::kCopyItem));
  framework::CTextViewPrompter& prompter = prompter_ ? *prompter_ : framework::DefaultTextViewPrompter();
  QAction* chosen = prompter.RunMenu(menu, globalPos);
  if (chosen == finger) {
    FingerSelectedUsers();
  } else if (chosen == copy) {
    QApplication::clipboard()->setText(CopyTableText());
  }
}

}  // namespace finger
