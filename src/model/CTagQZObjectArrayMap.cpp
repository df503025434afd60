/*
 * Keeps two views of the registered arrays: by sorted name for Lookup, and each distinct array
 * once in order of arrival.
 */
#include "model/CTagQZObjectArrayMap.h"

#include <algorithm>

namespace zelkor {

CTagQZObjectArrayMap::CTagQZObjectArrayMap(std::string tag) : m_tag(std::move(tag)) {}

bool CTagQZObjectArrayMap::Add(std::string_view name, TagArray* array) {
  int32_t index = 0;
  // The index found here is where the name will be stored; inserting the array at the same index
  // keeps the two lists parallel.
  if (!m_names.FindInsertPos(name, index)) {
    (void)m_names.Add(std::string(name)); // absent, so stored at that index
    m_arrays.insert(m_arrays.begin() + index, array);
  }
  // Independent of the name test above: an array under a second name is not listed again, while a
  // new array under a known name is listed although Lookup does not return it.
  if (std::find(m_arraysInOrder.begin(), m_arraysInOrder.end(), array) == m_arraysInOrder.end()) {
    m_arraysInOrder.push_back(array);
    m_namesInOrder.emplace_back(name);
  }
  return true;
}

bool CTagQZObjectArrayMap::Lookup(std::string_view name, TagArray*& array) const {
  int32_t index = 0;
  if (!m_names.FindInsertPos(name, index))
    return false;
  array = m_arrays[static_cast<size_t>(index)];
  return true;
}

} // namespace zelkor
