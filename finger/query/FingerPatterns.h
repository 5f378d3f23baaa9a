#pragma once
// The addresses the finger program handles, as it publishes them to the other programs of
// the suite: a host ("Finger Site") or a user at a host ("Finger User").

#include "framework/patterns/PatternSet.h"

namespace finger {

void DeclareFingerPatterns(framework::CPatternSet& set);

// Whether the whole text is an address of one of those forms.
bool IsFingerAddress(std::string_view text);

}  // namespace finger
