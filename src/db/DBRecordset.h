// A forward-only, read-only result set over one connection: the statement
// handle lives from Open to Close. Values come as DBVariant by the column's
// SQL type; long texts are read in chunks of any length.
#pragma once

#include <string>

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
  [[nodiscard]] bool Fetch(OdbcError& error);
  [[nodiscard]] bool CheckField(int index, OdbcError& error) const;

  OdbcConnection& m_connection;
  OdbcHandle m_statement;
  std::string m_sql;
  int m_fieldCount = 0;
  bool m_eof = true;
};

} // namespace zelkor
