/*
 * Builds tool bars from lists of command ids and carries them to and from the settings. Create
 * must come first, as it supplies the frame, the permitted buttons and the action lookup that the
 * rest relies on. AddToolBar only makes a bar; PlaceBars then docks it, and Load also applies the
 * saved layout on top. Save writes what Load reads, and Load checks the command lists against the
 * current buttons before it makes a bar.
 */
#include "framework/frame/ToolBarArray.h"

#include "framework/settings/SettingsKey.h"

#include <QByteArray>

#include <algorithm>

namespace {

constexpr const char* kKey = "\\Toolbars";

std::string Numbered(const char* name, int index) { return name + std::to_string(index); }

}  // namespace

DCToolBar::DCToolBar(const QString& title, QWidget* parent) : QToolBar(title, parent) {
  setAccessibleName(title);
}

void DCToolBar::SetCommands(std::vector<int> commands,
                            const std::function<QAction*(int)>& actionOf) {
  clear();
  // The full list is kept, including ids that get no button below, so Save writes them back
  // unchanged.
  commands_ = std::move(commands);
  for (int id : commands_) {
    if (id == 0) {
      addSeparator();
    } else if (QAction* action = actionOf(id)) {
      addAction(action);
    }
  }
}

// Lowest byte first: 57345 (0xE001) is stored as 01 E0 00 00.
std::string EncodeCommandList(std::span<const int> commands) {
  std::string bytes;
  bytes.reserve(commands.size() * 4);
  for (int id : commands) {
    auto value = static_cast<std::uint32_t>(id);
    for (int shift = 0; shift < 32; shift += 8) bytes.push_back(char((value >> shift) & 0xFF));
  }
  return bytes;
}

std::optional<std::vector<int>> DecodeCommandList(std::string_view bytes) {
  // At most 512 bytes pass, 128 entries of 4. An empty string is valid and gives an empty list.
  if (bytes.size() % 4 != 0 || bytes.size() / 4 > CToolBarArray::kMaxEntries) return std::nullopt;
  std::vector<int> commands;
  for (size_t i = 0; i < bytes.size(); i += 4) {
    std::uint32_t value = 0;
    // The step through uint8_t stops a signed char such as 0xE0 from spreading its sign bit over
    // the higher bytes.
    for (int b = 0; b < 4; ++b) value |= std::uint32_t(std::uint8_t(bytes[i + b])) << (8 * b);
    commands.push_back(static_cast<int>(value));
  }
  return commands;
}

CToolBarArray::~CToolBarArray() = default;

bool CToolBarArray::Create(QMainWindow* frame, int resource, std::vector<int> buttons,
                           ActionLookup actions) {
  if (frame == nullptr || buttons.empty() || !actions) return false;
  frame_ = frame;
  resource_ = resource;
  buttons_ = std::move(buttons);
  actions_ = std::move(actions);
  return true;
}

bool CToolBarArray::IsButton(int id) const {
  return std::find(buttons_.begin(), buttons_.end(), id) != buttons_.end();
}

int CToolBarArray::AddToolBar(const std::string& title, std::span<const int> commands) {
  if (frame_ == nullptr || bars_.size() >= kMaxBars) return -1;
  for (int id : commands) {
    if (id != 0 && !IsButton(id)) return -1;
  }
  auto* bar = new DCToolBar(QString::fromStdString(title), frame_);
  // saveState finds each bar again by its name.
  bar->setObjectName(QString::fromStdString(Numbered("Toolbar", int(bars_.size()))));
  bar->SetCommands(std::vector<int>(commands.begin(), commands.end()), actions_);
  bars_.push_back(bar);
  return int(bars_.size()) - 1;
}

DCToolBar* CToolBarArray::GetToolBar(int index) const {
  return index >= 0 && index < Count() ? bars_[size_t(index)] : nullptr;
}

void CToolBarArray::PlaceBars() {
  if (frame_ == nullptr) return;
  for (DCToolBar* bar : bars_) {
    // Bars that already have an area are skipped, so repeated calls do not move them.
    if (frame_->toolBarArea(bar) == Qt::NoToolBarArea) frame_->addToolBar(Qt::TopToolBarArea, bar);
  }
}

