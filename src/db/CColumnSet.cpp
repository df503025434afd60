/*
 * Lists the columns of a table through SQLColumns. Open checks the gates and the driver's support,
 * allocates the statement, runs the function with escaped names and fetches the first row; a
 * failure after the allocation closes the set again. For each row fetched the base calls
 * ReadBoundFields, which fills m_fields, and GetRowText builds its line from those fields rather
 * than from the raw cells.
 */
#include "db/CColumnSet.h"

#include <sql.h>
#include <sqlext.h>

namespace zelkor {

namespace {

// Folds the ODBC 3 date and time codes into their ODBC 2 ones, such as 91 to 9 for a date, so
// readers of dataType meet one set; other codes pass through.
int16_t AsOdbc2DateType(int32_t sqlType) {
  switch (sqlType) {
    case SQL_TYPE_DATE: return SQL_DATE;
    case SQL_TYPE_TIME: return SQL_TIME;
    case SQL_TYPE_TIMESTAMP: return SQL_TIMESTAMP;
    default: return static_cast<int16_t>(sqlType);
  }
}

} // namespace

CColumnSet::CColumnSet(CDBDatabase& database) : CBaseRecordset(database) {}

bool CColumnSet::Open(const CatalogFilter& qualifier, const CatalogFilter& owner, const CatalogFilter& tableName,
                      const CatalogFilter& columnName) {
  if (!CatalogGatesOpen())
    return false;
  bool supported = false;
  const bool answered = AskFunctionSupport(SQL_API_SQLCOLUMNS, supported);
  // Tested before answered, because a question that failed normally leaves supported false and is
  // then reported too.
  if (!supported) {
    ReportCatalogError("SQLColumns not supported (" + CatalogFilterText(tableName) + ")", OdbcError{});
    return false;
  }
  if (!answered)
    return false;
  const std::string filters = CatalogFilterText(qualifier) + ", " + CatalogFilterText(owner) + ", " +
                              CatalogFilterText(tableName) + ", " + CatalogFilterText(columnName);
  OdbcError error;
  if (!AllocateStatement(error)) {
    ReportCatalogError("CColumnSet::AllocHstmt error (" + filters + ")", error);
    return false;
  }
  // The filters name one owner, table and column: none is a pattern.
  const CatalogFilter ownerName = AsLiteralName(owner);
  const CatalogFilter table = AsLiteralName(tableName);
  const CatalogFilter column = AsLiteralName(columnName);
  SQLRETURN rc;
  // An asynchronous statement is polled by repeating the same call until it stops returning
  // SQL_STILL_EXECUTING.
  do {
    rc = SQLColumns(Statement(), CatalogFilterArgument(qualifier), CatalogFilterLength(qualifier),
                    CatalogFilterArgument(ownerName), CatalogFilterLength(ownerName), CatalogFilterArgument(table),
                    CatalogFilterLength(table), CatalogFilterArgument(column), CatalogFilterLength(column));
  } while (rc == SQL_STILL_EXECUTING);
  if (!SQL_SUCCEEDED(rc)) {
    // Must come before Close, which releases the statement; afterwards the diagnostics would be
    // read from the connection instead.
    ReadStatementError(error);
    Close();
    ReportCatalogError("SQLColumns error (" + std::to_string(rc) + ", " + filters + ")", error);
    return false;
  }
  if (FetchFirst(error))
    return true;
  Close();
  ReportCatalogError("CColumnSet::Open error (" + filters + ")", error);
  return false;
}

bool CColumnSet::OpenCatalog() { return Open(std::nullopt, std::nullopt, m_tableFilter, std::nullopt); }

bool CColumnSet::GetRowText(std::string& text) {
  // Any nonzero nullable reads as Yes, including SQL_NULLABLE_UNKNOWN.
  text = m_fields.columnName + kRowTextSeparator + m_fields.typeName + kRowTextSeparator +
         (m_fields.nullable != 0 ? "Yes" : "No");
  return true;
}

// The chain stops at the first column that fails, so error describes that one and the fields after
// it are not read. Open then clears them through Close, while MoveNext leaves the set at its end.
bool CColumnSet::ReadBoundFields(OdbcError& error) {
  int32_t dataType = 0;
  int32_t scale = 0;
  int32_t radix = 0;
  int32_t nullable = 0;
  // Columns by their position in the result of SQLColumns, whose names
  // differ between ODBC 2 and 3.
  const bool ok = CellText(0, m_fields.tableQualifier, error) && CellText(1, m_fields.tableOwner, error) &&
                  CellText(2, m_fields.tableName, error) && CellText(3, m_fields.columnName, error) &&
                  CellNumber(4, dataType, error) && CellText(5, m_fields.typeName, error) &&
                  CellNumber(6, m_fields.precision, error) && CellNumber(7, m_fields.length, error) &&
                  CellNumber(8, scale, error) && CellNumber(9, radix, error) && CellNumber(10, nullable, error) &&
                  CellText(11, m_fields.remarks, error);
  m_fields.dataType = AsOdbc2DateType(dataType);
  m_fields.scale = static_cast<int16_t>(scale);
  m_fields.radix = static_cast<int16_t>(radix);
  m_fields.nullable = static_cast<int16_t>(nullable);
  return ok;
}

void CColumnSet::ClearBoundFields() { m_fields = Fields{}; }

} // namespace zelkor
