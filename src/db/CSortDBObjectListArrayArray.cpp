/*
 * Keeps code-list tables in the order of a key worked out from their names at each comparison, so
 * a table needs its final name before it is added and must keep it while listed.
 */
#include "db/CSortDBObjectListArrayArray.h"

#include <algorithm>

#include "core/texts/Texts.h"
#include "db/CSortDBObjectListArray.h"

namespace zelkor {

namespace {

struct RenamedKey {
  std::string_view tableKey;
  std::string_view classKey;
};

constexpr RenamedKey kRenamedKeys[] = {
    {"QuantifierType", "FTQuantifierType"},
    {"MatrixSubType", "DataTableSubType"},
    {"AttributeSubType", "DataColumnSubType"},
    {"MutualDepType", "MutualInfluenceType"},
    {"MutualDepScopeType", "MutualInfluenceScopeType"},
    {"MutualDepValidityType", "MutualInfluenceValidityType"},
};

} // namespace

std::string CSortDBObjectListArrayArray::ClassKey(std::string_view tableName) {
  // A name of one or two characters stays whole; a longer one such as "xxMatrixSubType" loses "xx"
  // and becomes "DataTableSubType" below.
  const std::string_view key = tableName.size() > 2 ? tableName.substr(2) : tableName;
  for (const RenamedKey& renamed : kRenamedKeys)
    if (renamed.tableKey == key)
      return std::string(renamed.classKey);
  return std::string(key);
}

void CSortDBObjectListArrayArray::Add(CSortDBObjectListArray& table) {
  if (std::find(m_tables.begin(), m_tables.end(), &table) != m_tables.end())
    return;
  const std::string key = ClassKey(table.GetTableName());
  // Tables with equal keys both stay, the newer after the older, since only the same address
  // counts as a duplicate.
  const auto at = std::upper_bound(m_tables.begin(), m_tables.end(), key,
                                   [](const std::string& wanted, const CSortDBObjectListArray* held) {
                                     return CompareNoCase(wanted, ClassKey(held->GetTableName())) < 0;
                                   });
  m_tables.insert(at, &table);
}

void CSortDBObjectListArrayArray::Remove(const CSortDBObjectArray& table) {
  // Addresses are compared as the base type, so a table that was never listed changes nothing.
  std::erase_if(m_tables, [&table](const CSortDBObjectListArray* held) {
    return static_cast<const CSortDBObjectArray*>(held) == &table;
  });
}

} // namespace zelkor
