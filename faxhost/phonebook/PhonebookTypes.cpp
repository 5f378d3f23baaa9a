/*
 * Finds a value in a contents row by scanning for its tag, so the first of two equal tags wins.
 */
#include "faxhost/phonebook/PhonebookTypes.h"

namespace faxtide {

const Property* FindTag(const ContentsRow& row, uint32_t tag) {
  for (const Property& p : row)
    if (p.tag == tag) return &p;
  return nullptr;
}

std::optional<std::string> TextOf(const ContentsRow& row, uint32_t tag) {
  const Property* p = FindTag(row, tag);
  // A value of another type counts as absent, which keeps std::get below from throwing.
  if (!p || !std::holds_alternative<std::string>(p->value)) return std::nullopt;
  return std::get<std::string>(p->value);
}

std::optional<int32_t> NumberOf(const ContentsRow& row, uint32_t tag) {
  const Property* p = FindTag(row, tag);
  if (!p || !std::holds_alternative<int32_t>(p->value)) return std::nullopt;
  return std::get<int32_t>(p->value);
}

}  // namespace faxtide
