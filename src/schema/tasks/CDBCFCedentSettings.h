// CF cedents (tdCFCedentD): a named group of attributes in the role of
// histogram attributes, condition or one of the two sets of a CF or SDCF
// task. Every type shares the one cedent list of the task's CF and SDCF
// rows.
#pragma once

#include <array>
#include <cstdint>

#include "schema/tasks/DBAttributeCedentRow.h"

namespace zelkor {

class CDBCFLiteralSettings;

inline constexpr DBTableInfo kTdCFCedentD{"tdCFCedentD", 430, 2};

class CDBCFCedentSettings : public DBAttributeCedentRow<CDBCFCedentSettings, CDBCFLiteralSettings> {
public:
  static constexpr const DBTableInfo& kTable = kTdCFCedentD;
  using DBAttributeCedentRow::DBAttributeCedentRow;

  // The cedent list of `task`'s CF row, then of its SDCF row; null where
  // the task has no such row. The cedent type chooses nothing.
  static std::array<DBChildList<CDBCFCedentSettings>*, 2> ProcedureLists(const CDBTask& task, int32_t cedentTypeID);
};

class CSortDBCFCedentSettingsArray : public DBTableArray<CDBCFCedentSettings> {
public:
  using DBTableArray::DBTableArray;
};

// Copies each cedent of `cedents`, with its literals, into `target`; false
// at the first copy whose Add fails (rows added before it stay).
[[nodiscard]] bool CopyCFCedentsToTask(CDBTask& target, const DBChildList<CDBCFCedentSettings>& cedents);
[[nodiscard]] bool CopyCFLiteralsToCedent(CDBCFCedentSettings& target, CDBCFCedentSettings& source);

} // namespace zelkor
