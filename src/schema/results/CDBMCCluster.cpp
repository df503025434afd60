/*
 * Stores the clusters of a set and rebuilds their tree. The parent is held twice, as the key that
 * goes to the database and as a pointer used in memory. A new cluster gets both from its
 * constructor, and Add refreshes the key. A loaded cluster has just the key until the table's Load
 * has read the rows and resolved the pointers. Parents have to be stored before their children, or
 * the children would save an outdated key.
 */
#include "schema/results/CDBMCCluster.h"

#include "schema/description/CDBCategory.h"
#include "schema/results/CDBHypothesisMC.h"
#include "schema/results/CDBMCVectorI.h"

namespace zelkor {

namespace {

std::string MissingParentCluster(const CDBObject&, int32_t id) {
  return FormatMessage("Could not find the referenced MCCluster (ID= %d)!", {id});
}

} // namespace

std::span<const ColumnSpec> CDBMCCluster::OwnColumns() {
  using Row = CDBMCCluster;
  // The parent is mapped as a plain key, not with RefCol like the set, because it is a row of this
  // same table and may not be read yet when its child is.
  static constexpr ColumnSpec kColumns[] = {
      RefCol<&Row::m_set>("HypothesisMCID", &TableOf<CDBHypothesisMC>),
      RefIndirectCol<&Row::m_parentClusterID>("MCParentClusterID", "MCClusterID"),
      Col<&Row::m_clusterIndex>("ClusterIndex", DBColumnType::Long),
      Col<&Row::m_freq>("Freq", DBColumnType::Long),
      RefCol<&Row::m_classCategory>("ClassCategoryID", &TableOf<CDBCategory>),
      Col<&Row::m_classFreq>("ClassFreq", DBColumnType::Long),
      Col<&Row::m_intraDistanceAvg>("IntraDistanceAvg", DBColumnType::Double),
      Col<&Row::m_intraDistanceMin>("IntraDistanceMin", DBColumnType::Double),
      Col<&Row::m_intraDistanceMax>("IntraDistanceMax", DBColumnType::Double),
      Col<&Row::m_rowIndexStr>("RowIndexStr", DBColumnType::Memo),
  };
  return kColumns;
}

CDBMCCluster::CDBMCCluster(int32_t id, CDBHypothesisMC* set, CDBMCCluster* parent, int32_t clusterIndex, int32_t freq,
                           CDBCategory* classCategory, int32_t classFreq, double intraDistanceAvg,
                           double intraDistanceMin, double intraDistanceMax)
    : MCResultRow(id), m_set(set), m_parentClusterID(parent == nullptr ? -1 : parent->GetID()),
      m_clusterIndex(clusterIndex), m_freq(freq), m_classCategory(classCategory), m_classFreq(classFreq),
      m_intraDistanceAvg(intraDistanceAvg), m_intraDistanceMin(intraDistanceMin), m_intraDistanceMax(intraDistanceMax),
      m_parentCluster(parent) {}

bool CDBMCCluster::Add() {
  // Has to precede the base Add, which writes the row. Without a table the key given at
  // construction stays.
  if (const CSortDBObjectArray* table = GetTable())
    SetID(table->KeyForNewRow(*this));
  // The parent may have been stored under another key than the one it had
  // when this cluster was built.
  if (m_parentCluster != nullptr)
    m_parentClusterID = m_parentCluster->GetID();
  return MCResultRow::Add();
}

void CDBMCCluster::LinkToParent() {
  MCResultRow::LinkToParent();
  if (m_set != nullptr)
    m_set->AddCluster(this);
  // While the parent is unresolved this pointer is null and the cluster joins its set alone;
  // ResolveParentClusters then adds it to the parent's children.
  if (m_parentCluster != nullptr)
    m_parentCluster->m_childClusters.Add(this);
}

void CDBMCCluster::UnlinkFromParent() {
  if (m_set != nullptr)
    m_set->RemoveCluster(this);
  if (m_parentCluster != nullptr)
    m_parentCluster->m_childClusters.Remove(this);
  MCResultRow::UnlinkFromParent();
}

CDBHypothesis* CDBMCCluster::GetHypothesis() const { return m_set == nullptr ? nullptr : m_set->GetHypothesis(); }

// If reading the rows fails, the parents are not resolved at all.
bool CSortDBMCClusterArray::Load() { return DBTableArray::Load() && ResolveParentClusters(); }

bool CSortDBMCClusterArray::ResolveParentClusters() {
  // Pairs the stored key with the pointer it fills, and names the function that words the message
  // for a missing parent.
  static const IndirectRef kParent =
      Indirect<&CDBMCCluster::m_parentClusterID, &CDBMCCluster::m_parentCluster>(&MissingParentCluster);
  const bool resolved = ResolveIndirectRef(*this, kParent);
  // The clusters resolved before a failure join their parents all the same.
  for (int32_t at = 0; at < GetSize(); ++at) {
    CDBMCCluster* cluster = GetRow(at);
    if (cluster->m_parentCluster != nullptr)
      cluster->m_parentCluster->m_childClusters.Add(cluster);
  }
  return resolved;
}

} // namespace zelkor
