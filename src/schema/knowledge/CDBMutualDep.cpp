#include "schema/knowledge/CDBMutualDep.h"
#include "schema/system/CodeLists.h"

namespace zelkor {

namespace {

// Removes every child of the list; a child whose Remove fails stays
// listed and is passed over, so the walk always ends. False when one
// stayed.
bool RemoveAllChildren(DBChildList<CDBObject>& children) {
  bool allRemoved = true;
  for (CDBObject* child : children.Snapshot())
    if (!child->Remove()) {
      LogError("A row made from a mutual dependency could not be removed with it.");
      allRemoved = false;
    }
  return allRemoved;
}

} // namespace

std::span<const CountedRef> CDBMutualDep::CountedRefs() {
  static constexpr CountedRef kRefs[] = {Counts<&CDBMutualDep::m_user>()};
  return kRefs;
}

std::span<const ColumnSpec> CDBMutualDep::OwnColumns() {
  using Row = CDBMutualDep;
  static constexpr ColumnSpec kColumns[] = {
      RefCol<&Row::m_rowAttribute>("RowQuantityID", &TableOf<CDBAttribute>),
      RefCol<&Row::m_colAttribute>("ColQuantityID", &TableOf<CDBAttribute>),
      RefCol<&Row::m_rowCategory>("RowCategoryID", &TableOf<CDBCategory>),
      RefCol<&Row::m_type>("MutualDepTypeID", &TableOf<CDBMutualDepType>),
      RefCol<&Row::m_scopeType>("MutualDepScopeTypeID", &TableOf<CDBMutualDepScopeType>),
      RefCol<&Row::m_validityType>("MutualDepValidityTypeID", &TableOf<CDBMutualDepValidityType>),
      RefCol<&Row::m_user>("UserID", &TableOf<CDBUser>),
      Col<&Row::m_ord>("Ord", DBColumnType::Long),
      Col<&Row::m_description>("Description", DBColumnType::Memo),
  };
  return kColumns;
}

std::span<const ParentLink> CDBMutualDep::ParentLinks() {
  static constexpr ParentLink kLinks[] = {
      LinkInto<&CDBMutualDep::m_rowAttribute, &CDBAttribute::RowMutualDeps>(),
      LinkInto<&CDBMutualDep::m_colAttribute, &CDBAttribute::ColMutualDeps>(),
      LinkInto<&CDBMutualDep::m_rowCategory, &CDBCategory::MutualDeps>(),
  };
  return kLinks;
}

bool CDBMutualDep::Remove() {
  // A child that stayed still names this dependency, so the dependency
  // stays too and the answer is false.
  const bool rulesRemoved = RemoveAllChildren(m_rules);
  const bool cedentsRemoved = RemoveAllChildren(m_bkmiCedents);
  return rulesRemoved && cedentsRemoved && DBTableRow::Remove();
}

bool CDBMutualDep::BelongsToSet(const CDBObject* set) const {
  if (set == nullptr)
    return true;
  return m_rowAttribute != nullptr && m_colAttribute != nullptr && m_rowAttribute->BelongsToSet(set) &&
         m_colAttribute->BelongsToSet(set);
}

void CDBMutualDep::SetOrd(int32_t ord) {
  if (ord == m_ord)
    return;
  UnlinkFromParent();
  m_ord = ord;
  LinkToParent();
}

} // namespace zelkor
