// A connection that owns in-memory tables and a parameter table; its SQL
// type names, literals and date formats come from that parameter table,
// falling back to the dialect of its driver.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "db/CDBDatabase.h"
#include "db/CGroupDBData.h"
#include "db/CSortDBObjectListArrayArray.h"

namespace zelkor {

class CSortDBObjectArray;
class DBParamsLookup;
class DBRowBatch;

class CDBObjectDatabase : public CDBDatabase {
public:
  CDBObjectDatabase();
  ~CDBObjectDatabase() override;

  [[nodiscard]] bool DBInit() override;
  void DBDone() override;
  virtual bool IsMetabase() const { return false; }

  // Parameter rows of the same names win over the dialect; a value that is
  // not safe to put into a statement is logged once and ignored.
  std::string GetSQLTextName() const override;
  std::string GetSQLIntegerName() const override;
  std::string GetSQLFloatName() const override;
  std::string GetSQLBooleanName() const override;
  std::string GetSQLDateTimeName() const override;
  std::string GetSQLMemoName() const override;
  std::string GetDateFormatStr() const override;
  std::string GetDBDateFormatStr() const override;
  std::string GetTrueLiteral() const override;
  std::string GetFalseLiteral() const override;
  bool IsSendCommit() const override;

  // The parameter table; derived classes point it at their own member.
  const DBParamsLookup* GetParamsTable() const { return m_params; }
  void SetParamsTable(const DBParamsLookup* params) { m_params = params; }

  // Pending grouped operations: while inserts are pending, single-row
  // inserts are not sent; while deletes are pending, single-row deletes are
  // not sent (a grouped delete removes the rows later).
  bool HasPendingGroupInserts() const { return m_pendingGroupInserts > 0; }
  bool HasPendingGroupDeletes() const { return m_pendingGroupDeletes > 0 || !m_groupDeletes.IsEmpty(); }
  // The pending grouped deletes (the second pending-operation list).
  CGroupDBDataArray& GetGroupDeletes() { return m_groupDeletes; }
  void BeginGroupInsert() { ++m_pendingGroupInserts; }
  void EndGroupInsert() { --m_pendingGroupInserts; }
  void BeginGroupDelete() { ++m_pendingGroupDeletes; }
  void EndGroupDelete() { --m_pendingGroupDeletes; }
  // The row batch open on the database (DBRowBatchScope), which InsertRow
  // hands its rows to; null while none is.
  DBRowBatch* GetRowBatch() const { return m_rowBatch; }
  void SetRowBatch(DBRowBatch* batch) { m_rowBatch = batch; }

  // The in-memory tables attached to this database: a row reaches its
  // table through its database. Tables attach themselves
  // (CSortDBObjectArray::AttachDatabase) and detach when destroyed. Two
  // tables may share a type code; FindTable then answers the last one
  // attached, and each is found by its name.
  void AttachTable(CSortDBObjectArray& table);
  void DetachTable(const CSortDBObjectArray& table);
  CSortDBObjectArray* FindTable(int32_t typeCode) const;
  // The attached table of that name (case counts), or null.
  CSortDBObjectArray* FindTableByName(std::string_view tableName) const;
  // The register of the attached code lists.
  CSortDBObjectListArrayArray& GetCodeListArrays() { return m_codeListArrays; }

  bool IsValuesLoaded() const { return m_valuesLoaded; }
  void SetValuesLoaded(bool loaded) { m_valuesLoaded = loaded; }
  bool IsBaseDataLoaded() const { return m_baseDataLoaded; }
  void SetBaseDataLoaded(bool loaded) { m_baseDataLoaded = loaded; }
  bool IsLoading() const { return m_loading; }
  void SetLoading(bool loading) { m_loading = loading; }

protected:
  // Builds, in the given order, the tables of the named units of the
  // installed catalog, each attached to this database.
  void BuildTables(std::span<const std::string_view> tableNames,
                   std::vector<std::unique_ptr<CSortDBObjectArray>>& tables);
  // Destroys the tables in the reverse order of building.
  static void DestroyTables(std::vector<std::unique_ptr<CSortDBObjectArray>>& tables);

private:
  enum class ParamCheck { TypeName, DateFormat, DateTimeFormat, BooleanLiteral };
  std::string ParamOrDefault(std::string_view name, ParamCheck check, std::string fallback) const;

  const DBParamsLookup* m_params = nullptr;
  std::map<int32_t, CSortDBObjectArray*> m_tables;
  std::map<std::string, CSortDBObjectArray*, std::less<>> m_tablesByName;
  CSortDBObjectListArrayArray m_codeListArrays;
  CGroupDBDataArray m_groupDeletes;
  int m_pendingGroupInserts = 0;
  int m_pendingGroupDeletes = 0;
  DBRowBatch* m_rowBatch = nullptr;
  bool m_valuesLoaded = false;
  bool m_baseDataLoaded = false;
  bool m_loading = false;
  mutable std::set<std::string, std::less<>> m_reportedParams;
  // tmValue and the shared code lists; last, so they go first.
  std::vector<std::unique_ptr<CSortDBObjectArray>> m_sharedTables;
};

} // namespace zelkor
