// Tree cedents (tdETCedentD): a named group of attributes of an ETree task
// in one role, the attributes the trees split by or the class attribute.
// The row lists its literals and sits in one of the two cedent lists of its
// task's ETree procedure row, chosen by its cedent type.
#pragma once

#include <array>
#include <cstdint>

#include "schema/tasks/DBAttributeCedentRow.h"

namespace zelkor {

class CDBETLiteralSettings;

inline constexpr DBTableInfo kTdETCedentD{"tdETCedentD", 440, 2};

class CDBETCedentSettings : public DBAttributeCedentRow<CDBETCedentSettings, CDBETLiteralSettings> {
public:
  static constexpr const DBTableInfo& kTable = kTdETCedentD;
  // Unless the task is being deleted or imported: refused for the last
  // cedent of its list, and while the task has hypotheses; told only in a
  // box.
  static constexpr bool kContextRefusals = true;
  using DBAttributeCedentRow::DBAttributeCedentRow;

  // The list of its cedent type in `task`'s ETree row; null where the task
  // has no such row.
  static std::array<DBChildList<CDBETCedentSettings>*, 2> ProcedureLists(const CDBTask& task, int32_t cedentTypeID);
};

class CSortDBETCedentSettingsArray : public DBTableArray<CDBETCedentSettings> {
public:
  using DBTableArray::DBTableArray;
};

} // namespace zelkor
