// 32-bit integers kept in ascending order.
#pragma once

#include <cassert>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace zelkor {

class CLongArray {
public:
  bool AllowsDuplicates() const { return m_duplicates; }
  void SetDuplicates(bool duplicates) { m_duplicates = duplicates; }

  int32_t GetSize() const { return static_cast<int32_t>(m_values.size()); }
  bool IsEmpty() const { return m_values.empty(); }
  int32_t GetAt(int32_t index) const {
    assert(index >= 0 && index < GetSize() && "CLongArray index outside the array");
    return m_values[static_cast<std::size_t>(index)];
  }
  int32_t operator[](int32_t index) const { return GetAt(index); }
  auto begin() const { return m_values.cbegin(); }
  auto end() const { return m_values.cend(); }

  // Binary search (the rules of SortedFindInsertPos).
  bool FindInsertPos(int32_t value, int32_t& index) const;
  // Inserts at the search position; -1 for a duplicate when duplicates are
  // off.
  int32_t Insert(int32_t value);
  // As Insert, but values arriving in order are appended without a search.
  int32_t Add(int32_t value);

  void RemoveAt(int32_t index);
  void RemoveAll() { m_values.clear(); }

private:
  std::vector<int32_t> m_values;
  bool m_duplicates = false;
};

} // namespace zelkor
