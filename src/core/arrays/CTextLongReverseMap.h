// A named map from texts (without regard to case) to 32-bit values, with the
// reverse direction from values to texts.
#pragma once

#include <string>
#include <string_view>

#include "core/arrays/CLongArray.h"
#include "core/arrays/SortedKeyMap.h"

namespace zelkor {

struct NoCaseOrder {
  int operator()(std::string_view a, std::string_view b) const;
};

class CTextLongReverseMap : public SortedKeyMap<std::string, int32_t, NoCaseOrder> {
public:
  explicit CTextLongReverseMap(std::string name);

  // Stores the pair when the text is absent (without regard to case); an
  // existing text keeps its old value. Always true.
  bool Add(std::string text, int32_t value);

  // True and the value of the text, found without regard to case.
  bool Lookup(std::string_view text, int32_t& value) const;
  // True and the first text stored with that value.
  bool ReverseLookup(int32_t value, std::string& text) const;

private:
  CLongArray m_reverseValues; // ascending, duplicates allowed
  std::vector<std::string> m_reverseTexts;
};

} // namespace zelkor
