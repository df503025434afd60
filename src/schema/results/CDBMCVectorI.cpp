/*
 * Stores one centre value per cluster and clustered attribute setting, and reaches the hypothesis
 * through the cluster.
 */
#include "schema/results/CDBMCVectorI.h"

#include "schema/results/CDBMCCluster.h"
#include "schema/tasks/CDBMCLiteralSettings.h"

namespace zelkor {

std::span<const ColumnSpec> CDBMCVectorI::OwnColumns() {
  using Row = CDBMCVectorI;
  static constexpr ColumnSpec kColumns[] = {
      RefCol<&Row::m_cluster>("MCClusterID", &TableOf<CDBMCCluster>),
      RefCol<&Row::m_literal>("MCLiteralDID", &TableOf<CDBMCLiteralSettings>),
      Col<&Row::m_valuePar>("ValuePar", DBColumnType::Double),
  };
  return kColumns;
}

std::span<const ParentLink> CDBMCVectorI::ParentLinks() {
  // This link takes the place of the LinkToParent overrides that clusters and sets have: one
  // parent list needs no code of its own.
  static constexpr ParentLink kLinks[] = {LinkInto<&CDBMCVectorI::m_cluster, &CDBMCCluster::Vectors>()};
  return kLinks;
}

CDBMCVectorI::CDBMCVectorI(int32_t id, CDBMCCluster* cluster, CDBMCLiteralSettings* literal)
    : MCResultRow(id), m_cluster(cluster), m_literal(literal) {}

CDBHypothesis* CDBMCVectorI::GetHypothesis() const {
  // Goes from the entry to its cluster, then to the set, then to the hypothesis, and gives null
  // when the cluster or the set is missing.
  return m_cluster == nullptr ? nullptr : m_cluster->GetHypothesis();
}

} // namespace zelkor
