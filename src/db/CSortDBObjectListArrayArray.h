// The register of the code-list tables attached to one database, sorted by
// each table's class key without regard to case. It does not own them.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace zelkor {

class CSortDBObjectArray;
class CSortDBObjectListArray;

class CSortDBObjectListArrayArray {
public:
  // The table name without its two-letter prefix, or the row class's name
  // for the six tables whose classes are named otherwise.
  static std::string ClassKey(std::string_view tableName);

  // Sorted insert; a table already registered is not added twice.
  void Add(CSortDBObjectListArray& table);
  void Remove(const CSortDBObjectArray& table);
  void RemoveAll() { m_tables.clear(); }
  size_t GetSize() const { return m_tables.size(); }
  CSortDBObjectListArray* GetAt(size_t index) const { return m_tables[index]; }

private:
  std::vector<CSortDBObjectListArray*> m_tables;
};

} // namespace zelkor
