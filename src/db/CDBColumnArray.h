// The column list of one table for one use (load, insert, update, dump):
// owns its descriptors and builds the name, value and assignment lists of
// the SQL statements.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "db/CDBColumn.h"
#include "db/SQLPlatform.h"

namespace zelkor {

class CDBObjectDatabase;
class CTextLongReverseMap;

class CDBColumnArray {
public:
  // `database` formats the SQL literals; null for lists that only serve the
  // text dump.
  explicit CDBColumnArray(CDBObjectDatabase* database);
  ~CDBColumnArray();
  CDBColumnArray(const CDBColumnArray&) = delete;
  CDBColumnArray& operator=(const CDBColumnArray&) = delete;

  // Appends a descriptor; a key column becomes the list's key column.
  CDBColumn& Append(std::unique_ptr<CDBColumn> column);
  size_t GetSize() const { return m_columns.size(); }
  CDBColumn& GetAt(size_t index) const { return *m_columns[index]; }
  // First column of the name (case ignored), or null.
  CDBColumn* FindByName(std::string_view name) const;

  CDBColumn* GetIDColumn() const { return m_idColumn; }
  void SetIDColumn(CDBColumn* column) { m_idColumn = column; }
  CDBColumn* GetOrderColumn() const { return m_orderColumn; }
  void SetOrderColumn(CDBColumn* column) { m_orderColumn = column; }
  bool IsInsertMode() const { return m_insertMode; }
  void SetInsertMode(bool insertMode) { m_insertMode = insertMode; }
  const std::string& GetTableName() const { return m_tableName; }
  void SetTableName(std::string name) { m_tableName = std::move(name); }
  CDBObjectDatabase* GetDatabase() const { return m_database; }

  // Sets the key offset of every column whose GetSQLName the map holds
  // (case ignored).
  void ApplyKeyOffsets(const CTextLongReverseMap& offsets);

  // The text-dump record line of the bound row: each column's dump text
  // made fit for one field (db/TextDump.h), joined by ','. No length limit:
  // a record is never cut.
  void WriteRecordLine(std::string& line) const;

  // "a, b, c": the column names in order.
  std::string GetNameList() const;
  // The SQL literals of every column in order. False for a value that
  // cannot be written.
  [[nodiscard]] bool GetValueList(std::string& list) const;
  // "a type, b type" for the schema script of the platform, in declaration
  // order, the key column left out unless `includeID`.
  void GetColumnDefinitionsSQL(std::string& definitions, bool includeID, SQLPlatform platform) const;
  // "a, b, c": the column names as the schema script of the platform
  // writes them.
  std::string GetSchemaNameList(SQLPlatform platform) const;

  // "a = 1, b = 'x'" for every column but the key column.
  [[nodiscard]] bool GetSetList(std::string& list) const;

private:
  const CDBDatabase* LiteralDatabase() const;

  std::vector<std::unique_ptr<CDBColumn>> m_columns;
  std::string m_tableName;
  CDBColumn* m_idColumn = nullptr;
  CDBColumn* m_orderColumn = nullptr;
  bool m_insertMode = false;
  CDBObjectDatabase* m_database;
};

} // namespace zelkor
