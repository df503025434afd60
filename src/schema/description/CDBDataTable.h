// Data matrices (tmMatrix): one table or view of the analysed data, with the
// columns described on it and the joins it takes part in.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "db/CDBObjectList.h"
#include "db/CDBObjectName.h"
#include "db/DBTableUnit.h"

namespace zelkor {

class CDBDataColumn;
class CDBDataJoin;

inline constexpr DBTableInfo kTmMatrix{"tmMatrix", 301, 0};

class CDBDataTable : public DBTableRow<CDBDataTable, CDBObjectName> {
public:
  static constexpr const DBTableInfo& kTable = kTmMatrix;
  static std::span<const ColumnSpec> OwnColumns();
  // The parent matrix, within the same table.
  static std::span<const IndirectRef> LoadIndirectRefs();

  CDBDataTable() = default;
  // A new matrix: ShortName the name, RecordCount and ParentMatrixID -1.
  CDBDataTable(int32_t id, std::string name, CDBObjectList* subType);

  // Refused while the stored counter is not 0, or while a column refuses.
  bool CanDelete(const WindowContext* context = nullptr) override;
  // Without an owner TRUE; an owning task owns its matrix and, with `deep`,
  // that matrix's parent matrix and both matrices of every relationship its
  // joins go through.
  bool BelongsTo(const CDBObject* owner, bool deep) const override;
  // Without a set TRUE, else when the set is a reverse case over this matrix.
  bool BelongsToSet(const CDBObject* set) const override;

  int32_t& UseCounter() { return m_savedCountUsed; }
  DBChildList<CDBDataColumn>& Columns() { return m_columns; }
  DBChildList<CDBDataJoin>& Joins() { return m_joins; }
  CDBDataTable* GetParentMatrix() const { return m_parentMatrix; }
  int32_t GetParentMatrixID() const { return m_parentMatrixID; }
  CDBObjectList* GetSubType() const { return m_subType; }
  const std::string& GetShortName() const { return m_shortName; }
  int32_t GetRecordCount() const { return m_recordCount; }
  void SetRecordCount(int32_t count) { m_recordCount = count; }
  bool IsInitialised() const { return m_initialised; }
  void SetInitialised(bool initialised) { m_initialised = initialised; }
  bool HasColumnMatrixPrefix() const { return m_columnMatrixPrefix; }
  bool UsesLocalDataCache() const { return m_localDataCache; }
  void SetLocalDataCache(bool flag) { m_localDataCache = flag; }
  const std::string& GetWhereRestriction() const { return m_whereRestriction; }
  void SetWhereRestriction(std::string text) { m_whereRestriction = std::move(text); }

private:
  friend DBTableRow;

  CDBObjectList* m_subType = nullptr;
  std::string m_shortName;
  bool m_columnMatrixPrefix = false;
  std::string m_whereRestriction;
  bool m_initialised = false;
  int32_t m_recordCount = 0;
  int32_t m_parentMatrixID = 0;
  bool m_localDataCache = false;
  int32_t m_savedCountUsed = 0;
  CDBDataTable* m_parentMatrix = nullptr;
  DBChildList<CDBDataColumn> m_columns;
  DBChildList<CDBDataJoin> m_joins;
};

class CSortDBDataTableArray : public DBTableArray<CDBDataTable> {
public:
  using DBTableArray::DBTableArray;
};

} // namespace zelkor
