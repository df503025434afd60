// The category each distinct value of a column falls in, remembered while an
// attribute's rows are read into its cards: a read of a million rows over a
// few dozen values then searches the category list once per value instead
// of once per row. The key is the value as CompareValues sees it (NULL and
// the infinities alone, else the kind's field, texts exactly as read, which
// is never coarser than the case-folded compare of the search), so a
// remembered answer is the one the search would give.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>

namespace zelkor {

class CQZCategory;
class CQZValue;

class CategoryMemo {
public:
  // Past this many distinct values a read is taken for one of mostly new
  // values, and further values are searched as before.
  static constexpr size_t kValuesMax = 65'536;

  // For values of the tsValueSubType. Date-times are never remembered:
  // their columns rarely repeat a value.
  explicit CategoryMemo(int32_t valueSubTypeID);

  // True, with the category (null for none), when the value was seen.
  bool Find(const CQZValue& value, CQZCategory*& category) const;
  // Remembers the value's category, unless the memo is full or does not
  // keep the value's kind.
  void Remember(const CQZValue& value, CQZCategory* category);

private:
  struct TextHash {
    using is_transparent = void;
    size_t operator()(std::string_view text) const { return std::hash<std::string_view>{}(text); }
  };
  // NULL, plus and minus infinity.
  static constexpr int kSpecials = 3;
  // The slot of NULL or an infinity, or -1 for a plain value.
  static int SpecialSlot(const CQZValue& value);
  // A plain number or truth value as 64 bits (a double's bit pattern).
  uint64_t NumberKey(const CQZValue& value) const;
  size_t Size() const { return m_numbers.size() + m_texts.size(); }

  int32_t m_valueSubTypeID;
  bool m_kept;
  bool m_specialSeen[kSpecials] = {};
  CQZCategory* m_specialCategory[kSpecials] = {};
  std::unordered_map<uint64_t, CQZCategory*> m_numbers;
  std::unordered_map<std::string, CQZCategory*, TextHash, std::equal_to<>> m_texts;
};

} // namespace zelkor
