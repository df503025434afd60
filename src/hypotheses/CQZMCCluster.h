// One cluster of a cluster set (tiMCCluster): its size, class category and
// distances, its centre (one vector entry per clustered attribute), its
// member rows when known, and its child clusters when the algorithm split
// or merged clusters into a tree.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/arrays/Borrowing.h"
#include "core/arrays/CDoubleArray.h"
#include "core/arrays/Owning.h"
#include "hypotheses/CQZMCVector.h"
#include "model/CDBWrap.h"
#include "model/CSortDBWrapArray.h"
#include "schema/results/CDBMCCluster.h"

namespace zelkor {

class COutputASCII;
class CQZCategory;
class CQZHypothesisMC;
class MCAttributeSet;

// Clusters by level (number of ancestors), then ClusterIndex, then ID.
class CSortQZMCClusterOrderArray : public CSortDBWrapArray {
public:
  int Compare(const CDBWrap* a, const CDBWrap* b) const override;
  class CQZMCCluster* GetCluster(int32_t index) const;
};

// The next free key of the metabase's tiMCCluster table, for a new cluster.
inline int32_t NewMCClusterID() { return CDBMCCluster::NewID(); }

class CQZMCCluster : public CDBWrap {
public:
  // Over a loaded row of the set, below `parent` (null: a root).
  CQZMCCluster(CDBMCCluster* record, CQZHypothesisMC* set, CQZMCCluster* parent);
  // A new cluster of the set (not yet added) with an empty RowIndexStr.
  CQZMCCluster(int32_t id, CQZHypothesisMC* set, CQZMCCluster* parent, int32_t clusterIndex, int32_t freq,
               CQZCategory* classCategory, int32_t classFreq, double intraDistanceAvg, double intraDistanceMin,
               double intraDistanceMax);

  CDBMCCluster* GetClusterRecord() const { return static_cast<CDBMCCluster*>(GetRecord()); }
  CQZHypothesisMC* GetClusterSet() const { return m_set; }
  CQZMCCluster* GetParent() const { return m_parent; }
  CQZCategory* GetClassCategory() const { return m_classCategory; }
  const CDoubleArray& GetCentre() const { return m_centre; }
  Owning<CSortQZMCVectorOrderArray>& GetVectors() { return m_vectors; }
  const CSortQZMCVectorOrderArray& GetVectors() const { return m_vectors; }
  Borrowing<CSortQZMCClusterOrderArray>& GetChildClusters() { return m_children; }
  const CSortQZMCClusterOrderArray& GetChildClusters() const { return m_children; }

  // The member rows (copied) and the members-loaded flag.
  void SetMemberRows(const std::vector<int32_t>& rows);
  const std::vector<int32_t>& GetMemberRows() const { return m_members; }
  bool AreMembersLoaded() const { return m_membersLoaded; }
  // The numbers of RowIndexStr, braces skipped, become the member rows.
  bool ParseRowIndexStr();
  bool ContainsRow(int32_t row) const;

  int32_t GetLevel() const;
  bool IsTopLevel() const { return m_parent == nullptr; }
  bool IsLeaf() const { return m_children.IsEmpty(); }
  // A cluster the set's algorithm gives as its result: K-means every
  // cluster, hierarchical the top-level ones, bisection the leaves.
  bool IsFinal() const;
  double DistanceTo(const CDoubleArray& values, const MCAttributeSet& literals, int32_t distanceTypeID) const;

  // "1", "2" for roots, "1.1", "1.2" for their children.
  std::string GetPathName() const;
  // "<path>: Size= <Freq>; {<vector texts>}".
  std::string GetText() const;
  // The cluster's lines of the hierarchy drawing, then its children's.
  void WriteTree(COutputASCII& output) const;
  // The guides in front of the cluster's lines: five characters per
  // ancestor; empty for a top-level cluster.
  std::string GetTreePrefix() const;
  // The last of its parent's children, or the last top-level cluster of
  // its set.
  bool IsLastSibling() const;

  // Its child clusters and vectors, then the row.
  [[nodiscard]] bool Remove() override;
  bool IsRegistered() const override;
  // Into the set's cluster list and the parent's child list.
  void Register() override;
  void Unregister() override;
  // Register; a vector per vector row (each naming an MC literal setting
  // of the task, else logged and false), the centre, then a linked cluster
  // per child row. False at the first step that fails.
  [[nodiscard]] bool LinkAfterLoad() override;
  // "Name" (and ""), "IsTopLevel", "ClusterLevel", else the row's.
  bool GetTagValue(std::string& text, std::string_view name) override;
  // "MCVector" and "MCCluster" (its children).
  bool GetTagArray(TagArray*& array, std::string_view name) override;
  // The base's objects, then the parent cluster.
  bool GetReferencedObjects(CQZObjectArray& list) override;

private:
  [[nodiscard]] bool LinkVectors();
  [[nodiscard]] bool LinkChildren();

  CQZHypothesisMC* m_set;
  CQZMCCluster* m_parent;
  CQZCategory* m_classCategory = nullptr;
  CDoubleArray m_centre;
  std::vector<int32_t> m_members;
  bool m_membersLoaded = false;
  Owning<CSortQZMCVectorOrderArray> m_vectors;
  Borrowing<CSortQZMCClusterOrderArray> m_children; // the set owns every cluster
};

inline CQZMCCluster* CSortQZMCClusterOrderArray::GetCluster(int32_t index) const {
  return static_cast<CQZMCCluster*>(GetAt(index));
}

} // namespace zelkor
