// A list of table arrays in a chosen order, such as the tables of the
// metabase schema script; it borrows the arrays and never owns them.
#pragma once

#include <string>
#include <vector>

#include "db/SQLPlatform.h"

namespace zelkor {

class CSortDBObjectArray;

class CDBObjectArrayArray {
public:
  void Add(CSortDBObjectArray* table) { m_tables.push_back(table); }
  size_t GetSize() const { return m_tables.size(); }
  CSortDBObjectArray* GetAt(size_t index) const { return m_tables[index]; }

  // The schema section: its banner, then each listed table's CREATE TABLE
  // in list order.
  void WriteSchemaSQL(std::vector<std::string>& lines, SQLPlatform platform) const;
  // The data section: its banner, then each listed table's DELETE FROM and
  // INSERT statements in list order. A table that fails does not stop the
  // others; false when any failed.
  [[nodiscard]] bool WriteDataSQL(std::vector<std::string>& lines, SQLPlatform platform) const;

private:
  std::vector<CSortDBObjectArray*> m_tables;
};

} // namespace zelkor
