/*
 * Gives the table layer the columns and parent links of the three levels of a BKMI condition, and
 * removes them from the bottom up. Each level points to its parent through a reference column and
 * enters that parent's child list through its parent link. The cascades in Remove walk those same
 * lists, so they reach only rows that have been linked.
 */
#include "schema/knowledge/CDBBKMICedent.h"
#include "schema/system/CodeLists.h"

namespace zelkor {

namespace {} // namespace

// ---- cedents -------------------------------------------------------------

std::span<const ColumnSpec> CDBBKMICedent::OwnColumns() {
  // Static because the returned span only points at the array, which must outlive the call.
  static constexpr ColumnSpec kColumns[] = {
      RefCol<&CDBBKMICedent::m_mutualDep>("MutualDepID", &TableOf<CDBMutualDep>),
      RefCol<&CDBBKMICedent::m_cedentType>("CedentTypeID", &TableOf<CDBCedentType>),
  };
  return kColumns;
}

std::span<const ParentLink> CDBBKMICedent::ParentLinks() {
  // This is the list that CDBMutualDep::Remove empties before it deletes its own row.
  static constexpr ParentLink kLinks[] = {LinkInto<&CDBBKMICedent::m_mutualDep, &CDBMutualDep::BKMICedents>()};
  return kLinks;
}

bool CDBBKMICedent::Remove() {
  // A child whose Remove fails stays listed and stored; the cascade stops
  // there, so no parent is deleted above a child that is still stored.
  return RemoveChildren(m_literals, nullptr) && DBTableRow::Remove();
}

// ---- literals ------------------------------------------------------------

std::span<const ColumnSpec> CDBBKMILiteral::OwnColumns() {
  static constexpr ColumnSpec kColumns[] = {
      RefCol<&CDBBKMILiteral::m_cedent>("BKMICedentID", &TableOf<CDBBKMICedent>),
      RefCol<&CDBBKMILiteral::m_attribute>("QuantityID", &TableOf<CDBAttribute>),
  };
  return kColumns;
}

std::span<const ParentLink> CDBBKMILiteral::ParentLinks() {
  static constexpr ParentLink kLinks[] = {LinkInto<&CDBBKMILiteral::m_cedent, &CDBBKMICedent::Literals>()};
  return kLinks;
}

// A false result travels up: the cedent's cascade stops on it, and CDBMutualDep::Remove then keeps
// the dependency.
bool CDBBKMILiteral::Remove() { return RemoveChildren(m_coefficients, nullptr) && DBTableRow::Remove(); }

// ---- coefficients --------------------------------------------------------

std::span<const ColumnSpec> CDBBKMICoefficient::OwnColumns() {
  static constexpr ColumnSpec kColumns[] = {
      RefCol<&CDBBKMICoefficient::m_literal>("BKMILiteralID", &TableOf<CDBBKMILiteral>),
      RefCol<&CDBBKMICoefficient::m_category>("CategoryID", &TableOf<CDBCategory>),
  };
  return kColumns;
}

std::span<const CountedRef> CDBBKMICoefficient::CountedRefs() {
  // The literal is not counted; it tracks its coefficients through the child list instead.
  static constexpr CountedRef kRefs[] = {Counts<&CDBBKMICoefficient::m_category>()};
  return kRefs;
}

std::span<const ParentLink> CDBBKMICoefficient::ParentLinks() {
  static constexpr ParentLink kLinks[] = {LinkInto<&CDBBKMICoefficient::m_literal, &CDBBKMILiteral::Coefficients>()};
  return kLinks;
}

} // namespace zelkor
