// The kinds of values (tsValueSubType), held by every object database. A
// row adds Cardinal: whether values of the kind have a distance.
#pragma once

#include <span>

#include "schema/system/CodeListUnit.h"

namespace zelkor {

inline constexpr DBTableInfo kTsValueSubType{"tsValueSubType", 114, -1, TableKind::Code};

class CDBValueSubType : public DBTableRow<CDBValueSubType, CDBObjectList> {
public:
  static constexpr const DBTableInfo& kTable = kTsValueSubType;
  // "Cardinal" (boolean) after the code-list columns.
  static std::span<const ColumnSpec> OwnColumns();

  bool GetCardinal() const { return m_cardinal; }
  void SetCardinal(bool cardinal) { m_cardinal = cardinal; }
  // The column type code and the ODBC C type of a value of this kind.
  int GetColumnType() const;
  int GetSQLCType() const;

private:
  bool m_cardinal = false;
};

class CSortDBValueSubTypeArray : public DBTableArray<CDBValueSubType, CSortDBObjectListArray> {
public:
  using DBTableArray::DBTableArray;
  // The built-in rows and the count test, then the cardinal kinds are made
  // cardinal again; the others keep whatever is stored.
  [[nodiscard]] bool SetDefaultRows() override;
};

inline CDBValueSubType* FindDBValueSubType(int32_t id, const CDBObjectDatabase* database) {
  return FindDBRow<CDBValueSubType>(id, database);
}
inline CDBValueSubType* FindMetabaseValueSubType(int32_t id) {
  return FindDBRow<CDBValueSubType>(id, GetGlobalMetabaseTables());
}

} // namespace zelkor
