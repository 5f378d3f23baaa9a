/*
 * Decides from plain values, without touching a control, whether Finish may be pressed.
 */
#include "faxwizard/FinishRule.h"

namespace pagewing {

bool NumberValid(const RecipientFields& fields) {
  if (fields.kind == kPickedGroup) return true;
  if (fields.splitMode) return !fields.local.empty();
  // With prefix "9," the text "9,5" counts; "9," does not.
  return fields.number != fields.prefix;
}

bool FinishAllowed(bool numberValid, bool coverChosen, bool somethingToSend) {
  return numberValid && (coverChosen || somethingToSend);
}

}  // namespace pagewing
