// A forward-only, read-only result set of an ODBC catalog function whose
// current row can be read as one text. The statement handle lives from the
// open to Close; each fetched row is kept as texts, one per column.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "db/OdbcConnection.h"
#include "db/OdbcHandle.h"

namespace zelkor {

class CDBDatabase;

// A filter of a catalog function: a text, or none (a null pointer to ODBC).
using CatalogFilter = std::optional<std::string>;

class CBaseRecordset {
public:
  // Separates the values of a row in GetRowText.
  static constexpr char kRowTextSeparator = '\x01';

  explicit CBaseRecordset(CDBDatabase& database);
  virtual ~CBaseRecordset();
  CBaseRecordset(const CBaseRecordset&) = delete;
  CBaseRecordset& operator=(const CBaseRecordset&) = delete;

  // Opens the recordset with its own filter; the base opens nothing.
  [[nodiscard]] virtual bool OpenCatalog();
  // The current row as text: every column's value, separated by
  // kRowTextSeparator. A value that could not be read is shown in a message
  // box (also under Quiet) and written as a tab. False without a message
  // while the catalog gates are shut.
  [[nodiscard]] virtual bool GetRowText(std::string& text);

  bool IsOpen() const { return static_cast<bool>(m_statement); }
  // True after the last row, or with no row at all.
  bool IsEOF() const { return m_eof; }
  // Moves to the next row. False with the driver's diagnostics when the
  // fetch or a bound column fails; the recordset is then at its end.
  [[nodiscard]] bool MoveNext(OdbcError& error);
  void Close();

  // Catalog functions run only on the main thread, with database access on
  // and the analysed data in use and online.
  static bool CatalogGatesOpen();

protected:
  // One value of the current row: its text (empty for NULL), or the
  // driver's text when it could not be read.
  struct Cell {
    std::string text;
    std::string error;
  };

  // Asks the driver whether it supports the ODBC function (an SQL_API_*
  // code). False when the question itself fails; `supported` then keeps
  // whatever the driver left in it (false unless it wrote true).
  [[nodiscard]] bool AskFunctionSupport(unsigned short function, bool& supported) const;
  // The name with the driver's search-pattern characters ('_', '%' and the
  // escape itself) escaped, so that a catalog function's pattern argument
  // matches that name only: "a_b" would match "axb" as well.
  CatalogFilter AsLiteralName(const CatalogFilter& name) const;
  // A new statement handle with the connection's query timeout; false with
  // the driver's diagnostics.
  [[nodiscard]] bool AllocateStatement(OdbcError& error);
  void* Statement() const { return m_statement.Get(); }
  // Reads the diagnostics of the statement (or of the connection when no
  // statement is allocated).
  void ReadStatementError(OdbcError& error) const;
  // Logs a failure of a catalog function with the driver's reason and shows
  // the message unless Quiet.
  static void ReportCatalogError(const std::string& message, const OdbcError& reason);
  // Fetches the first row after the catalog function ran.
  [[nodiscard]] bool FetchFirst(OdbcError& error);
  // Fills the derived set's fields from the current row; false with the
  // error of a bound column that could not be read.
  [[nodiscard]] virtual bool ReadBoundFields(OdbcError& error);
  // Clears the derived set's fields when there is no current row.
  virtual void ClearBoundFields();

  // The text of column `index` (from 0), empty for NULL; false with its read
  // error.
  [[nodiscard]] bool CellText(size_t index, std::string& text, OdbcError& error) const;
  // The column's value as a number, 0 for NULL or a text that is none.
  [[nodiscard]] bool CellNumber(size_t index, int32_t& number, OdbcError& error) const;

private:
  [[nodiscard]] bool Fetch(OdbcError& error);
  void ReadRow();

  OdbcConnection& m_connection;
  OdbcHandle m_statement;
  std::vector<Cell> m_row;
  bool m_eof = true;
};

// The filter's text in a message: "(null)" for none.
std::string CatalogFilterText(const CatalogFilter& filter);
// The filter as the text argument of a catalog function and its length
// argument: null and 0 for none, else the text and SQL_NTS.
unsigned char* CatalogFilterArgument(const CatalogFilter& filter);
short CatalogFilterLength(const CatalogFilter& filter);

} // namespace zelkor
