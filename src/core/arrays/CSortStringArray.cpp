/*
 * Keeps strings sorted without regard to case, with searches and inserts sharing CompareNoCase so
 * that both agree on the order.
 */
#include "core/arrays/CSortStringArray.h"

#include <cassert>
#include <utility>

#include "core/arrays/SortedSearch.h"
#include "core/texts/Texts.h"

namespace zelkor {

bool CSortStringArray::FindInsertPos(std::string_view text, int32_t& index) const {
  return SortedFindInsertPos(
      GetSize(), m_duplicates, [&](int32_t i) { return CompareNoCase(m_texts[static_cast<size_t>(i)], text); }, index);
}

// With duplicates off, adding "ABC" after "Abc" returns -1 and the first spelling stays. The text
// is moved only once its position is known, since the search still reads it.
int32_t CSortStringArray::Add(std::string text) {
  int32_t index = SortedAddPos(GetSize(), m_duplicates,
                               [&](int32_t i) { return CompareNoCase(m_texts[static_cast<size_t>(i)], text); });
  if (index >= 0)
    m_texts.insert(m_texts.begin() + index, std::move(text));
  return index;
}

int32_t CSortStringArray::Find(std::string_view text) const {
  int32_t index = 0;
  return FindInsertPos(text, index) ? index : -1;
}

void CSortStringArray::RemoveAt(int32_t index) {
  assert(index >= 0 && index < GetSize() && "CSortStringArray index outside the array");
  m_texts.erase(m_texts.begin() + index);
}

} // namespace zelkor
