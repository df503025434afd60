// A list of rows that does not own them, kept sorted by a row order that
// ends with the key, so no two rows compare equal; parent rows keep their
// children in such lists.
#pragma once

#include <algorithm>
#include <vector>

namespace zelkor {

// `Less(a, b)` orders two rows of type Row.
template <class Row, class Less>
class SortedRowIndex {
public:
  // Sorted insert; false when the row, or one that sorts the same, is in.
  bool Add(Row* row) {
    const auto at = std::lower_bound(m_rows.begin(), m_rows.end(), row, Less{});
    if (at != m_rows.end() && !Less{}(row, *at))
      return false;
    m_rows.insert(at, row);
    return true;
  }
  // Takes this very row out; false when it is not in the list.
  bool Remove(const Row* row) {
    const auto at = std::find(m_rows.begin(), m_rows.end(), row);
    if (at == m_rows.end())
      return false;
    m_rows.erase(at);
    return true;
  }
  void RemoveAll() { m_rows.clear(); }
  size_t GetSize() const { return m_rows.size(); }
  Row* GetAt(size_t index) const { return m_rows[index]; }
  int IndexOf(const Row* row) const {
    const auto at = std::find(m_rows.begin(), m_rows.end(), row);
    return at == m_rows.end() ? -1 : static_cast<int>(at - m_rows.begin());
  }

protected:
  const std::vector<Row*>& Rows() const { return m_rows; }

private:
  std::vector<Row*> m_rows;
};

} // namespace zelkor
