// The tables of a data source as the ODBC catalog function SQLTables lists
// them.
#pragma once

#include <string>

#include "db/CBaseRecordset.h"

namespace zelkor {

class CTableSet : public CBaseRecordset {
public:
  // One row of SQLTables.
  struct Fields {
    std::string tableQualifier;
    std::string tableOwner;
    std::string tableName;
    std::string tableType;
    std::string remarks;
  };

  explicit CTableSet(CDBDatabase& database);

  // Runs SQLTables with the filters and moves to the first row. False while
  // the catalog gates are shut or the driver lacks SQLTables (no message),
  // and when the call or the first fetch fails (reported, shown unless
  // Quiet); the recordset is then closed.
  [[nodiscard]] bool Open(const CatalogFilter& qualifier, const CatalogFilter& owner, const CatalogFilter& tableName,
                          const CatalogFilter& tableTypes);
  // Open with the table-type filter only.
  [[nodiscard]] bool OpenCatalog() override;
  // TABLE_NAME, the separator, TABLE_TYPE.
  [[nodiscard]] bool GetRowText(std::string& text) override;

  // The table-type list OpenCatalog passes; empty at construction.
  void SetTypeFilter(std::string typeFilter) { m_typeFilter = std::move(typeFilter); }
  // The current row; empty texts at the end.
  const Fields& Current() const { return m_fields; }

private:
  [[nodiscard]] bool ReadBoundFields(OdbcError& error) override;
  void ClearBoundFields() override;

  std::string m_typeFilter;
  Fields m_fields;
};

} // namespace zelkor
