// The columns of a data source's tables as the ODBC catalog function
// SQLColumns lists them.
#pragma once

#include <cstdint>
#include <string>

#include "db/CBaseRecordset.h"

namespace zelkor {

class CColumnSet : public CBaseRecordset {
public:
  // One row of SQLColumns; numbers are 0 for NULL.
  struct Fields {
    std::string tableQualifier;
    std::string tableOwner;
    std::string tableName;
    std::string columnName;
    // The SQL type, with the ODBC 3 codes of dates and times (91, 92, 93)
    // read as the ODBC 2 codes (9, 10, 11) the rest of the system maps.
    int16_t dataType = 0;
    std::string typeName;
    int32_t precision = 0;
    int32_t length = 0;
    int16_t scale = 0;
    int16_t radix = 0;
    int16_t nullable = 0;
    std::string remarks;
  };

  explicit CColumnSet(CDBDatabase& database);

  // Runs SQLColumns with the filters and moves to the first row. False
  // without a message while the catalog gates are shut; false with a
  // message (logged, shown unless Quiet) when the driver lacks SQLColumns,
  // or the call or the first fetch fails. The recordset is then closed.
  [[nodiscard]] bool Open(const CatalogFilter& qualifier, const CatalogFilter& owner, const CatalogFilter& tableName,
                          const CatalogFilter& columnName);
  // Open with the table-name filter only.
  [[nodiscard]] bool OpenCatalog() override;
  // COLUMN_NAME, TYPE_NAME and "Yes" or "No" for NULLABLE, separated.
  [[nodiscard]] bool GetRowText(std::string& text) override;

  // The table name OpenCatalog passes; empty at construction.
  void SetTableFilter(std::string tableFilter) { m_tableFilter = std::move(tableFilter); }
  const Fields& Current() const { return m_fields; }

private:
  [[nodiscard]] bool ReadBoundFields(OdbcError& error) override;
  void ClearBoundFields() override;

  std::string m_tableFilter;
  Fields m_fields;
};

} // namespace zelkor
