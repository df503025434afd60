/*
 * Owns the columns of one table and joins their texts into parts of SQL statements, schema scripts
 * and dump lines. The builders walk the columns in the order of Append, so a name list and a value
 * list of the same array match position by position. The key column is told apart by its pointer,
 * which Append or SetIDColumn sets. The database formats the literals and is not owned.
 */
#include "db/CDBColumnArray.h"

#include "core/files/AppLog.h"
#include "core/arrays/CTextLongReverseMap.h"
#include "core/texts/Texts.h"
#include "db/CDBObjectDatabase.h"
#include "db/TextDump.h"

namespace zelkor {

CDBColumnArray::CDBColumnArray(CDBObjectDatabase* database) : m_database(database) {}

CDBColumnArray::~CDBColumnArray() = default;

CDBColumn& CDBColumnArray::Append(std::unique_ptr<CDBColumn> column) {
  CDBColumn& added = *column;
  // With several key columns the last one appended wins. The pointer stays good while the vector
  // grows, because the column itself lives on the heap.
  if (added.IsIDColumn())
    m_idColumn = &added;
  m_columns.push_back(std::move(column));
  return added;
}

CDBColumn* CDBColumnArray::FindByName(std::string_view name) const {
  for (const auto& column : m_columns)
    if (EqualsNoCase(column->GetName(), name))
      return column.get();
  return nullptr;
}

void CDBColumnArray::ApplyKeyOffsets(const CTextLongReverseMap& offsets) {
  for (const auto& column : m_columns) {
    int32_t offset = 0;
    // A column whose name is not in the map keeps the offset it had; it is not set back to 0.
    if (offsets.Lookup(column->GetSQLName(), offset))
      column->SetKeyOffset(offset);
  }
}

void CDBColumnArray::WriteRecordLine(std::string& line) const {
  line.clear();
  for (const auto& column : m_columns) {
    // The position decides, not whether the line is still empty: should the first field's text
    // come out empty, a test of the line would drop the comma after it and shift the later fields.
    if (column.get() != m_columns.front().get())
      line += ',';
    line += DumpFieldText(column->GetValueText(nullptr, true));
  }
}

const CDBDatabase* CDBColumnArray::LiteralDatabase() const { return m_database; }

std::string CDBColumnArray::GetNameList() const {
  std::string list;
  for (const auto& column : m_columns) {
    if (!list.empty())
      list += ", ";
    list += column->GetName();
  }
  return list;
}

void CDBColumnArray::GetColumnDefinitionsSQL(std::string& definitions, bool includeID, SQLPlatform platform) const {
  definitions.clear();
  for (const auto& column : m_columns) {
    if (column.get() == m_idColumn && !includeID)
      continue;
    if (!definitions.empty())
      definitions += ", ";
    std::string typeName;
    column->GetSchemaTypeName(typeName, platform);
    definitions += SchemaColumnName(column->GetName(), platform) + " " + typeName;
  }
}

std::string CDBColumnArray::GetSchemaNameList(SQLPlatform platform) const {
  std::string list;
  for (const auto& column : m_columns) {
    if (!list.empty())
      list += ", ";
    list += SchemaColumnName(column->GetName(), platform);
  }
  return list;
}

// The key column is included here, unlike in GetSetList. After a false return `list` holds the
// literals joined so far and must not be used.
bool CDBColumnArray::GetValueList(std::string& list) const {
  list.clear();
  for (const auto& column : m_columns) {
    std::string literal;
    if (!column->GetSQLValue(LiteralDatabase(), literal))
      return false;
    if (!list.empty())
      list += ", ";
    list += literal;
  }
  return true;
}

bool CDBColumnArray::GetSetList(std::string& list) const {
  list.clear();
  for (const auto& column : m_columns) {
    if (column.get() == m_idColumn)
      continue;
    std::string assignment;
    if (!column->GetAssignment(LiteralDatabase(), assignment))
      return false;
    if (!list.empty())
      list += ", ";
    list += assignment;
  }
  return true;
}

} // namespace zelkor
