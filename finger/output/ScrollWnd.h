#pragma once
// The finger output window: the suite's text view, with a table of users laid over it
// while the answer is a user listing the query recognised. While the table is shown, the
// edit and find commands work on its rows; a double click or the bold menu item fingers
// the selected users, each in a new finger process.

#include "finger/query/FingerAddress.h"
#include "finger/query/FingerOutput.h"
#include "framework/textview/TextView.h"

#include <functional>
#include <string>
#include <vector>

class QLabel;

namespace framework {
class CBaseListCtrl;
}
namespace platform {
class ProcessLauncher;
}

namespace finger {

class CScrollWnd : public framework::CTextView, public CFingerOutput {
  Q_OBJECT

 public:
  static constexpr int kTableId = 1100;
  static constexpr int kFingerCommand = 500;
  // More users than this at once are fingered only after the user agreed.
  static constexpr int kUsersWithoutAsking = 5;

  // Asked before many users are fingered at once; true to go on.
  using ManyUsersQuestion = std::function<bool(QWidget* parent, int count)>;

  explicit CScrollWnd(QWidget* parent = nullptr);
  ~CScrollWnd() override;

  // CFingerOutput.
  void ClearOutput() override;
  void AppendLine(std::string_view line) override;
  void AppendLeftover(std::string_view text) override;
  void SetTableColumns(const std::vector<std::string>& titles) override;
  void AddTableRow(const std::vector<std::string>& cells) override;
  void ShowTable(bool show) override;
  void ShowNotice(std::string_view text) override;

  bool TableShown() const { return !tableHidden_; }
  framework::CBaseListCtrl* Table() const { return table_; }
  const std::string& LeftoverText() const { return leftover_; }
  QString NoticeText() const;

  // The site whose answer is shown; followed users are fingered at its host and port.
  void SetQueriedSite(const FingerSite& site) { site_ = site; }
  // Borrowed; how new finger processes are started.
  void SetLauncher(platform::ProcessLauncher* launcher) { launcher_ = launcher; }
  void SetProgramIdentifier(std::string identifier) { programIdentifier_ = std::move(identifier); }
  void SetManyUsersQuestion(ManyUsersQuestion ask) { askManyUsers_ = std::move(ask); }
  // Borrowed; the menus and the not-found notice of both the text and the table.
  void SetViewPrompter(framework::CTextViewPrompter* prompter);

  // The edit and find commands, on the table while it is shown, else on the text.
  bool CanRunCommand(int command) const;
  void RunCommand(int command);
  void FindNext() override;
  // Whole lines of the answer are copied as the server sent them, tabs included.
  std::string CopyText() const override;

  // Fingers the selected rows' logins; the number of processes started.
  int FingerSelectedUsers();
  QString CopyTableText() const;
  // The table as lines of text in columns, its titles first: what it prints as.
  std::vector<std::string> TableLines() const;
  std::vector<int> SelectedRows() const;

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void ShowTableMenu(const QPoint& globalPos);
  void ShowMenuForRow(int row, const QPoint& globalPos);
  void MakeRowCurrent(int row);
  void InvertTableSelection();
  bool RowMatches(int row, const framework::FindOptions& options) const;
  void LayOutChildren();
  void WidenColumns();
  void PrintTable(bool preview);

  framework::CBaseListCtrl* table_;
  QLabel* notice_;
  bool tableHidden_ = true;
  int columnCount_ = 0;
  std::vector<int> wantedWidths_;
  bool widenPending_ = false;
  std::string leftover_;
  // The answer's lines as received, beside the decoded ones the view shows.
  std::vector<std::string> received_;
  bool tableSearched_ = false;
  FingerSite site_;
  platform::ProcessLauncher* launcher_ = nullptr;
  std::string programIdentifier_;
  ManyUsersQuestion askManyUsers_;
  framework::CTextViewPrompter* prompter_ = nullptr;
};

}  // namespace finger
