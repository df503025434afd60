// A forward-only, read-only result set over one connection: the statement
// handle lives from Open to Close. Values come as DBVariant by the column's
// SQL type; long texts are read in chunks of any length. A caller that
// reads one column of many rows opens it in blocks: the driver then fills
// the values of a block of rows at once.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "db/DBVariant.h"
#include "db/OdbcConnection.h"
#include "db/OdbcHandle.h"

namespace zelkor {

class DBRecordset {
public:
  explicit DBRecordset(OdbcConnection& connection);
  ~DBRecordset();
  DBRecordset(const DBRecordset&) = delete;
  DBRecordset& operator=(const DBRecordset&) = delete;

  // Runs the query and moves to its first record. False with the driver's
  // diagnostics; the recordset is then closed.
  [[nodiscard]] bool Open(const std::string& sql, OdbcError& error);
  // As Open, for a caller that reads fields 0 .. n-1 of every row, field i
  // in the C type `cTypes[i]` alone: the rows are fetched kBlockRows at a
  // time into bound arrays (ODBC column-wise binding), so that a row costs
  // no call into the driver. GetFieldValueAs(i, cTypes[i]) then reads the
  // same values as after Open; other fields and types are refused. Where
  // the driver refuses the arrays or a result it can move back in (a
  // static cursor), the type has no bound form here (binary) or a text has
  // no width to bind, the rows come one by one as after Open. A block
  // that brings anything but plain values (a text longer than bound, a
  // row the driver could not convert) makes the read go on row by row
  // from the same row of the same result, so that its values and failures
  // are those of the plain read and every row comes from the one state of
  // the table the statement found. Both drivers, as the system connects
  // them, hold a whole result from its execution on either way; the SQLite
  // driver's option to step through its rows instead (StepAPI) does not
  // hold for a static cursor.
  [[nodiscard]] bool OpenInBlocks(const std::string& sql, const std::vector<int>& cTypes, OdbcError& error);
  // Field 0 alone.
  [[nodiscard]] bool OpenInBlocks(const std::string& sql, int cType, OdbcError& error);
  static constexpr int kBlockRows = 1024;
  // True while the rows come in blocks.
  bool IsInBlocks() const { return m_block != nullptr; }
  void Close();
  bool IsOpen() const { return static_cast<bool>(m_statement); }
  // True after the last record (or with no record at all).
  bool IsEOF() const { return m_eof; }
  [[nodiscard]] bool MoveNext(OdbcError& error);
  int GetFieldCount() const { return m_fieldCount; }
  // Reads field `index` (from 0) of the current record; each field once.
  [[nodiscard]] bool GetFieldValue(int index, DBVariant& value, OdbcError& error);
  // Reads field `index` in the ODBC C type `cType` (SQL_C_SLONG, SQL_C_DOUBLE,
  // SQL_C_CHAR, a date or timestamp type, ...), whatever type the driver
  // describes: SQLite describes MIN() of a timestamp column as text, which
  // the driver still converts into a timestamp. False for a C type this
  // layer does not read, or when the driver cannot convert the value.
  [[nodiscard]] bool GetFieldValueAs(int index, int cType, DBVariant& value, OdbcError& error);
  const std::string& GetSQL() const { return m_sql; }

private:
  struct FieldBlock;
  struct ColumnBlock;

  // The statement run and its field count read; no row fetched yet.
  // `holdingItsResult` asks the driver for a static cursor: the result as
  // the statement found the table, to move back in.
  [[nodiscard]] bool Execute(const std::string& sql, bool holdingItsResult, OdbcError& error);
  // Whether the driver keeps the result as the statement found the table.
  bool HoldsItsResult() const;
  [[nodiscard]] bool Fetch(OdbcError& error);
  // The row a fetch that answered `rc` made current, or the end.
  [[nodiscard]] bool TakeFetchedRow(short rc, OdbcError& error);
  [[nodiscard]] bool CheckField(int index, OdbcError& error) const;
  // Binds the first cTypes.size() fields for blocks of rows; false (the
  // statement as it was) when the driver or a type does not take it.
  bool BindBlock(const std::vector<int>& cTypes);
  // Back to one row per fetch, no field bound.
  void Unbind();
  // The next block; on anything but plain rows the read goes on row by row.
  [[nodiscard]] bool FetchBlock(OdbcError& error);
  // The next row read alone, without blocks, from the same result.
  [[nodiscard]] bool ResumeRowByRow(OdbcError& error);
  [[nodiscard]] bool ReadBlockValue(int index, DBVariant& value, OdbcError& error) const;

  OdbcConnection& m_connection;
  OdbcHandle m_statement;
  std::string m_sql;
  int m_fieldCount = 0;
  bool m_eof = true;
  std::unique_ptr<ColumnBlock> m_block;
  // Rows made current since the statement was opened.
  int64_t m_rowsRead = 0;
};

} // namespace zelkor
