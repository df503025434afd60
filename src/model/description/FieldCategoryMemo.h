// The category of each value a read into cards met, as the reader's own
// number for it (a slot), keyed by the field as it was read, before it
// became a value object: a value read again joins its category without the
// conversion and the search. The same field always makes the same value,
// so the category is the one the search gives. Only NULL, 32-bit integers,
// doubles (by their bits) and narrow texts are kept, up to kValuesMax of
// them; other fields are always converted and searched.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "db/DBVariant.h"

namespace zelkor {

class FieldCategoryMemo {
public:
  static constexpr size_t kValuesMax = 65'536;

  // True, with its slot, when the field was seen.
  bool Find(const DBVariant& field, int32_t& slot) const;
  void Remember(const DBVariant& field, int32_t slot);

private:
  struct TextHash {
    using is_transparent = void;
    size_t operator()(std::string_view text) const { return std::hash<std::string_view>{}(text); }
  };
  // Integers 0 .. kSmallLongs - 1 sit in a table of their own.
  static constexpr int32_t kSmallLongs = 4096;
  struct Slot {
    bool seen = false;
    int32_t slot = 0;
  };

  size_t m_size = 0;
  bool m_nullSeen = false;
  int32_t m_nullSlot = 0;
  std::vector<Slot> m_smallLongs;
  std::unordered_map<int32_t, int32_t> m_longs;
  std::unordered_map<uint64_t, int32_t> m_doubles;
  std::unordered_map<std::string, int32_t, TextHash, std::equal_to<>> m_texts;
};

} // namespace zelkor
