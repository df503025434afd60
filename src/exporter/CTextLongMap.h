// A named map text -> number (case ignored); a text keeps its first number.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/arrays/CSortStringArray.h"

namespace zelkor {

class CTextLongMap {
public:
  explicit CTextLongMap(std::string name);

  const std::string& GetName() const { return m_name; }
  // Adds the pair unless the text is known. Always true.
  bool Add(std::string_view text, int32_t number);
  // True with the number of a known text.
  bool Lookup(std::string_view text, int32_t& number) const;

private:
  std::string m_name;
  CSortStringArray m_keys;
  std::vector<int32_t> m_values; // parallel to m_keys
};

} // namespace zelkor
