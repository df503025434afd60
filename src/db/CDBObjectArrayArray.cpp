/*
 * Joins the statements of the listed tables into one script, appending to the caller's lines so
 * that the schema and data sections can share one list.
 */
#include "db/CDBObjectArrayArray.h"

#include "db/CSortDBObjectArray.h"

namespace zelkor {

void CDBObjectArrayArray::WriteSchemaSQL(std::vector<std::string>& lines, SQLPlatform platform) const {
  lines.emplace_back("/****** Database schema ******/");
  for (const CSortDBObjectArray* table : m_tables)
    table->WriteCreateTableSQL(lines, platform);
}

// On false, `lines` still holds the banner and whatever the tables appended.
bool CDBObjectArrayArray::WriteDataSQL(std::vector<std::string>& lines, SQLPlatform platform) const {
  lines.emplace_back("/****** Tables Data ******/");
  bool allWritten = true;
  for (const CSortDBObjectArray* table : m_tables)
    if (!table->WriteTableDataSQL(lines, platform))
      allWritten = false;
  return allWritten;
}

} // namespace zelkor
