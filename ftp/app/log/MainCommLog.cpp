/*
 * Writes the engine's output into a text view, coloured by category, and restyles it when settings
 * change. LogCategory picks a palette entry and LogFormat builds a line that goes out through
 * LogWrite. Each log registers itself in a shared set while it lives, which lets RefreshAll reach
 * them all.
 */
#include "ftp/app/log/MainCommLog.h"

#include "framework/settings/SettingsKey.h"
#include "ftp/app/log/LogAppearance.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QPalette>

#include <set>

namespace {

// The formatted text and its line end share an area of 100 characters with the end mark.
constexpr size_t kFormatArea = 100 - 3;

// The constructor adds to this set and the destructor erases from it, so it holds no dangling
// pointers. It has no lock.
std::set<MainCommLog*>& LiveLogs() {
  static std::set<MainCommLog*> logs;
  return logs;
}

QColor FromRgb(uint32_t rgb) { return QColor::fromRgb(QRgb(rgb) | 0xFF000000u); }

uint32_t ToRgb(const QColor& colour) { return colour.rgb() & 0xFFFFFFu; }

// Before the document gives its options: the defaults over the desktop's window colours.
SiteSettings DefaultOptions() {
  const QPalette palette = QApplication::palette();
  SiteDefaults defaults;
  defaults.windowColour = ToRgb(palette.color(QPalette::Base));
  defaults.windowTextColour = ToRgb(palette.color(QPalette::Text));
  return MakeDefaultSiteSettings(defaults);
}

// Cuts UTF-8 text to at most `limit` bytes without splitting a character.
std::string_view CutUtf8(std::string_view text, size_t limit) {
  if (text.size() <= limit) return text;
  // text[end] is the first byte dropped; while it is a continuation byte the cut moves back. With
  // limit 97 and a three-byte character at bytes 96 to 98, end goes to 96 and the whole character
  // is left out.
  size_t end = limit;
  while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
  return text.substr(0, end);
}

}  // namespace

MainCommLog::MainCommLog(QWidget* parent, OptionsSource options)
    : CTextView(parent), options_(options ? std::move(options) : OptionsSource(DefaultOptions)) {
  LiveLogs().insert(this);
  RebuildStyles();
}

MainCommLog::~MainCommLog() { LiveLogs().erase(this); }

void MainCommLog::LogFormat(std::string_view format, std::initializer_list<std::string_view> args) {
  const std::string text = FormatLogText(format, args);
  // Cutting before the line end is added keeps the line end on an overlong line; at most 99 bytes
  // are written.
  LogWrite(std::string(CutUtf8(text, kFormatArea)) + "\r\n");
}

void MainCommLog::LogWrite(std::string_view text) { AppendText(text); }

void MainCommLog::LogCategory(::LogCategory category) {
  if (const std::optional<int> entry = ftp_log::PaletteEntry(category)) {
    SetTextForeground(static_cast<uint8_t>(*entry));
  }
}

void MainCommLog::RebuildStyles() {
  const std::array<uint32_t, 6> colours = ftp_log::PaletteColours(options_());
  // The palette is refilled from empty so that each colour lands at the entry LogCategory selects,
  // Error at 1 for example.
  ClearPalette();
  for (uint32_t colour : colours) AddPaletteColour(FromRgb(colour));
  SetDefaultBackground(ftp_log::kBackgroundEntry);

  CSettingsKey programKey(CSettingsKey::Root::CurrentUser);
  const ftp_log::LogFont logFont =
      ftp_log::EffectiveLogFont(ftp_log::ReadAppearanceItem(programKey, "Message"));
  QFont font(QString::fromStdString(logFont.face), logFont.points);
  font.setStyleHint(QFont::Monospace);
  font.setFixedPitch(true);
  SetViewFont(font);
}

void MainCommLog::Refresh() {
  RebuildStyles();
  viewport()->repaint();
}

void MainCommLog::RefreshAll() {
  for (MainCommLog* log : LiveLogs()) log->Refresh();
}

void MainCommLog::SetNeighbours(QWidget* next, QWidget* previous) {
  next_ = next;
  previous_ = previous;
}

bool MainCommLog::focusNextPrevChild(bool next) {
  QWidget* target = next ? next_ : previous_;
  // Without a neighbour on that side, the base class decides where the focus goes.
  if (!target) return CTextView::focusNextPrevChild(next);
  target->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
  return true;
}

void MainCommLog::focusInEvent(QFocusEvent* event) {
  CTextView::focusInEvent(event);
  emit Activated();
}

void BkTrnLog::AddContextItems(QMenu& menu, const std::string&) {
  // actions() returns its list by value, so removing an action from the menu does not disturb the
  // loop.
  for (QAction* action : menu.actions()) {
    if (action->data().toInt() == kCopy) menu.removeAction(action);
  }
}
