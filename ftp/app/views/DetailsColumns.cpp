/*
 * Sizes the columns after the first by their contents until the user drags one, then keeps and
 * stores the user's widths. sectionResized fires for the program's changes as well, so fitting_
 * marks those and userSized_ records only the rest. Once userSized_ is set, by a drag or by
 * restored widths, it stays set and FitToContents does nothing.
 */
#include "ftp/app/views/DetailsColumns.h"

#include "framework/settings/SettingsKey.h"

#include <algorithm>

#include <QFontMetrics>
#include <QHeaderView>
#include <QStringList>
#include <QTreeView>

namespace {

constexpr const char* kSection = "Settings";
constexpr const char* kValueName = "ListColumnWidths";
constexpr int kNameColumn = 0;
constexpr int kFirstFittedColumn = 1;
constexpr int kMinimumWidth = 40;
// The list draws a cell's text with 10 pixels of margins; a little more keeps it whole.
constexpr int kTextMargins = 14;
// Enough rows to see every kind of value; a folder of many thousand files stays quick.
constexpr int kRowsMeasured = 2000;

}  // namespace

// The view needs its model by now: without one the header counts no sections, so no column is set
// up and stored widths do not match.
CDetailsColumns::CDetailsColumns(QTreeView* view, QObject* parent) : QObject(parent), view_(view) {
  QHeaderView* header = view_->header();
  header->setStretchLastSection(false);
  header->setMinimumSectionSize(kMinimumWidth);
  header->setSectionResizeMode(kNameColumn, QHeaderView::Stretch);
  for (int column = kFirstFittedColumn; column < header->count(); ++column) {
    header->setSectionResizeMode(column, QHeaderView::Interactive);
  }
  Restore();
  connect(header, &QHeaderView::sectionResized, this, [this](int column, int, int) {
    // The name column is left out because it stretches whenever the pane or another column changes
    // size.
    if (!fitting_ && column != kNameColumn) userSized_ = true;
  });
}

void CDetailsColumns::FitToContents() {
  if (userSized_) return;
  const QAbstractItemModel* rows = view_->model();
  if (!rows) return;
  const QFontMetrics metrics(view_->font());
  const int measured = std::min(rows->rowCount(), kRowsMeasured);
  fitting_ = true;
  for (int column = kFirstFittedColumn; column < view_->header()->count(); ++column) {
    // Starting from the header's hint keeps the title readable: with a hint of 50 and a widest
    // text of 60 pixels, the column becomes 74 wide.
    int width = view_->header()->sectionSizeHint(column);
    for (int row = 0; row < measured; ++row) {
      width = std::max(width, metrics.horizontalAdvance(rows->index(row, column).data().toString()) + kTextMargins);
    }
    view_->header()->resizeSection(column, width);
  }
  fitting_ = false;
}

void CDetailsColumns::Save() const {
  if (!userSized_) return;
  QStringList widths;
  // Widths are stored in column order without the name's, so "120,80,200" belongs to columns 1 to
  // 3.
  for (int column = kFirstFittedColumn; column < view_->header()->count(); ++column) {
    widths << QString::number(view_->header()->sectionSize(column));
  }
  CSettingsKey key(CSettingsKey::Root::CurrentUser);
  key.ChangeKey(kSection);
  key.SetString(kValueName, widths.join(',').toStdString());
}

void CDetailsColumns::Restore() {
  CSettingsKey key(CSettingsKey::Root::CurrentUser);
  key.ChangeKey(kSection);
  if (!key.ValueExists(kValueName)) return;
  const QStringList widths = QString::fromStdString(key.GetString(kValueName)).split(',');
  // A value of another shape is left alone: the columns fit their contents instead.
  if (widths.size() != view_->header()->count() - kFirstFittedColumn) return;
  fitting_ = true;
  for (int i = 0; i < widths.size(); ++i) {
    bool ok = false;
    const int width = widths[i].toInt(&ok);
    // An unreadable or too small entry is skipped and its column keeps its present width:
    // "120,x,30" sets only column 1, yet the widths still count as the user's.
    if (ok && width >= kMinimumWidth) view_->header()->resizeSection(kFirstFittedColumn + i, width);
  }
  fitting_ = false;
  userSized_ = true;
}
