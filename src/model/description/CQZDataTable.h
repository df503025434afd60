// A data matrix in the object model: the wrapper of one tmMatrix row, either
// a table of the analysed database (static) or a view that joins a parent
// matrix with other matrices through relationships and may restrict its
// rows by a WHERE condition. It owns its columns and, for a view, its
// joins; it builds the SQL pieces (FROM, WHERE, key list) that every reader
// of the analysed data uses, counts its rows and checks its primary key.
//
// Matrix and column names reach statements only after IsValidSQLName: a
// name that fails is logged and nothing runs. A view's WHERE restriction
// and its links' expressions are the user's own SQL and pass as written.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/arrays/Borrowing.h"
#include "core/arrays/Owning.h"
#include "model/CDBWrapName.h"
#include "model/CSortDBWrapNameArray.h"
#include "model/RootWrap.h"
#include "model/description/CQZDataColumn.h"
#include "model/description/CQZDataJoin.h"
#include "model/description/CSortQZDataColumnNameArray.h"

namespace zelkor {

class CDBDataMiningDatabase;
class CDBDataTable;
class CQZValidator;
class CSortQZDataTableNameArray;

class CQZDataTable : public RootWrap<CQZDataTable, CDBWrapName> {
public:
  explicit CQZDataTable(CDBDataTable* record);
  explicit CQZDataTable(std::unique_ptr<CDBDataTable> record);

  static CSortDBWrapArray* RegistryArray();
  CDBDataTable* GetDataTableRecord() const;

  // Every column, then every join, is removed from the metabase and freed,
  // last first; then the matrix row. False at the first child that fails:
  // the matrix keeps its row, its remaining children stay with it.
  [[nodiscard]] bool Remove() override;
  bool GetTagArray(TagArray*& array, std::string_view name) override;
  bool IsActivityLogged() const override { return true; }
  int32_t GetLogGroup() const override { return 100; }
  int32_t GetLogLevel() const override { return 2; }
  // Registers, loads the columns and builds the key-column list.
  [[nodiscard]] bool LinkAfterLoad() override;

  // Counts the rows, synchronises the columns with the database, saves the
  // matrix initialised and loads the columns' statistics. True at once when
  // already initialised (unless forced); false for a matrix that does not
  // exist, a view without parent or with too few joins, and at the first
  // step that fails.
  [[nodiscard]] virtual bool Init(bool force, bool showProgress);
  // The state check and, once per run, the primary-key check; errors go to
  // the validator.
  [[nodiscard]] virtual bool CheckUsable(CQZValidator& validator);
  // Every column's export lists, in list order; false when interrupted or
  // when a column failed.
  [[nodiscard]] virtual bool PrepareExport();
  [[nodiscard]] virtual bool ReleaseExport();
  virtual bool IsStaticTable() const { return false; }
  virtual bool IsView() const { return false; }

  // Owned; each column and join lists itself here (its Register).
  Owning<CSortQZDataColumnNameArray>& Columns() { return m_columns; }
  const CSortQZDataColumnNameArray& Columns() const { return m_columns; }
  const CQZDataColumnArray& KeyColumns() const { return m_keyColumns; }
  Owning<CSortQZDataJoinNameArray>& Joins() { return m_joins; }
  const CSortQZDataJoinNameArray& Joins() const { return m_joins; }
  CQZDataTable* GetParentMatrix() const { return m_parent; }
  void SetParentMatrix(CQZDataTable* parent) { m_parent = parent; }
  // Its table, or for a view every matrix it reads, stands in the analysed
  // database. Once cleared it stays cleared for the run.
  bool Exists() const { return m_exists; }
  void MarkMissing() { m_exists = false; }

  // The SQL pieces. FROM: the name, or the source matrices joined by ", ".
  std::string GetFromList() const;
  // "(" restriction and join texts joined by " AND " ")".
  std::string GetWhereCondition() const;
  // Empty, or "WHERE <condition> " (the trailing blank belongs to it).
  std::string GetWhereText() const;
  // The key columns' SQL expressions in key order, joined by ", ".
  std::string GetPrimaryKeyList() const;
  bool HasRestrictionOrJoins() const;
  // Appends (once, by name) the two matrices of every join's relationship,
  // then the parent matrix when there is one.
  void GetSourceMatrices(Borrowing<CSortQZDataTableNameArray>& list) const;

