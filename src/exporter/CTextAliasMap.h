// A named two-way text map: text -> replacement (case ignored), with a
// reverse index replacement -> text. A text keeps its first replacement.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "core/arrays/CSortStringArray.h"

namespace zelkor {

class CTextAliasMap {
public:
  explicit CTextAliasMap(std::string name);

  const std::string& GetName() const { return m_name; }
  void SetReverse(bool reverse) { m_reverse = reverse; }

  // Adds the pair unless the text is known; the replacement joins the
  // reverse index unless it is known there. Always true.
  bool Add(std::string_view text, std::string_view replacement);
  // True with the replacement of a known text.
  bool Lookup(std::string_view text, std::string& replacement) const;

private:
  std::string m_name;
  bool m_reverse = true;
  CSortStringArray m_keys;
  std::vector<std::string> m_values; // parallel to m_keys
  CSortStringArray m_reverseKeys;
  std::vector<std::string> m_reverseValues; // parallel to m_reverseKeys
};

} // namespace zelkor
