// Edits of a grid job's result file as text, for the tests that change a
// file on its way to the pooler: a column's place in its table's rows, a
// field of the first row of a section read or replaced.
#pragma once

#include <cstddef>
#include <string>
#include <utility>

#include "db/CDBColumnArray.h"

namespace zelkor::test {

// The position of the named column in the dump rows of the table's class.
template <class Row>
size_t ColumnIndex(const std::string& name) {
  CDBColumnArray columns(nullptr);
  Row().DeclareColumns(columns);
  for (size_t index = 0; index < columns.GetSize(); ++index)
    if (columns.GetAt(index).GetName() == name)
      return index;
  return columns.GetSize();
}

// Where the field of the first row after the section header `header`
// ("tiLiteralI: ", say) begins and ends in `text`.
inline std::pair<size_t, size_t> FieldSpan(const std::string& text, const std::string& header, size_t field) {
  size_t begin = text.find('\n', text.find(header)) + 1;
  for (size_t skipped = 0; skipped < field; ++skipped)
    begin = text.find(',', begin) + 1;
  return {begin, text.find_first_of(",\n", begin)};
}

inline std::string FieldOf(const std::string& text, const std::string& header, size_t field) {
  const auto [begin, end] = FieldSpan(text, header, field);
  return text.substr(begin, end - begin);
}

// The text with that field replaced.
inline std::string WithField(std::string text, const std::string& header, size_t field, const std::string& value) {
  const auto [begin, end] = FieldSpan(text, header, field);
  return text.replace(begin, end - begin, value);
}

} // namespace zelkor::test
