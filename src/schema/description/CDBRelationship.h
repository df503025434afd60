// Relationships between data matrices (tmRelationship): a parent matrix and
// a son matrix, the column pairs they are joined on (tmRelationshipAttribute)
// and the count of matrix joins through it, kept in memory only.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "db/DBTableUnit.h"
#include "schema/description/CDBDataTable.h"

namespace zelkor {

class CDBRelationshipLink;

inline constexpr DBTableInfo kTmRelationship{"tmRelationship", 303, 0};

class CDBRelationship : public DBTableRow<CDBRelationship, CDBObject> {
public:
  static constexpr const DBTableInfo& kTable = kTmRelationship;
  static std::span<const ColumnSpec> OwnColumns();
  // Both matrices count the relationship.
  static std::span<const CountedRef> CountedRefs();

  CDBRelationship() = default;
  CDBRelationship(int32_t id, CDBDataTable* parentMatrix, CDBDataTable* sonMatrix)
      : DBTableRow(id), m_parentMatrix(parentMatrix), m_sonMatrix(sonMatrix) {}

  // Refused while a loaded join goes through it.
  bool CanDelete(const WindowContext* context = nullptr) override;
  // Without an owner TRUE; with `deep`, an owning task owns the
  // relationships that the joins of its matrix go through.
  bool BelongsTo(const CDBObject* owner, bool deep) const override;

  CDBDataTable* GetParentMatrix() const { return m_parentMatrix; }
  CDBDataTable* GetSonMatrix() const { return m_sonMatrix; }
  const std::string& GetNotice() const { return m_notice; }
  DBChildList<CDBRelationshipLink>& Links() { return m_links; }
  int32_t GetJoinCount() const { return m_joinCount; }
  void RaiseJoinCount() { ++m_joinCount; }
  void LowerJoinCount() { --m_joinCount; }

private:
  friend DBTableRow;

  CDBDataTable* m_parentMatrix = nullptr;
  CDBDataTable* m_sonMatrix = nullptr;
  std::string m_notice;
  DBChildList<CDBRelationshipLink> m_links;
  int32_t m_joinCount = 0;
};

class CSortDBRelationshipArray : public DBTableArray<CDBRelationship> {
public:
  using DBTableArray::DBTableArray;
};

} // namespace zelkor
