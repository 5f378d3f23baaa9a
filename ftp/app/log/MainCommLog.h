#pragma once
// The session log pane: a text view through which the engine writes what it sends,
// receives and reports, each category in its own colour, in the font of the "Message"
// appearance item. The transfer window's log derives from it.

#include "framework/textview/TextView.h"
#include "ftp/engine/site/SiteSettings.h"
#include "ftp/engine/session/LogSink.h"

#include <functional>

class CSettingsKey;

class MainCommLog : public framework::CTextView, public CLogSink {
  Q_OBJECT

 public:
  // Where the log finds the current FTP options; the document gives its record.
  using OptionsSource = std::function<SiteSettings()>;

  explicit MainCommLog(QWidget* parent = nullptr, OptionsSource options = {});
  ~MainCommLog() override;

  // CLogSink.
  void LogFormat(std::string_view format, std::initializer_list<std::string_view> args) override;
  void LogWrite(std::string_view text) override;
  void LogCategory(::LogCategory category) override;

  // Re-reads the options and the appearance settings and redraws the whole text in them.
  void Refresh();
  // Every log pane of this program, after the appearance options changed.
  static void RefreshAll();
  // Empties the log; the document does so on every connect and reset.
  void Reset() { ClearText(); }

  // Tab moves the focus to `next`, Shift+Tab to `previous` (the tree and the file list).
  void SetNeighbours(QWidget* next, QWidget* previous);

 signals:
  // The log got the focus: the frame makes it the active view.
  void Activated();

 protected:
  bool focusNextPrevChild(bool next) override;
  void focusInEvent(QFocusEvent* event) override;

 private:
  void RebuildStyles();

  OptionsSource options_;
  QWidget* next_ = nullptr;
  QWidget* previous_ = nullptr;
};

// The log pane of a transfer window: the same log without the Copy item in its menu.
class BkTrnLog : public MainCommLog {
  Q_OBJECT

 public:
  using MainCommLog::MainCommLog;

 protected:
  void AddContextItems(QMenu& menu, const std::string& word) override;
};
