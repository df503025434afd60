// The journal of what the programs did to the metabase (tpActivityLog).
// Entries are only ever inserted: the column list has no key column, so an
// entry cannot be updated or deleted, and the table holds the entries in
// the order of their dates. An entry never carries a password: a connection
// string given as its name or as a parameter is stored masked.
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "core/values/DateTime.h"
#include "db/CDBObjectName.h"
#include "db/DBTableUnit.h"

namespace zelkor {

inline constexpr DBTableInfo kTpActivityLog{"tpActivityLog", 3001, -1, TableKind::System};

class CDBActivityLog : public DBTableRow<CDBActivityLog, CDBObjectName> {
public:
  static constexpr const DBTableInfo& kTable = kTpActivityLog;
  static std::span<const ColumnSpec> OwnColumns();
  // The columns without a designated key column.
  static void AppendColumns(CDBColumnArray& columns);
  void DeclareColumns(CDBColumnArray& columns) override { AppendColumns(columns); }

  // A row about to be loaded.
  CDBActivityLog() = default;
  // A new entry made now: the next ID of the metabase's table, Notice "-",
  // no event, no object (-1) and no parameters yet.
  CDBActivityLog(int32_t modul, int32_t groupType, std::string_view name, int32_t logLevel);

  // The INSERT; on success the entry is appended at the end of its table.
  [[nodiscard]] bool Add() override;

  // Appends "key=value", after ";" when there are parameters already.
  void AddParam(std::string_view key, std::string_view value);
  void AddParamInt(std::string_view key, int32_t value);
  // The value with three decimals.
  void AddParamDouble(std::string_view key, double value);

  // Stored in the columns of the same names.
  SDateTime logDate;
  int32_t modul = 0;
  int32_t groupType = 0;
  int32_t activityCode = 0;
  int32_t dbObjectID = -1;
  int32_t dbObjectType = -1;
  int32_t parentDBObjectID = -1;
  int32_t subTypeCode = -1;
  int32_t logLevel = 0;
  std::string paramText;
};

class CSortDBActivityLogArray : public DBTableArray<CDBActivityLog> {
public:
  using DBTableArray::DBTableArray;
  // Reads the entries ordered by LogDate.
  [[nodiscard]] bool Load() override;
};

} // namespace zelkor
