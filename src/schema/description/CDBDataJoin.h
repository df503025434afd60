// Matrix joins (tmMatrixJoin): a matrix uses a relationship. A join is in its
// matrix's list of joins and counted in its relationship's join count.
#pragma once

#include <cstdint>
#include <span>

#include "db/DBTableUnit.h"
#include "schema/description/CDBDataTable.h"
#include "schema/description/CDBRelationship.h"

namespace zelkor {

inline constexpr DBTableInfo kTmMatrixJoin{"tmMatrixJoin", 308, 0};

class CDBDataJoin : public DBTableRow<CDBDataJoin, CDBObject> {
public:
  static constexpr const DBTableInfo& kTable = kTmMatrixJoin;
  static std::span<const ColumnSpec> OwnColumns();
  static std::span<const ParentLink> ParentLinks();
  // The relationship, once tmRelationship is loaded; moves join counts.
  static const IndirectRef& RelationshipRef();

  CDBDataJoin() = default;
  CDBDataJoin(int32_t id, CDBDataTable* matrix, CDBRelationship* relationship)
      : DBTableRow(id), m_matrix(matrix), m_relationshipID(relationship == nullptr ? -1 : relationship->GetID()),
        m_relationship(relationship) {}

  // The lists, and the relationship's join count when it is known.
  void LinkToParent() override;
  void UnlinkFromParent() override;
  // Without an owner TRUE; with deep, as its matrix answers.
  bool BelongsTo(const CDBObject* owner, bool deep) const override;

  CDBDataTable* GetMatrix() const { return m_matrix; }
  CDBRelationship* GetRelationship() const { return m_relationship; }
  int32_t GetRelationshipID() const { return m_relationshipID; }

private:
  friend DBTableRow;

  CDBDataTable* m_matrix = nullptr;
  int32_t m_relationshipID = -1;
  CDBRelationship* m_relationship = nullptr;
};

class CSortDBDataJoinArray : public DBTableArray<CDBDataJoin> {
public:
  using DBTableArray::DBTableArray;
  // Resolves every join's relationship (after tmRelationship is loaded);
  // false, reported, for an ID that names no relationship.
  [[nodiscard]] bool ResolveRelationships() const;
  // The loader's step after tmRelationship: the relationships.
  [[nodiscard]] bool RunLoaderStep() override { return ResolveRelationships(); }
};

} // namespace zelkor
