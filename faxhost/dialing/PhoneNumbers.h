#pragma once
// Names and numbers as the phonebook keeps them: a person's name in first and last name,
// a fax number in country code, area code, local number and extension, and the dial text
// made from the parts for the current dialing location.

#include <string>

namespace faxtide {

class CDialingLocation;

// "Ann Smith" -> Ann / Smith; "Smith, Ann" -> Ann / Smith; "Mary Ann Smith" -> Mary Ann /
// Smith; one word is a first name.
void SplitPersonName(const std::string& name, std::string* first, std::string* last);

// "+1 (555) 123-4567 x12" -> 1 / 555 / 123-4567 / 12. Without a "+" only a parenthesised
// area code is split off; everything else stays in the local number, since guessing an
// area code would change the number.
void SplitPhoneNumber(const std::string& number, std::string* country, std::string* area,
                      std::string* local, std::string* extension);

// Option bits of a person's dialing choice for a location.
enum DialOptions : unsigned {
  kDialAsLocal = 0x1,          // with kDialChoice: a local call
  kDialAsLongDistance = 0x2,   // with kDialChoice: a long-distance call
  kDialChoice = 0x4,           // the person has a choice; neither bit above: international
  kDialKeepAreaCode = 0x8,     // local calls keep the area code
  kDialNoTrunkPrefix = 0x20,   // long-distance calls leave out the long-distance prefix
};

inline constexpr size_t kMaxDialString = 79;

// Without options the kind of call follows from the location's codes. False (and `out`
// empty) when there is no local number or the dial text would be longer than
// kMaxDialString, since a cut number dials someone else.
bool ComposeDialString(const std::string& country, const std::string& area,
                       const std::string& local, unsigned options,
                       const CDialingLocation& location, std::string* out);
// The same for the current location; without one, every number is dialled as given.
bool ComposeDialString(const std::string& country, const std::string& area,
                       const std::string& local, unsigned options, std::string* out);

// A number a modem can dial: digits, blanks, + - ( ) . , # * and the pause and wait
// letters W, P, T. Anything else (and an empty text) is refused.
bool IsDialString(const std::string& number);

}  // namespace faxtide
