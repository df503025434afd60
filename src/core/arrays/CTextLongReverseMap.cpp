/*
 * Maps texts to integers and back, using the base map for the forward direction and two parallel
 * arrays, ordered by value, for the reverse.
 */
#include "core/arrays/CTextLongReverseMap.h"

#include <utility>

#include "core/texts/Texts.h"

namespace zelkor {

int NoCaseOrder::operator()(std::string_view a, std::string_view b) const { return CompareNoCase(a, b); }

CTextLongReverseMap::CTextLongReverseMap(std::string name) : SortedKeyMap(std::move(name)) {
  // Several texts may share a value; without duplicates Insert would return -1, which Add uses
  // unchecked as a position.
  m_reverseValues.SetDuplicates(true);
}

bool CTextLongReverseMap::Add(std::string text, int32_t value) {
  int32_t index = 0;
  // A known text keeps its first value, and the call still returns true.
  if (FindKey(text, index))
    return true;
  int32_t reverseIndex = m_reverseValues.Insert(value);
  // Same index in both arrays, so each value stays paired with its text. The text is copied here
  // because the base map takes it by move afterwards.
  m_reverseTexts.insert(m_reverseTexts.begin() + reverseIndex, text);
  return SortedKeyMap::Add(std::move(text), value);
}

bool CTextLongReverseMap::Lookup(std::string_view text, int32_t& value) const {
  int32_t index = 0;
  if (!FindKey(text, index))
    return false;
  value = ValueAt(index);
  return true;
}

bool CTextLongReverseMap::ReverseLookup(int32_t value, std::string& text) const {
  int32_t index = 0;
  if (!m_reverseValues.FindInsertPos(value, index))
    return false;
  text = m_reverseTexts[static_cast<size_t>(index)];
  return true;
}

} // namespace zelkor
