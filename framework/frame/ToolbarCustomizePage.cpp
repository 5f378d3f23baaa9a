#include "framework/frame/ToolbarCustomizePage.h"

#include "framework/frame/ToolBarArray.h"
#include "framework/prompt/ModalDialog.h"

#include <QAction>
#include <QDialog>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

constexpr int kCommandRole = Qt::UserRole + 1;
constexpr const char* kSeparatorText = "--- Separator ---";

QString Plain(std::string text) {
  // Menu texts carry mnemonics and accelerator hints the lists need not show.
  QString shown = QString::fromStdString(text.substr(0, text.find('\t')));
  shown.remove(QLatin1Char('&'));
  if (shown.endsWith(QStringLiteral("..."))) shown.chop(3);
  return shown;
}

QListWidgetItem* CommandItem(int id, const std::function<std::string(int)>& textOf,
                             CToolBarArray& bars) {
  auto* item = new QListWidgetItem(id == 0 ? QString::fromLatin1(kSeparatorText) : Plain(textOf(id)));
  item->setData(kCommandRole, id);
  if (QAction* action = id != 0 ? bars.ActionOf(id) : nullptr) item->setIcon(action->icon());
  return item;
}

}  // namespace

MOCompl::MOCompl(CToolBarArray& bars, std::function<std::string(int)> textOf, QWidget* parent)
    : framework::CBasePropertyPage(QStringLiteral("Toolbars"), parent),
      bars_(bars),
      textOf_(std::move(textOf)),
      barList_(new QListWidget(this)),
      available_(new QListWidget(this)),
      current_(new QListWidget(this)),
      add_(new QPushButton(QStringLiteral("&Add ->"), this)),
      remove_(new QPushButton(QStringLiteral("<- &Remove"), this)),
      up_(new QPushButton(QStringLiteral("Move &Up"), this)),
      down_(new QPushButton(QStringLiteral("Move &Down"), this)) {
  auto* reset = new QPushButton(QStringLiteral("R&eset"), this);

  auto label = [this](const char* text, QWidget* buddy) {
    auto* l = new QLabel(QString::fromLatin1(text), this);
    l->setBuddy(buddy);
    buddy->setAccessibleName(l->text().remove(QLatin1Char('&')));
    return l;
  };
  auto* grid = new QGridLayout(this);
  grid->addWidget(label("&Toolbars:", barList_), 0, 0);
  grid->addWidget(barList_, 1, 0, 1, 3);
  grid->addWidget(label("A&vailable buttons:", available_), 2, 0);
  grid->addWidget(label("&Current buttons:", current_), 2, 2);
  grid->addWidget(available_, 3, 0);
  auto* middle = new QVBoxLayout;
  middle->addStretch();
  for (QPushButton* button : {add_, remove_, up_, down_}) middle->addWidget(button);
  middle->addStretch();
  middle->addWidget(reset);
  grid->addLayout(middle, 3, 1);
  grid->addWidget(current_, 3, 2);
  grid->setRowStretch(3, 1);
  barList_->setMaximumHeight(90);
  for (QListWidget* buttons : {available_, current_}) buttons->setIconSize(QSize(16, 16));

  connect(barList_, &QListWidget::currentRowChanged, this, [this] { ShowBar(); });
  connect(barList_, &QListWidget::itemChanged, this, [this](QListWidgetItem* item) {
    int row = barList_->row(item);
    if (row < 0 || row >= int(copy_.size())) return;
    copy_[size_t(row)].visible = item->checkState() == Qt::Checked;
    SetModified();
  });
  connect(available_, &QListWidget::currentRowChanged, this, [this] { UpdateButtons(); });
  connect(current_, &QListWidget::currentRowChanged, this, [this] { UpdateButtons(); });
  connect(available_, &QListWidget::itemDoubleClicked, this, [this] { AddSelected(); });
  connect(current_, &QListWidget::itemDoubleClicked, this, [this] { RemoveSelected(); });
  connect(add_, &QPushButton::clicked, this, [this] { AddSelected(); });
  connect(remove_, &QPushButton::clicked, this, [this] { RemoveSelected(); });
  connect(up_, &QPushButton::clicked, this, [this] { MoveSelected(-1); });
  connect(down_, &QPushButton::clicked, this, [this] { MoveSelected(1); });
  connect(reset, &QPushButton::clicked, this, [this] { ResetBars(); });
  TakeCopy();
}

