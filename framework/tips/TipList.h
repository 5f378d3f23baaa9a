#pragma once
// The tips of the day and which one is shown: loaded from the program's tip source, the
// index moving on with Next and back with Previous, wrapping at both ends.

#include "framework/app/BaseApp.h"
#include "framework/resources/TextTable.h"

#include <string>
#include <vector>

class CTipList {
 public:
  // Texts by number come from `programTexts`. The first non-empty form of the source is
  // used: from the first number up to the first empty text; the listed numbers up to the
  // first empty text; the listed texts up to the first empty one.
  CTipList(const TipSource& source, ResTextTable programTexts);

  int Count() const { return static_cast<int>(tips_.size()); }
  int Index() const { return index_; }
  const std::string& Current() const;
  // Starts from the tip shown last time (its index as stored).
  void SetIndex(int index) { index_ = index; }
  // One on, to the first after the last (and after an index out of range).
  void Next();
  // One back, to the last before the first.
  void Previous();

 private:
  std::vector<std::string> tips_;
  int index_ = 0;
};