void CToolBarArray::ShowActiveBars(int show) {
  // When toggling, one visible bar is enough to make the call hide them all.
  bool visible = show < 0 ? !AreBarsVisible() : show != 0;
  for (DCToolBar* bar : bars_) bar->setVisible(visible);
}

bool CToolBarArray::AreBarsVisible() const {
  return std::any_of(bars_.begin(), bars_.end(),
                     [](const DCToolBar* bar) { return !bar->isHidden(); });
}

bool CToolBarArray::SetBarCommands(int index, std::vector<int> commands) {
  DCToolBar* bar = GetToolBar(index);
  if (bar == nullptr || commands.size() > kMaxEntries) return false;
  // The whole list is checked first, so a refusal leaves the bar as it was.
  for (int id : commands) {
    if (id != 0 && !IsButton(id)) return false;
  }
  bar->SetCommands(std::move(commands), actions_);
  return true;
}

bool CToolBarArray::Save() const {
  if (frame_ == nullptr) return false;
  CSettingsKey key(CSettingsKey::Root::CurrentUser);
  // Clearing the old key keeps leftovers out: going from three bars to two would otherwise leave
  // Title2 and Bar2 behind.
  key.DeleteKey("Toolbars");
  key.CreateKey(kKey);
  bool ok = key.SetDword("Count", std::uint32_t(bars_.size()));
  for (size_t i = 0; i < bars_.size(); ++i) {
    // The write stands before "&& ok" so that it still runs after an earlier one has failed.
    ok = key.SetString(Numbered("Title", int(i)), bars_[i]->windowTitle().toStdString()) && ok;
    ok = key.SetBinary(Numbered("Bar", int(i)), EncodeCommandList(bars_[i]->Commands())) && ok;
  }
  // The resource number serves as Qt's state version; restoreState refuses a layout saved under a
  // different one.
  QByteArray state = frame_->saveState(resource_);
  return key.SetBinary("Layout", std::string_view(state.constData(), size_t(state.size()))) && ok;
}

bool CToolBarArray::Load() {
  if (frame_ == nullptr) return false;
  CSettingsKey key(CSettingsKey::Root::CurrentUser);
  if (!key.KeyExists("Toolbars")) return false;
  key.ChangeKey(kKey);
  if (!key.ValueExists("Count")) return false;
  std::uint32_t count = key.GetDword("Count");
  // Saving with no bars stores a count of 0, which is treated here as nothing stored, so the
  // caller builds the defaults.
  if (count == 0 || count > kMaxBars) return false;
  // Everything is read and checked before the first bar is made, so that a damaged layout
  // gives the default bars rather than half of the stored ones.
  std::vector<std::pair<std::string, std::vector<int>>> stored;
  for (std::uint32_t i = 0; i < count; ++i) {
    std::string bytes;
    if (!key.GetBinary(Numbered("Bar", int(i)), bytes)) return false;
    auto commands = DecodeCommandList(bytes);
    if (!commands) return false;
    for (int id : *commands) {
      if (id != 0 && !IsButton(id)) return false;
    }
    stored.emplace_back(key.GetString(Numbered("Title", int(i))), std::move(*commands));
  }
  std::string layout;
  key.GetBinary("Layout", layout);
  for (auto& [title, commands] : stored) AddToolBar(title, commands);
  // The bars must exist and be docked before restoreState, which finds them by name; if it refuses
  // the layout, they stay in the top area.
  PlaceBars();
  frame_->restoreState(QByteArray(layout.data(), qsizetype(layout.size())), resource_);
  return true;
}

void CToolBarArray::RemoveAll() {
  for (DCToolBar* bar : bars_) {
    if (frame_ != nullptr) frame_->removeToolBar(bar);
    // removeToolBar only takes the bar out of the layout and hides it; the object itself still has
    // to be deleted.
    delete bar;
  }
  bars_.clear();
}

void CToolBarArray::Reset() {
  // Removing first empties the list, so the default bars are numbered from Toolbar0 again and the
  // limit of 16 counts afresh.
  RemoveAll();
  if (defaultBuilder_) defaultBuilder_();
  PlaceBars();
  ShowActiveBars(1);
}
