/*
 * Stores each call of the finger output interface in public fields, which a test reads once the
 * code under test has run. Texts arriving as views are copied, so the recorded values outlive the
 * caller's buffers.
 */
#pragma once
// Keeps what a finger query puts out, for tests to compare.

#include "finger/query/FingerOutput.h"

#include <string>
#include <vector>

namespace finger {

class RecordingOutput : public CFingerOutput {
 public:
  // Notices are kept across a clear, and clears counts the calls, so a test can still see both
  // afterwards.
  void ClearOutput() override {
    lines.clear();
    leftover.clear();
    columns.clear();
    rows.clear();
    tableShown = false;
    ++clears;
  }
  void AppendLine(std::string_view line) override { lines.emplace_back(line); }
  void AppendLeftover(std::string_view text) override { leftover += text; }
  void SetTableColumns(const std::vector<std::string>& titles) override { columns = titles; }
  void AddTableRow(const std::vector<std::string>& cells) override { rows.push_back(cells); }
  void ShowTable(bool show) override { tableShown = show; }
  void ShowNotice(std::string_view text) override { notices.emplace_back(text); }

  std::vector<std::string> lines;
  std::string leftover;
  std::vector<std::string> columns;
  std::vector<std::vector<std::string>> rows;
  std::vector<std::string> notices;
  bool tableShown = false;
  int clears = 0;
};

}  // namespace finger
