// Use counts over the elements of a sorted borrowing list: an element enters
// the list at its first reference and leaves it at its last.
#pragma once

#include <vector>

#include "core/arrays/Borrowing.h"

namespace zelkor {

// The guard keeps one count per element of the guarded list, which it
// borrows; that list must change only through the guard while it exists.
// Leaving elements are not deleted: the list borrows them.
template <class List>
class CMultiRefGuard {
  using T = typename List::Element;

public:
  // Elements already in the list count as referenced once.
  explicit CMultiRefGuard(Borrowing<List>& guarded)
      : m_guarded(guarded), m_counts(static_cast<size_t>(guarded.GetSize()), 1) {}
  CMultiRefGuard(const CMultiRefGuard&) = delete;
  CMultiRefGuard& operator=(const CMultiRefGuard&) = delete;

  // Counts one more reference of the element equal to object, or inserts the
  // object with count 1. Returns the element's index.
  int32_t AddRef(T* object) {
    int32_t index = 0;
    if (m_guarded.FindInsertPos(object, index)) {
      ++m_counts[static_cast<size_t>(index)];
      return index;
    }
    m_guarded.InsertAt(index, object);
    m_counts.insert(m_counts.begin() + index, 1);
    return index;
  }

  // Counts one reference less of the element equal to object, removing it
  // at the last one. Returns its index, -1 when absent.
  int32_t Release(const T* object) {
    int32_t index = 0;
    if (!m_guarded.FindInsertPos(object, index))
      return -1;
    int32_t& count = m_counts[static_cast<size_t>(index)];
    if (count > 1) {
      --count;
      return index;
    }
    static_cast<void>(m_guarded.RemoveAt(index));
    m_counts.erase(m_counts.begin() + index);
    return index;
  }

  // The count of the element at index.
  int32_t GetCount(int32_t index) const { return m_counts[static_cast<size_t>(index)]; }

private:
  Borrowing<List>& m_guarded;
  std::vector<int32_t> m_counts;
};

} // namespace zelkor