  // SELECT COUNT(*) into the row's RecordCount (saturated to 32 bits), then
  // Save; false, reported, when a name is no valid SQL name or the query
  // fails.
  [[nodiscard]] bool CalcRecordCount();
  // Initialised, existing and not empty; otherwise the first of the three
  // messages goes to the validator (and to the log when reporting).
  [[nodiscard]] bool CheckState(CQZValidator& validator, bool report);
  // CheckState with a temporary validator.
  [[nodiscard]] bool IsUsable(bool report);
  [[nodiscard]] bool HasPrimaryKey(CQZValidator& validator, bool report);
  // No key value occurs twice (asked of the database by GROUP BY ...
  // HAVING). True without a connection (a silent validator gets a
  // warning).
  [[nodiscard]] bool CheckPrimaryKeyUnique(CQZValidator& validator, bool report);
  [[nodiscard]] bool CheckPrimaryKey(CQZValidator& validator, bool report);

  // Records a change of the row's LocalDataCache; no save.
  void SetLocalDataCache(bool flag);
  // Stores each column's index in the key list as its PrimaryKeyPosition
  // (saving the changed ones); false when a save failed.
  [[nodiscard]] bool SavePrimaryKeyPositions();
  // Makes the columns, in this order, the matrix's primary key in memory;
  // SavePrimaryKeyPositions stores it.
  void SetKeyColumns(const std::vector<CQZDataColumn*>& columns);
  [[nodiscard]] bool DeleteLocalCacheOfAllColumns();

private:
  void BuildKeyColumns();
  // The matrix names of the FROM list and the key columns' names are valid
  // SQL names and every join has its relationship; otherwise a line naming
  // the offender is logged.
  [[nodiscard]] bool CheckStatementNames(bool withKey) const;

  CQZDataTable* m_parent = nullptr;
  Owning<CSortQZDataColumnNameArray> m_columns;
  CQZDataColumnArray m_keyColumns;
  Owning<CSortQZDataJoinNameArray> m_joins;
  bool m_exists = true;
  bool m_keyVerified = false;
};

// A table of the analysed database (matrix sub-type 1).
class CQZDataTableStatic : public CQZDataTable {
public:
  using CQZDataTable::CQZDataTable;
  // A new static matrix over a new row named `name`, not yet added.
  explicit CQZDataTableStatic(const std::string& name);

  // True whenever the validator is silent (its errors stay in it).
  bool CheckUsable(CQZValidator& validator) override;
  bool IsStaticTable() const override { return true; }
};

// A view over a parent matrix and its joins (matrix sub-type 2); only
// loaded, never made here.
class CQZDataTableView : public CQZDataTable {
public:
  using CQZDataTable::CQZDataTable;

  bool CheckUsable(CQZValidator& validator) override;
  bool IsView() const override { return true; }
};

// Matrices by Name, then ID.
class CSortQZDataTableNameArray : public CSortDBWrapNameArray {
public:
  CQZDataTable* GetTable(int32_t index) const { return static_cast<CQZDataTable*>(GetAt(index)); }

  // The root's loader: static matrices, then views (rows of other sub-types
  // get no object), then every view's parent. False at the first link that
  // fails.
  [[nodiscard]] bool LoadFromDB();
  // The root's join step: every matrix's tmMatrixJoin rows as joins.
  [[nodiscard]] bool LoadJoins();
  // Adds a static matrix for every new table or view of the analysed data,
  // marks the static matrices whose table is gone and the views whose
  // sources are gone, and checks the columns of those that exist. False
  // without a connection, when the catalog cannot be read or a column
  // check fails.
  [[nodiscard]] bool UpdateDataTableArray(CDBDataMiningDatabase& database);
  // Init of every existing, uninitialised matrix that something uses.
  [[nodiscard]] bool InitialiseAll(CDBDataMiningDatabase& database);
  // Initialises again every existing, initialised table whose catalog
  // lists columns its matrix lacks, so that the column list follows the
  // table (renamed columns, say) before an import names them. A failure of
  // one matrix is reported by its Init and does not stop the others.
  void RenewColumnLists(CDBDataMiningDatabase& database);
  void LinkAllSourceHypotheses();
  CQZDataColumn* FindColumnByRecord(const CDBDataColumn* row) const;
};

// Matrices by row ID: temporary, borrowing copies of the matrix list.
class CSortQZDataTableArray : public Borrowing<CSortDBWrapArray> {
public:
  CQZDataTable* GetTable(int32_t index) const { return static_cast<CQZDataTable*>(GetAt(index)); }
};

} // namespace zelkor
