// A loaded row's columns bound to its members, so that the after-load
// migrations read and write a column by its name whatever the row class,
// without a setter per column in every class they touch.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "db/CDBColumnArray.h"

namespace zelkor {

class CDBObject;

class RowColumns {
public:
  explicit RowColumns(CDBObject& row);

  // The member of the named column when it has that type; null otherwise
  // (no such column, or another type), so a wrong name never writes.
  bool* Bool(std::string_view name) const { return Member<bool>(name); }
  int32_t* Long(std::string_view name) const { return Member<int32_t>(name); }
  double* Double(std::string_view name) const { return Member<double>(name); }
  std::string* Text(std::string_view name) const { return Member<std::string>(name); }
  // The row a reference column points to; null when unset or no such column.
  CDBObject* Ref(std::string_view name) const;
  // The ID of that row, or -1.
  int32_t RefID(std::string_view name) const;
  // Points the reference column to `target`, taking the row out of its
  // parents' lists and entering it again, since those lists may be keyed on
  // the reference. False (nothing changed) when it already pointed there or
  // the row has no such column.
  bool Refile(std::string_view name, CDBObject* target);

private:
  template <class T>
  T* Member(std::string_view name) const;
  const RowRefSlot* RefSlot(std::string_view name) const;

  CDBObject& m_row;
  CDBColumnArray m_columns;
};

} // namespace zelkor
