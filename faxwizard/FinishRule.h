#pragma once
// When the wizard's Finish button may be pressed, and what makes a recipient usable.

#include <string>

namespace pagewing {

enum RecipientKind { kTypedRecipient = 0, kPickedPerson = 1, kPickedGroup = 2 };

struct RecipientFields {
  bool splitMode = false;
  std::string local;   // split mode: the local-number field
  std::string number;  // otherwise: the number field as shown, prefix included
  std::string prefix;  // the dialing prefix shown in front, or empty
  int kind = kTypedRecipient;
};

// A group needs no number; otherwise something has to be typed beyond the prefix.
bool NumberValid(const RecipientFields& fields);
bool FinishAllowed(bool numberValid, bool coverChosen, bool somethingToSend);

}  // namespace pagewing
