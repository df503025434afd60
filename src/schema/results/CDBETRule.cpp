/*
 * Gives ETree rules and their coefficients the columns they are stored in and the lists they join.
 * A rule goes under its ET row and a coefficient under its rule, which is how a coefficient
 * reaches its hypothesis.
 */
#include "schema/results/CDBETRule.h"

#include "schema/results/CDBETSplit.h"

namespace zelkor {

std::span<const ColumnSpec> CDBETRule::OwnColumns() {
  using Row = CDBETRule;
  static constexpr ColumnSpec kColumns[] = {
      RefCol<&Row::m_hypothesisET>("HypothesisETID", &TableOf<CDBHypothesisET>),
      Col<&Row::m_quality>("Quality", DBColumnType::Double),
  };
  return kColumns;
}

std::span<const ParentLink> CDBETRule::ParentLinks() {
  static constexpr ParentLink kLinks[] = {LinkInto<&CDBETRule::m_hypothesisET, &CDBHypothesisET::Rules>()};
  return kLinks;
}

std::span<const ColumnSpec> CDBETCoefficient::OwnColumns() {
  using Row = CDBETCoefficient;
  static constexpr ColumnSpec kColumns[] = {
      RefCol<&Row::m_rule>("ETRuleID", &TableOf<CDBETRule>),
      RefCol<&Row::m_branch>("ETBranchID", &TableOf<CDBETBranch>),
  };
  return kColumns;
}

// Only the rule lists the coefficient; the branch it names keeps no list of coefficients, so
// finding them from a branch means going through the rules.
std::span<const ParentLink> CDBETCoefficient::ParentLinks() {
  static constexpr ParentLink kLinks[] = {LinkInto<&CDBETCoefficient::m_rule, &CDBETRule::Coefficients>()};
  return kLinks;
}

} // namespace zelkor
