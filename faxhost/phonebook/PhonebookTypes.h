#pragma once
// Values of the fax program's phonebook: entry ids, object types, interface ids and
// tagged properties. A tag's low 16 bits give its value type.

#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace faxtide {

using EntryId = std::vector<uint8_t>;  // empty: the phonebook's root
using CEntryIdList = std::vector<EntryId>;

enum PhonebookObjectType : int32_t {
  kFolderObject = 3,
  kPersonObject = 6,
  kGroupObject = 8,
};

// Interface ids an opened object can be asked for.
inline constexpr const char* kIidOpenedEntry = "{0002CA12-0000-0000-C000-000000000046}";
inline constexpr const char* kIidContainer = "{0002CA07-0000-0000-C000-000000000046}";
inline constexpr const char* kIidPerson = "{0002CA11-0000-0000-C000-000000000046}";
inline constexpr const char* kIidGroup = "{0002CA13-0000-0000-C000-000000000046}";

enum PropertyTag : uint32_t {
  kTagEntryId = 0x0FFF0102,
  kTagObjectType = 0x0FFE0003,
  kTagDisplayName = 0x3001001E,
  kTagFirstName = 0x3A06001E,
  kTagLastName = 0x3A11001E,
  kTagCountryCode = 0x661F001E,
  kTagAreaCode = 0x6620001E,
  kTagLocalNumber = 0x6621001E,
  kTagEntryOrigin = 0x664A0002,
  kTagDialLocations = 0x6666101E,
  kTagDialChoice = 0x66631002,
  kTagDialKeepArea = 0x66641002,
  kTagDialNoTrunk = 0x66651002,
  kTagFolderFlags = 0x67000003,
};

inline constexpr int32_t kFolderAllowsNewEntries = 0x100;
// Marks an entry that the send-fax wizard created from a typed recipient.
inline constexpr int16_t kOriginTypedRecipient = 0x46FF;

enum PropertyType : uint16_t {
  kTypeInt16 = 0x0002,
  kTypeInt32 = 0x0003,
  kTypeText = 0x001E,
  kTypeBinary = 0x0102,
  kTypeInt16List = 0x1002,
  kTypeTextList = 0x101E,
};

inline PropertyType TypeOfTag(uint32_t tag) { return static_cast<PropertyType>(tag & 0xFFFF); }

using PropValue =
    std::variant<int32_t, std::string, EntryId, std::vector<std::string>, std::vector<int16_t>>;

struct Property {
  uint32_t tag = 0;
  PropValue value;
};

using ContentsRow = std::vector<Property>;
using ContentsTable = std::vector<ContentsRow>;

// The property with `tag` in a row, or null.
const Property* FindTag(const ContentsRow& row, uint32_t tag);
std::optional<std::string> TextOf(const ContentsRow& row, uint32_t tag);
std::optional<int32_t> NumberOf(const ContentsRow& row, uint32_t tag);

}  // namespace faxtide
