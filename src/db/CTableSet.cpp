/*
 * Lists the tables of a data source through the ODBC call SQLTables. Open checks the gates and the
 * driver's support, gets a statement, runs the call and fetches the first row; a failure after
 * that closes the recordset. ReadBoundFields copies the cells into m_fields, the shared current
 * row that GetRowText reads.
 */
#include "db/CTableSet.h"

#include <sql.h>
#include <sqlext.h>

namespace zelkor {

CTableSet::CTableSet(CDBDatabase& database) : CBaseRecordset(database) {}

bool CTableSet::Open(const CatalogFilter& qualifier, const CatalogFilter& owner, const CatalogFilter& tableName,
                     const CatalogFilter& tableTypes) {
  if (!CatalogGatesOpen())
    return false;
  bool supported = false;
  if (!AskFunctionSupport(SQL_API_SQLTABLES, supported) || !supported)
    return false;
  OdbcError error;
  if (!AllocateStatement(error))
    return false;
  const std::string filters = CatalogFilterText(qualifier) + ", " + CatalogFilterText(owner) + ", " +
                              CatalogFilterText(tableName) + ", " + CatalogFilterText(tableTypes);
  // The filters name one owner and table: neither is a pattern.
  const CatalogFilter ownerName = AsLiteralName(owner);
  // Kept in locals that outlive the loop, since SQLTables takes pointers.
  const CatalogFilter table = AsLiteralName(tableName);
  SQLRETURN rc;
  // On an asynchronous statement ODBC wants the same call repeated until it returns another code.
  do {
    rc = SQLTables(Statement(), CatalogFilterArgument(qualifier), CatalogFilterLength(qualifier),
                   CatalogFilterArgument(ownerName), CatalogFilterLength(ownerName), CatalogFilterArgument(table),
                   CatalogFilterLength(table), CatalogFilterArgument(tableTypes), CatalogFilterLength(tableTypes));
  } while (rc == SQL_STILL_EXECUTING);
  // A failed call is reported twice, as itself and as a failed open.
  if (!SQL_SUCCEEDED(rc)) {
    // Diagnostics belong to the statement, so they are read before Close.
    ReadStatementError(error);
    ReportCatalogError("SQLTables error (" + std::to_string(rc) + ", " + filters + ")", error);
    // Keeps the second report from repeating the driver's text.
    error.Clear();
  } else if (FetchFirst(error)) {
    return true;
  }
  Close();
  ReportCatalogError("CTableSet::Open error (" + filters + ")", error);
  return false;
}

bool CTableSet::OpenCatalog() { return Open(std::nullopt, std::nullopt, std::nullopt, m_typeFilter); }

bool CTableSet::GetRowText(std::string& text) {
  text = m_fields.tableName + kRowTextSeparator + m_fields.tableType;
  return true;
}

bool CTableSet::ReadBoundFields(OdbcError& error) {
  // Stops at the first unreadable cell, leaving the later fields as they were.
  return CellText(0, m_fields.tableQualifier, error) && CellText(1, m_fields.tableOwner, error) &&
         CellText(2, m_fields.tableName, error) && CellText(3, m_fields.tableType, error) &&
         CellText(4, m_fields.remarks, error);
}

void CTableSet::ClearBoundFields() { m_fields = Fields{}; }

} // namespace zelkor
