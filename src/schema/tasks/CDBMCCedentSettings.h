// Clustering cedents (tdMCCedentD): a named group of the attributes an
// MCluster task clusters the rows by, with how many of them are taken
// together. The row lists its literals (tdMCLiteralD) and enters the cedent
// list of its task's clustering row.
#pragma once

#include <array>
#include <cstdint>

#include "schema/tasks/DBAttributeCedentRow.h"

namespace zelkor {

class CDBMCLiteralSettings;

inline constexpr DBTableInfo kTdMCCedentD{"tdMCCedentD", 442, 2};

class CDBMCCedentSettings : public DBAttributeCedentRow<CDBMCCedentSettings, CDBMCLiteralSettings> {
public:
  static constexpr const DBTableInfo& kTable = kTdMCCedentD;
  // A new cedent takes two to four attributes together.
  static constexpr int32_t kNewMinLen = 2;
  static constexpr int32_t kNewMaxLen = 4;
  // Unless the task is being deleted or imported: refused for the last
  // cedent of the task, and while the task has hypotheses; told only in a
  // box.
  static constexpr bool kContextRefusals = true;
  using DBAttributeCedentRow::DBAttributeCedentRow;

  // The cedent list of `task`'s clustering row, whatever the cedent type;
  // null where the task has none.
  static std::array<DBChildList<CDBMCCedentSettings>*, 2> ProcedureLists(const CDBTask& task, int32_t cedentTypeID);
};

class CSortDBMCCedentSettingsArray : public DBTableArray<CDBMCCedentSettings> {
public:
  using DBTableArray::DBTableArray;
};

} // namespace zelkor
