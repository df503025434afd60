// What a table unit states of its table: name, type code, data group and
// kind. Each table's constant is written once, by its row class (or beside
// it), and every list, reference and statement that names the table takes
// it from there.
#pragma once

#include <cstdint>
#include <string_view>

namespace zelkor {

// What the three kind queries of a table answer (system, code, user data).
enum class TableKind {
  UserData,       // false, false, true
  Code,           // false, true, false
  System,         // true, false, false
  SystemUserData, // true, false, true
};

struct DBTableInfo {
  std::string_view tableName; // with its two-letter kind prefix
  int32_t typeCode;
  int32_t dataGroup = -1;
  TableKind kind = TableKind::UserData;
  // Another table has the same type code: the table is found by its name.
  bool sharesTypeCode = false;
};

// The name of the table of a table class (CSortDB<X>Array), from its row's
// table constant.
template <class Array>
inline constexpr std::string_view kTableNameOf = Array::TableRow::kTable.tableName;

// The type code of the table of a row class, from its table constant.
template <class Row>
inline constexpr int32_t kTypeCodeOf = Row::kTable.typeCode;

} // namespace zelkor
