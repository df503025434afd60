// Texts kept in the system's case-insensitive order (CompareNoCase).
#pragma once

#include <cassert>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace zelkor {

class CSortStringArray {
public:
  bool AllowsDuplicates() const { return m_duplicates; }
  void SetDuplicates(bool duplicates) { m_duplicates = duplicates; }

  int32_t GetSize() const { return static_cast<int32_t>(m_texts.size()); }
  bool IsEmpty() const { return m_texts.empty(); }
  const std::string& GetAt(int32_t index) const {
    assert(index >= 0 && index < GetSize() && "CSortStringArray index outside the array");
    return m_texts[static_cast<std::size_t>(index)];
  }
  const std::string& operator[](int32_t index) const { return GetAt(index); }
  auto begin() const { return m_texts.cbegin(); }
  auto end() const { return m_texts.cend(); }

  // Binary search without regard to case (the rules of SortedFindInsertPos).
  bool FindInsertPos(std::string_view text, int32_t& index) const;
  // Inserts in order; -1 for a duplicate when duplicates are off.
  int32_t Add(std::string text);
  // Index of a text equal without regard to case, -1 when none.
  int32_t Find(std::string_view text) const;

  void RemoveAt(int32_t index);
  void RemoveAll() { m_texts.clear(); }

private:
  std::vector<std::string> m_texts;
  bool m_duplicates = false;
};

} // namespace zelkor
