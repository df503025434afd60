/*
 * Keeps a sorted key array and a number vector in step, so that the index found by a key search
 * also picks the number.
 */
#include "exporter/CTextLongMap.h"

namespace zelkor {

CTextLongMap::CTextLongMap(std::string name) : m_name(std::move(name)) {}

bool CTextLongMap::Add(std::string_view text, int32_t number) {
  int32_t index = 0;
  if (!m_keys.FindInsertPos(text, index)) {
    (void)m_keys.Add(std::string(text)); // absent, so stored at that index
    m_values.insert(m_values.begin() + index, number);
  }
  return true;
}

bool CTextLongMap::Lookup(std::string_view text, int32_t& number) const {
  int32_t index = 0;
  if (!m_keys.FindInsertPos(text, index))
    return false;
  // A miss returns before this line, so the caller's number stays as it was.
  number = m_values[static_cast<size_t>(index)];
  return true;
}

} // namespace zelkor
