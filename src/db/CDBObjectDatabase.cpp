/*
 * Keeps the attached tables findable by type code and by name, and answers questions about SQL
 * type names, literals and date formats from the parameter table before turning to the driver's
 * dialect. The constructor builds the shared tables from the installed catalog, so that catalog
 * must be in place before a database is made. The destructor takes the shared tables down first
 * and then cuts the remaining ones loose.
 */
#include "db/CDBObjectDatabase.h"

#include <cassert>

#include "core/files/AppLog.h"
#include "db/CSortDBObjectArray.h"
#include "db/DBParamsLookup.h"
#include "db/TableCatalog.h"

namespace zelkor {

// The tables receive `this` before a derived class is constructed, so virtual calls they make on
// the database at this point reach the versions of this class.
CDBObjectDatabase::CDBObjectDatabase() { BuildTables(GetTableCatalog().objectDatabaseOrder, m_sharedTables); }

// The installed catalog was checked: every name it lists has a unit.
void CDBObjectDatabase::BuildTables(std::span<const std::string_view> tableNames,
                                    std::vector<std::unique_ptr<CSortDBObjectArray>>& tables) {
  const std::span<const TableUnit> units = GetTableCatalog().units;
  for (std::string_view name : tableNames) {
    const TableUnit* unit = FindTableUnit(units, name);
    assert(unit != nullptr && "an installed table catalog lists registered units only");
    // With asserts compiled out, an unknown name is skipped and the remaining tables are still
    // built.
    if (unit != nullptr)
      tables.push_back(unit->makeTable(this));
  }
}

void CDBObjectDatabase::DestroyTables(std::vector<std::unique_ptr<CSortDBObjectArray>>& tables) {
  // Clearing the vector would not guarantee an order of destruction; popping from the back does.
  while (!tables.empty())
    tables.pop_back();
}

CSortDBObjectArray* CDBObjectDatabase::FindTableByName(std::string_view tableName) const {
  const auto found = m_tablesByName.find(tableName);
  return found == m_tablesByName.end() ? nullptr : found->second;
}

CDBObjectDatabase::~CDBObjectDatabase() {
  // Runs while the maps and the code list register still exist, because a table detaches through
  // them when it is destroyed.
  DestroyTables(m_sharedTables);
  // Tables that outlive their database must not detach from it later.
  std::set<CSortDBObjectArray*> tables;
  // Both maps are read, since a table whose type code was taken over by a later one is left only
  // under its name. The separate set visits a table once and stays intact if detaching erases map
  // entries.
  for (const auto& [typeCode, table] : m_tables)
    tables.insert(table);
  for (const auto& [name, table] : m_tablesByName)
    tables.insert(table);
  for (CSortDBObjectArray* table : tables)
    table->AttachDatabase(nullptr);
}

bool CDBObjectDatabase::DBInit() { return CDBDatabase::DBInit(); }

void CDBObjectDatabase::DBDone() { CDBDatabase::DBDone(); }

std::string CDBObjectDatabase::ParamOrDefault(std::string_view name, ParamCheck check, std::string fallback) const {
  if (m_params == nullptr)
    return fallback;
  std::optional<std::string> value = m_params->FindStrValue(name);
  if (!value)
    return fallback;
  bool safe = false;
  std::string filled;
  // Date formats are tried out on 2024-03-05 14:02:03: a plain date gets the first three numbers,
  // a date with time all six. The filled text is dropped; only the success counts.
  static constexpr int kSample[] = {2024, 3, 5, 14, 2, 3};
  switch (check) {
    case ParamCheck::TypeName: safe = IsSafeTypeName(*value); break;
    case ParamCheck::DateFormat: safe = FillDateFormat(*value, kSample, 3, filled); break;
    case ParamCheck::DateTimeFormat: safe = FillDateFormat(*value, kSample, 6, filled); break;
    case ParamCheck::BooleanLiteral: safe = IsSafeBooleanLiteral(*value); break;
  }
  if (safe)
    return *value;
  // The set remembers names, not values, so a parameter that later gets another unusable value is
  // not logged again.
  if (m_reportedParams.insert(std::string(name)).second)
    LogError("The database parameter " + std::string(name) + " holds the unusable value '" + *value +
             "'; the default '" + fallback + "' is used instead!");
  return fallback;
}

// The qualified call in this and the following getters runs the base version directly; an
// unqualified one would dispatch back to the override and never end.
std::string CDBObjectDatabase::GetSQLTextName() const {
  return ParamOrDefault("SQLTextName", ParamCheck::TypeName, CDBDatabase::GetSQLTextName());
}
std::string CDBObjectDatabase::GetSQLIntegerName() const {
  return ParamOrDefault("SQLIntegerName", ParamCheck::TypeName, CDBDatabase::GetSQLIntegerName());
}
std::string CDBObjectDatabase::GetSQLFloatName() const {
  return ParamOrDefault("SQLFloatName", ParamCheck::TypeName, CDBDatabase::GetSQLFloatName());
}
std::string CDBObjectDatabase::GetSQLBooleanName() const {
  return ParamOrDefault("SQLBooleanName", ParamCheck::TypeName, CDBDatabase::GetSQLBooleanName());
}
std::string CDBObjectDatabase::GetSQLDateTimeName() const {
  return ParamOrDefault("SQLDateTimeName", ParamCheck::TypeName, CDBDatabase::GetSQLDateTimeName());
}
std::string CDBObjectDatabase::GetSQLMemoName() const {
  return ParamOrDefault("SQLMemoName", ParamCheck::TypeName, CDBDatabase::GetSQLMemoName());
}
std::string CDBObjectDatabase::GetDateFormatStr() const {
  return ParamOrDefault("DateFormatStr", ParamCheck::DateFormat, CDBDatabase::GetDateFormatStr());
}
std::string CDBObjectDatabase::GetDBDateFormatStr() const {
  return ParamOrDefault("DBDateFormatStr", ParamCheck::DateTimeFormat, CDBDatabase::GetDBDateFormatStr());
}
std::string CDBObjectDatabase::GetTrueLiteral() const {
  return ParamOrDefault("TRUEStr", ParamCheck::BooleanLiteral, CDBDatabase::GetTrueLiteral());
}
std::string CDBObjectDatabase::GetFalseLiteral() const {
  return ParamOrDefault("FALSEStr", ParamCheck::BooleanLiteral, CDBDatabase::GetFalseLiteral());
}

// DetachTable reads the type code and name again, so changing either while attached would leave an
// entry that still points to the table.
void CDBObjectDatabase::AttachTable(CSortDBObjectArray& table) {
  m_tables[table.GetTableType()] = &table;
  m_tablesByName[table.GetTableName()] = &table;
}

// The pointer comparison protects a later table under the same key. If A and then B attach with
// type code 7, detaching A keeps 7 pointing to B; detaching B removes 7, and A is then found by
// name only.
void CDBObjectDatabase::DetachTable(const CSortDBObjectArray& table) {
  const auto found = m_tables.find(table.GetTableType());
  if (found != m_tables.end() && found->second == &table)
    m_tables.erase(found);
  const auto named = m_tablesByName.find(table.GetTableName());
  if (named != m_tablesByName.end() && named->second == &table)
    m_tablesByName.erase(named);
  m_codeListArrays.Remove(table);
}

CSortDBObjectArray* CDBObjectDatabase::FindTable(int32_t typeCode) const {
  const auto found = m_tables.find(typeCode);
  return found == m_tables.end() ? nullptr : found->second;
}

// No parameter table and no such row both mean false; the driver is not asked.
bool CDBObjectDatabase::IsSendCommit() const {
  if (m_params == nullptr)
    return false;
  return m_params->FindBoolValue("SendCommit").value_or(false);
}

} // namespace zelkor
