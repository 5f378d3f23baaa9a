#pragma once
// A person's dialing choice for the current location, as ComposeDialString options.

namespace faxtide {

class CPhonebookObject;

// 0 unless the person has choices for the current location (see DialOptions).
unsigned DialOptionsOf(const CPhonebookObject& person);

}  // namespace faxtide
