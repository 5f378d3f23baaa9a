/*
 * Fills the list once from one of three source forms, then moves an index that wraps at both ends.
 */
#include "framework/tips/TipList.h"

#include "framework/text/ResText.h"

namespace {

// Stops a run of numbered texts that has no empty one after it.
constexpr int kMaxTips = 1000;

}  // namespace

CTipList::CTipList(const TipSource& source, ResTextTable programTexts) {
  if (source.firstTextNumber != 0) {
    for (int n = source.firstTextNumber; n < source.firstTextNumber + kMaxTips; ++n) {
      std::string text = LoadResText(programTexts, n);
      if (text.empty()) break;
      tips_.push_back(std::move(text));
    }
  } else if (!source.textNumbers.empty()) {
    for (int n : source.textNumbers) {
      // Number 0 gives an empty text without a lookup, so it ends the list.
      std::string text = n == 0 ? std::string() : LoadResText(programTexts, n);
      if (text.empty()) break;
      tips_.push_back(std::move(text));
    }
  } else {
    for (const std::string& text : source.texts) {
      if (text.empty()) break;
      tips_.push_back(text);
    }
  }
}

const std::string& CTipList::Current() const {
  // Static, so the returned reference stays valid after the call.
  static const std::string none;
  return index_ >= 0 && index_ < Count() ? tips_[size_t(index_)] : none;
}

void CTipList::Next() {
  ++index_;
  if (index_ >= Count() || index_ < 0) index_ = 0;
}

void CTipList::Previous() {
  --index_;
  // With no tips this gives -1, and Current then returns the empty text.
  if (index_ < 0 || index_ >= Count()) index_ = Count() - 1;
}
