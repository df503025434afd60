/*
 * Records which matrix uses which relationship and keeps the relationship's join count in step. A
 * join created with its relationship is counted when linked; one that knows only the ID gets its
 * relationship later, through ResolveRelationships.
 */
#include "schema/description/CDBDataJoin.h"

namespace zelkor {

namespace {

std::string MissingRelationship(const CDBObject&, int32_t id) {
  return FormatMessage("Could not find the referenced relationship (ID= %d)!", {id});
}

void RaiseJoins(CDBObject& relationship) { static_cast<CDBRelationship&>(relationship).RaiseJoinCount(); }
void LowerJoins(CDBObject& relationship) { static_cast<CDBRelationship&>(relationship).LowerJoinCount(); }

} // namespace

std::span<const ColumnSpec> CDBDataJoin::OwnColumns() {
  using Row = CDBDataJoin;
  static constexpr ColumnSpec kColumns[] = {
      RefCol<&Row::m_matrix>("MatrixID", &TableOf<CDBDataTable>),
      RefIndirectCol<&Row::m_relationshipID>("RelationshipID", "RelationshipID"),
  };
  return kColumns;
}

std::span<const ParentLink> CDBDataJoin::ParentLinks() {
  static constexpr ParentLink kLinks[] = {LinkInto<&CDBDataJoin::m_matrix, &CDBDataTable::Joins>()};
  return kLinks;
}

// Built once, on first use; the two count functions are added to the plain reference so that
// resolving can move the join counts.
const IndirectRef& CDBDataJoin::RelationshipRef() {
  static const IndirectRef kRef = [] {
    IndirectRef ref = Indirect<&CDBDataJoin::m_relationshipID, &CDBDataJoin::m_relationship>(&MissingRelationship);
    ref.raise = &RaiseJoins;
    ref.lower = &LowerJoins;
    return ref;
  }();
  return kRef;
}

void CDBDataJoin::LinkToParent() {
  DBTableRow::LinkToParent();
  // An unresolved relationship is skipped here, which keeps the join from being counted twice once
  // it is resolved.
  if (m_relationship != nullptr)
    m_relationship->RaiseJoinCount();
}

void CDBDataJoin::UnlinkFromParent() {
  if (m_relationship != nullptr)
    m_relationship->LowerJoinCount();
  DBTableRow::UnlinkFromParent();
}

bool CSortDBDataJoinArray::ResolveRelationships() const {
  return ResolveIndirectRef(*this, CDBDataJoin::RelationshipRef());
}

bool CDBDataJoin::BelongsTo(const CDBObject* owner, bool deep) const {
  // Unlike a column, a join belongs to an owner only in a deep test.
  return owner == nullptr || (deep && m_matrix != nullptr && m_matrix->BelongsTo(owner, deep));
}

} // namespace zelkor
