// KL cedents (tdKLCedentD): a named group of attributes in the role of row
// attributes, column attributes, condition or one of the two sets of a KL
// or SDKL task. Column-attribute cedents form a list of their own at the
// task's KL and SDKL rows; every other type shares the row list.
#pragma once

#include <array>
#include <cstdint>

#include "schema/tasks/DBAttributeCedentRow.h"

namespace zelkor {

class CDBKLLiteralSettings;

inline constexpr DBTableInfo kTdKLCedentD{"tdKLCedentD", 420, 2};

class CDBKLCedentSettings : public DBAttributeCedentRow<CDBKLCedentSettings, CDBKLLiteralSettings> {
public:
  static constexpr const DBTableInfo& kTable = kTdKLCedentD;
  using DBAttributeCedentRow::DBAttributeCedentRow;

  // The list of `task`'s KL row, then of its SDKL row, that takes a cedent
  // of this type (tsCedentType key); null where the task has no such row.
  static std::array<DBChildList<CDBKLCedentSettings>*, 2> ProcedureLists(const CDBTask& task, int32_t cedentTypeID);
};

class CSortDBKLCedentSettingsArray : public DBTableArray<CDBKLCedentSettings> {
public:
  using DBTableArray::DBTableArray;
};

// Copies each cedent of `cedents`, with its literals, into `target`; false
// at the first copy whose Add fails (rows added before it stay).
[[nodiscard]] bool CopyKLCedentsToTask(CDBTask& target, const DBChildList<CDBKLCedentSettings>& cedents);
[[nodiscard]] bool CopyKLLiteralsToCedent(CDBKLCedentSettings& target, CDBKLCedentSettings& source);

} // namespace zelkor
