// The passes of one K-means attempt: moving each row to its nearest centre,
// the centres again, and the members' distances to them. With the squared
// Euclidean distance over rows whose values are held in one block, a pass
// goes over that block once: it keeps which cluster holds each row beside
// the rows, compares a row with the centres through the attributes' types
// and weights read once, and adds each row to its cluster's sums and
// distances as it goes, so the centres need no further walk over the
// members. It chooses as the clusters' own passes do, bit for bit: the
// same distance sums in the same order, the same tie rule and draws, the
// members' sums in row order. Otherwise the clusters' own passes run.
#pragma once

#include <cstdint>
#include <vector>

#include "workers/mc/CMCClusterGenerovaniArray.h"
#include "workers/mc/MCKMeansRows.h"

namespace zelkor {

class MCKMeansPasses {
public:
  // The clusters are the attempt's initial ones, their cards holding their
  // rows; the rows are the condition's.
  MCKMeansPasses(const MCData& data, const CKartaVlastnosti& condition, const MCKMeansRows& rows,
                 CMCClusterGenerovaniArray& clusters);

  // CMCClusterGenerovaniArray::Reassign.
  [[nodiscard]] bool Reassign(bool& changed, MCRunContext& context, bool& stop);
  // CMCClusterGenerovaniArray::ComputeCentres with the uniqueness guard.
  void ComputeCentres(bool memberDistances);
  // CMCClusterGenerovaniArray::ComputeMemberDistances.
  void ComputeMemberDistances();

  // Whether the passes go over the block.
  bool IsDense() const { return m_dense; }

private:
  // m_holders from the clusters' cards; false unless each card row is one of
  // the rows and in one card only, as the sums over the block need.
  bool FindHolders();
  // The clusters' centres into m_centres.
  void CopyCentres();
  // The pass over the block for rows of N values (0: of any number).
  template <int32_t N>
  [[nodiscard]] bool ReassignRows(bool& changed, MCRunContext& context, bool& stop);
  // The index of the row's nearest centre by the tie rule of the clusters'
  // pass, given its distances to every centre; ties keep the holder or draw.
  int32_t ChooseCentre(const double* distances, int32_t holder, MCRunContext& context);

  const MCData& m_data;
  const CKartaVlastnosti& m_condition;
  const MCKMeansRows& m_rows;
  CMCClusterGenerovaniArray& m_clusters;
  bool m_dense = false;
  std::vector<int32_t> m_holders;  // the cluster index holding each row, -1 for none
  std::vector<double> m_centres;   // centre after centre, a dimension's worth each
  std::vector<double> m_sums;      // the members' values added up, per cluster as m_centres
  bool m_sumsOfMembers = false;    // a whole pass gathered m_sums
  std::vector<MCMemberDistances> m_distances; // per cluster, to m_centres
  // The last pass moved no row and the centres are those it measured
  // against: m_distances are then the members' distances.
  bool m_distancesOfCentres = false;
  std::vector<double> m_rowDistances; // a row's distance to each centre
  std::vector<int32_t> m_nearest;     // the indices tied for the nearest centre
};

} // namespace zelkor
