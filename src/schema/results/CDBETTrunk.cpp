/*
 * Maps a trunk to its columns and lists it under its ET row; the branch it ends in is only
 * referred to and does not list its trunks.
 */
#include "schema/results/CDBETTrunk.h"

#include "schema/results/CDBETSplit.h"

namespace zelkor {

std::span<const ColumnSpec> CDBETTrunk::OwnColumns() {
  using Row = CDBETTrunk;
  static constexpr ColumnSpec kColumns[] = {
      RefCol<&Row::m_hypothesisET>("HypothesisETID", &TableOf<CDBHypothesisET>),
      RefCol<&Row::m_branch>("ETBranchID", &TableOf<CDBETBranch>),
      Col<&Row::m_weight>("Weight", DBColumnType::Double),
  };
  return kColumns;
}

std::span<const ParentLink> CDBETTrunk::ParentLinks() {
  static constexpr ParentLink kLinks[] = {LinkInto<&CDBETTrunk::m_hypothesisET, &CDBHypothesisET::Trunks>()};
  return kLinks;
}

} // namespace zelkor
