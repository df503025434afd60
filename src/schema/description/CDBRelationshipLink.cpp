/*
 * Maps column pairs to their table rows, lists each under its relationship, has both columns count
 * it, and passes ownership questions on to that relationship.
 */
#include "schema/description/CDBRelationshipLink.h"

namespace zelkor {

std::span<const ColumnSpec> CDBRelationshipLink::OwnColumns() {
  using Row = CDBRelationshipLink;
  static constexpr ColumnSpec kColumns[] = {
      RefCol<&Row::m_relationship>("RelationshipID", &TableOf<CDBRelationship>),
      RefCol<&Row::m_parentColumn>("ParentAttributeID", &TableOf<CDBDataColumn>),
      RefCol<&Row::m_sonColumn>("SonAttributeID", &TableOf<CDBDataColumn>),
      Col<&Row::m_parentExpression>("ParentExpression", DBColumnType::Text),
      Col<&Row::m_sonExpression>("SonExpression", DBColumnType::Text),
  };
  return kColumns;
}

std::span<const CountedRef> CDBRelationshipLink::CountedRefs() {
  static constexpr CountedRef kRefs[] = {Counts<&CDBRelationshipLink::m_parentColumn>(),
                                         Counts<&CDBRelationshipLink::m_sonColumn>()};
  return kRefs;
}

std::span<const ParentLink> CDBRelationshipLink::ParentLinks() {
  static constexpr ParentLink kLinks[] = {LinkInto<&CDBRelationshipLink::m_relationship, &CDBRelationship::Links>()};
  return kLinks;
}

bool CDBRelationshipLink::BelongsTo(const CDBObject* owner, bool deep) const {
  // A shallow query with an owner gives false without asking the relationship. With deep set and a
  // task as owner, the pair belongs to it when a join of the task's matrix goes through the
  // relationship.
  return owner == nullptr || (deep && m_relationship != nullptr && m_relationship->BelongsTo(owner, deep));
}

} // namespace zelkor
