// One cluster while the clustering is built: its member rows (as a property
// card in K-means and bisection, as a list in hierarchical clustering), its
// centre and the distances of its members to that centre, and its place in
// the cluster tree.
#pragma once

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/arrays/CDoubleArray.h"
#include "model/cards/CKartaVlastnostiBit.h"
#include "workers/mc/MCRunContext.h"

namespace zelkor {

class CMCClusterGenerovaniArray;

// The distances of a cluster's members to its centre, added in row order:
// their sum, the least and the most.
struct MCMemberDistances {
  double sum = 0;
  double min = 0;
  double max = 0;
  bool any = false;

  void Add(double distance) {
    sum += distance;
    min = any ? std::min(min, distance) : distance;
    max = any ? std::max(max, distance) : distance;
    any = true;
  }
};

class CMCClusterGenerovani {
public:
  CMCClusterGenerovani(CMCClusterGenerovani* parent, int32_t index);
  CMCClusterGenerovani(const CMCClusterGenerovani&) = delete;
  CMCClusterGenerovani& operator=(const CMCClusterGenerovani&) = delete;
  // Leaves its parent's children and orphans its own, so the clusters of a
  // tree may be freed in any order.
  ~CMCClusterGenerovani();

  // The centre of the members and their distances to it. With the
  // uniqueness guard on, a mode coordinate keeps the plain mean while every
  // other centre of the list would equal the candidate. Without
  // memberDistances the distances keep their old values until
  // ComputeMemberDistances: K-means reads them only on some passes.
  void ComputeCentre(const MCData& data, const CMCClusterGenerovaniArray* list, bool uniquenessGuard,
                     bool memberDistances = true);
  // ComputeCentre without member distances from the sums of the members'
  // values (a dimension's worth), which the caller added row after row as
  // ComputeCentre would. Not for the cosine distance, whose centre needs
  // the members' lengths too; the member card must exist.
  void ComputeCentreFromSums(const MCData& data, const CMCClusterGenerovaniArray* list, bool uniquenessGuard,
                             const double* sums);
  // The members' distances to the centre: their sum, mean, least and most.
  void ComputeMemberDistances(const MCData& data);
  // The same from distances the caller measured to the present centre.
  void SetMemberDistances(const MCMemberDistances& distances);
  double DistanceTo(const CDoubleArray& vector, const MCData& data) const;

  // An empty member card for nRows rows.
  void CreateCard(int32_t nRows);
  // A new card holding the member rows of the list.
  std::unique_ptr<CKartaVlastnostiBit> BuildCardFromMembers(int32_t nRows) const;
  // Moves the cluster from its old parent's children to the end of the new
  // parent's.
  void SetParent(CMCClusterGenerovani* parent);
  // The member rows, ',' between them; with children, each child's text in
  // braces instead.
  void BuildRowIndexText(std::string& text) const;

  CMCClusterGenerovani* GetParent() const { return m_parent; }
  const std::vector<CMCClusterGenerovani*>& GetChildren() const { return m_children; }
  int32_t GetIndex() const { return m_index; }
  const CDoubleArray& GetCentre() const { return m_centre; }
  CKartaVlastnostiBit* GetCard() const { return m_card.get(); }
  void SetCard(std::unique_ptr<CKartaVlastnostiBit> card) { m_card = std::move(card); }
  const std::vector<int32_t>& GetMemberRows() const { return m_memberRows; }
  void AddMemberRow(int32_t row) { m_memberRows.push_back(row); }
  int32_t GetSize() const { return m_size; }
  double GetDistanceSum() const { return m_distanceSum; }
  double GetIntraDistanceAvg() const { return m_intraDistanceAvg; }
  double GetIntraDistanceMin() const { return m_intraDistanceMin; }
  double GetIntraDistanceMax() const { return m_intraDistanceMax; }
  // The class attribute's category index among its ordinary categories, -1
  // for none; the class frequency is -1 until assigned.
  int32_t GetClassCategory() const { return m_classCategory; }
  int32_t GetClassFrequency() const { return m_classFrequency; }
  void SetClassCategory(int32_t category, int32_t frequency) {
    m_classCategory = category;
    m_classFrequency = frequency;
  }

private:
  // Calls visit(row) for every member row: the card's in row order, else the list's.
  template <class Visit>
  void ForEachMember(int32_t nRows, Visit visit) const;
  void ComputeMeanOrSum(const MCData& data);
  // The centre from the members' sums (and the sum of their squared lengths
  // for the cosine distance), m_size set.
  void SetMeanOrSum(const MCData& data, const double* sums, double squaredLengths);
  void ApplyCenterTypes(const MCData& data, const CKartaVlastnostiBit& members, const CMCClusterGenerovaniArray* list,
                        bool uniquenessGuard);

  CMCClusterGenerovani* m_parent = nullptr;
  int32_t m_index = 0;
  CDoubleArray m_centre;
  std::unique_ptr<CKartaVlastnostiBit> m_card;
  std::vector<int32_t> m_memberRows;
  int32_t m_size = 0;
  int32_t m_classCategory = -1;
  int32_t m_classFrequency = -1;
  double m_distanceSum = 0;
  double m_intraDistanceAvg = 0;
  double m_intraDistanceMin = 0;
  double m_intraDistanceMax = 0;
  std::vector<CMCClusterGenerovani*> m_children; // not owned
};

} // namespace zelkor
