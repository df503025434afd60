#include "exporter/CTextAliasMap.h"

namespace zelkor {

namespace {

// Inserts key and value at the key's sorted place unless the key is known.
void InsertIfAbsent(CSortStringArray& keys, std::vector<std::string>& values, std::string_view key,
                    std::string_view value) {
  int32_t index = 0;
  if (keys.FindInsertPos(key, index))
    return;
  (void)keys.Add(std::string(key)); // absent, so stored at that index
  values.insert(values.begin() + index, std::string(value));
}

bool FindValue(const CSortStringArray& keys, const std::vector<std::string>& values, std::string_view key,
               std::string& value) {
  int32_t index = 0;
  if (!keys.FindInsertPos(key, index))
    return false;
  value = values[static_cast<size_t>(index)];
  return true;
}

} // namespace

CTextAliasMap::CTextAliasMap(std::string name) : m_name(std::move(name)) {}

bool CTextAliasMap::Add(std::string_view text, std::string_view replacement) {
  InsertIfAbsent(m_keys, m_values, text, replacement);
  if (m_reverse)
    InsertIfAbsent(m_reverseKeys, m_reverseValues, replacement, text);
  return true;
}

bool CTextAliasMap::Lookup(std::string_view text, std::string& replacement) const {
  return FindValue(m_keys, m_values, text, replacement);
}

} // namespace zelkor
