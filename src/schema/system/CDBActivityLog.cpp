/*
 * Maps log entries to their columns, creates and inserts new ones, and loads them in date order.
 * The constructor fixes the ID and time, the parameter methods collect one text, and Add writes
 * the row, so parameters must be appended before Add to be part of the INSERT.
 */
#include "schema/system/CDBActivityLog.h"

#include "core/values/Numbers.h"
#include "db/ConnectionText.h"

namespace zelkor {

std::span<const ColumnSpec> CDBActivityLog::OwnColumns() {
  using Row = CDBActivityLog;
  static constexpr ColumnSpec kColumns[] = {
      Col<&Row::logDate>("LogDate", DBColumnType::DateTime),
      Col<&Row::modul>("Modul", DBColumnType::Long),
      Col<&Row::groupType>("GroupType", DBColumnType::Long),
      Col<&Row::activityCode>("ActivityCode", DBColumnType::Long),
      Col<&Row::subTypeCode>("SubTypeCode", DBColumnType::Long),
      Col<&Row::logLevel>("LogLevel", DBColumnType::Long),
      Col<&Row::dbObjectID>("DBObjectID", DBColumnType::Long),
      Col<&Row::dbObjectType>("DBObjectType", DBColumnType::Long),
      Col<&Row::parentDBObjectID>("ParentDBObjectID", DBColumnType::Long),
      Col<&Row::paramText>("ParamText", DBColumnType::Text),
  };
  return kColumns;
}

void CDBActivityLog::AppendColumns(CDBColumnArray& columns) {
  DBTableRow::AppendColumns(columns);
  // Cleared after the base call, so that a key column set there does not survive.
  columns.SetIDColumn(nullptr);
}

CDBActivityLog::CDBActivityLog(int32_t modulValue, int32_t groupTypeValue, std::string_view name, int32_t logLevelValue)
    : logDate(GetCurrentDateTime()), modul(modulValue), groupType(groupTypeValue), logLevel(logLevelValue) {
  const CSortDBObjectArray* table = GetTable();
  // With no table there are no IDs to continue from, so numbering starts at 1.
  SetID(table == nullptr ? 1 : table->NewID());
  m_name = MaskPassword(name);
  m_notice = "-";
}

bool CDBActivityLog::Add() {
  CSortDBObjectArray* table = GetTable();
  // Tested before the INSERT, so an entry without a table is refused before anything is written.
  if (table == nullptr) {
    LogError("The table '" + TableName() + "' is not attached to the database of the row!");
    return false;
  }
  if (!CDBObjectName::Add())
    return false;
  EnterTableAtEnd(*table);
  return true;
}

void CDBActivityLog::AddParam(std::string_view key, std::string_view value) {
  if (!paramText.empty())
    paramText += ';';
  // The pair is masked as a whole, so MaskPassword sees the key beside its value. With nothing to
  // mask, A, 1 and then B, 2 give "A=1;B=2".
  paramText += MaskPassword(std::string(key) + "=" + std::string(value));
}

void CDBActivityLog::AddParamInt(std::string_view key, int32_t value) { AddParam(key, IntToString(value)); }

void CDBActivityLog::AddParamDouble(std::string_view key, double value) { AddParam(key, FormatDouble(value, 3)); }

bool CSortDBActivityLogArray::Load() {
  CDBColumnArray columns(GetDatabase());
  CDBActivityLog::AppendColumns(columns);
  // The lookup by name needs the columns appended above.
  columns.SetOrderColumn(columns.FindByName("LogDate"));
  return DBLoad(columns);
}

} // namespace zelkor
