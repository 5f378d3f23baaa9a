#include "faxhost/backend/FaxBackEnd.h"

namespace faxtide {
namespace {

std::unique_ptr<CFaxBackEnd>& Slot() {
  static std::unique_ptr<CFaxBackEnd> backEnd;
  return backEnd;
}

}  // namespace

CFaxBackEnd& FaxBackEnd() {
  if (!Slot()) Slot() = std::make_unique<COutboxBackEnd>(COutboxBackEnd::DefaultFolder());
  return *Slot();
}

std::unique_ptr<CFaxBackEnd> InstallFaxBackEnd(std::unique_ptr<CFaxBackEnd> backEnd) {
  std::unique_ptr<CFaxBackEnd> previous = std::move(Slot());
  Slot() = std::move(backEnd);
  return previous;
}

SubmitOutcome CRecorderBackEnd::Submit(const FaxJob& job) {
  if (refuse) return {false, "the recorder was told to refuse"};
  sent.push_back(job);
  return {true, "recorded"};
}

void CRecorderBackEnd::Discard(const FaxJob& job) { discarded.push_back(job); }

}  // namespace faxtide