void MOCompl::TakeCopy() {
  copy_.clear();
  barList_->blockSignals(true);
  barList_->clear();
  for (int b = 0; b < bars_.Count(); ++b) {
    DCToolBar* bar = bars_.GetToolBar(b);
    copy_.push_back({bar->windowTitle().toStdString(), !bar->isHidden(), bar->Commands()});
    auto* item = new QListWidgetItem(bar->windowTitle(), barList_);
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    item->setCheckState(copy_.back().visible ? Qt::Checked : Qt::Unchecked);
  }
  barList_->blockSignals(false);
  barList_->setCurrentRow(copy_.empty() ? -1 : 0);
  ShowBar();
}

int MOCompl::CurrentBar() const {
  int row = barList_->currentRow();
  return row >= 0 && row < int(copy_.size()) ? row : -1;
}

void MOCompl::ShowBar() {
  available_->clear();
  current_->clear();
  int bar = CurrentBar();
  if (bar >= 0) {
    const std::vector<int>& commands = copy_[size_t(bar)].commands;
    // A separator can be added any number of times; each other button once per bar.
    available_->addItem(CommandItem(0, textOf_, bars_));
    for (int id : bars_.Buttons()) {
      if (std::find(commands.begin(), commands.end(), id) == commands.end()) {
        available_->addItem(CommandItem(id, textOf_, bars_));
      }
    }
    for (int id : commands) current_->addItem(CommandItem(id, textOf_, bars_));
  }
  UpdateButtons();
}

void MOCompl::UpdateButtons() {
  int bar = CurrentBar();
  int row = current_->currentRow();
  add_->setEnabled(bar >= 0 && available_->currentRow() >= 0);
  remove_->setEnabled(bar >= 0 && row >= 0);
  up_->setEnabled(bar >= 0 && row > 0);
  down_->setEnabled(bar >= 0 && row >= 0 && row + 1 < current_->count());
}

void MOCompl::AddSelected() {
  int bar = CurrentBar();
  QListWidgetItem* item = available_->currentItem();
  if (bar < 0 || item == nullptr) return;
  std::vector<int>& commands = copy_[size_t(bar)].commands;
  if (commands.size() >= CToolBarArray::kMaxEntries) return;
  // The new button goes after the selected current one, or at the end.
  int at = current_->currentRow() >= 0 ? current_->currentRow() + 1 : int(commands.size());
  commands.insert(commands.begin() + at, item->data(kCommandRole).toInt());
  SetModified();
  ShowBar();
  current_->setCurrentRow(at);
}

void MOCompl::RemoveSelected() {
  int bar = CurrentBar();
  int row = current_->currentRow();
  if (bar < 0 || row < 0) return;
  std::vector<int>& commands = copy_[size_t(bar)].commands;
  commands.erase(commands.begin() + row);
  SetModified();
  ShowBar();
  current_->setCurrentRow(std::min(row, current_->count() - 1));
}

void MOCompl::MoveSelected(int delta) {
  int bar = CurrentBar();
  int row = current_->currentRow();
  if (bar < 0 || row < 0) return;
  std::vector<int>& commands = copy_[size_t(bar)].commands;
  int to = row + delta;
  if (to < 0 || to >= int(commands.size())) return;
  std::swap(commands[size_t(row)], commands[size_t(to)]);
  SetModified();
  ShowBar();
  current_->setCurrentRow(to);
}

void MOCompl::Apply() {
  for (size_t b = 0; b < copy_.size() && int(b) < bars_.Count(); ++b) {
    bars_.SetBarCommands(int(b), copy_[b].commands);
    bars_.GetToolBar(int(b))->setVisible(copy_[b].visible);
  }
}

void MOCompl::ResetBars() {
  bars_.Reset();
  TakeCopy();
}

void RunToolbarCustomizeDialog(CToolBarArray& bars, std::function<std::string(int)> textOf,
                               QWidget* parent) {
  auto* dialog = new QDialog(parent);
  dialog->setWindowTitle(QStringLiteral("Customize Toolbars"));
  auto* page = new MOCompl(bars, std::move(textOf), dialog);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, dialog);
  auto* layout = new QVBoxLayout(dialog);
  layout->addWidget(page);
  layout->addWidget(buttons);
  QObject::connect(buttons, &QDialogButtonBox::accepted, dialog, [dialog, page] {
    page->Apply();
    dialog->accept();
  });
  QObject::connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
  RunModalDialog(dialog);
}
