#pragma once
// Where a finger query puts what it receives: the output window, or a recorder in tests.
// Texts are the server's raw bytes; the window decodes them for display.

#include <string>
#include <string_view>
#include <vector>

namespace finger {

class CFingerOutput {
 public:
  virtual ~CFingerOutput() = default;
  // Empties the text, the table and the leftover text, and shows the text.
  virtual void ClearOutput() = 0;
  // One line of the text view.
  virtual void AppendLine(std::string_view line) = 0;
  // Text of a user listing that is not part of its table (the Properties page shows it).
  virtual void AppendLeftover(std::string_view text) = 0;
  virtual void SetTableColumns(const std::vector<std::string>& titles) = 0;
  virtual void AddTableRow(const std::vector<std::string>& cells) = 0;
  virtual void ShowTable(bool show) = 0;
  // Something the user should know about the answer, such as that it was cut.
  virtual void ShowNotice(std::string_view text) = 0;
};

}  // namespace finger
