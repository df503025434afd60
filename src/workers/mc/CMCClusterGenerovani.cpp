/*
 * Computes a cluster's centre from its members and then the members' distances to it, and keeps
 * the parent and child links of the cluster tree. A centre is made in two stages: the sums of the
 * members' values are scaled to a mean (or, for the cosine distance, by the root of the squared
 * lengths), and then single coordinates are replaced according to the centre type of their
 * literal. Members come from the card if there is one, else from the row list. The size is set
 * together with the centre, and the scaling and the average distance both divide by it.
 */
#include "workers/mc/CMCClusterGenerovani.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <vector>

#include "core/values/Numbers.h"
#include "hypotheses/MCDistance.h"
#include "model/cards/CardCounting.h"
#include "schema/system/BuiltInRows.h"
#include "workers/mc/CMCClusterGenerovaniArray.h"
#include "workers/mc/MCCardRows.h"

namespace zelkor {

namespace {

// A cosine centre is divided by the root of its members' squared lengths
// only above this, so a centre of zero vectors stays zero.
constexpr double kCosineRootFloor = 1e-8;

} // namespace

CMCClusterGenerovani::CMCClusterGenerovani(CMCClusterGenerovani* parent, int32_t index) : m_index(index) {
  SetParent(parent);
}

CMCClusterGenerovani::~CMCClusterGenerovani() {
  SetParent(nullptr);
  for (CMCClusterGenerovani* child : m_children)
    child->m_parent = nullptr;
}

template <class Visit>
void CMCClusterGenerovani::ForEachMember(int32_t nRows, Visit visit) const {
  // The card takes precedence: once it exists, the row list is no longer read here. The list is
  // visited in the order the rows were added.
  if (!m_card) {
    for (int32_t row : m_memberRows)
      visit(row);
    return;
  }
  ForEachCardRow(*m_card, nRows, visit);
}

void CMCClusterGenerovani::ComputeCentre(const MCData& data, const CMCClusterGenerovaniArray* list,
                                         bool uniquenessGuard, bool memberDistances) {
  m_centre.SetSizeZeroed(data.GetDimension());
  m_size = m_card ? m_card->Count() : static_cast<int32_t>(m_memberRows.size());
  if (m_size > 0) {
    // ApplyCenterTypes counts categories by intersecting cards, so a cluster with only a row list
    // gets a card for the length of this call.
    std::unique_ptr<CKartaVlastnostiBit> temporary;
    if (!m_card)
      temporary = BuildCardFromMembers(data.rowCount);
    ComputeMeanOrSum(data);
    ApplyCenterTypes(data, m_card ? *m_card : *temporary, list, uniquenessGuard);
  }
  // Also done for an empty cluster, whose distance figures then become zero.
  if (memberDistances)
    ComputeMemberDistances(data);
}

void CMCClusterGenerovani::ComputeCentreFromSums(const MCData& data, const CMCClusterGenerovaniArray* list,
                                                 bool uniquenessGuard, const double* sums) {
  assert(m_card && data.distanceTypeID != static_cast<int32_t>(MCDistanceType::Cosinus) &&
         "centre sums need a member card and a distance without lengths");
  m_centre.SetSizeZeroed(data.GetDimension());
  m_size = m_card->Count();
  if (m_size <= 0)
    return;
  // For other distance types the centre stays zero here, and only the centre types below can fill
  // coordinates.
  if (data.distanceTypeID >= 1 && data.distanceTypeID <= 6)
    SetMeanOrSum(data, sums, 0);
  ApplyCenterTypes(data, *m_card, list, uniquenessGuard);
}

void CMCClusterGenerovani::ComputeMeanOrSum(const MCData& data) {
  const bool cosine = data.distanceTypeID == static_cast<int32_t>(MCDistanceType::Cosinus);
  if (!cosine && (data.distanceTypeID < 1 || data.distanceTypeID > 6))
    return;
  // Summed in a plain block, row after row as AddVector would: the same
  // additions in the same order.
  const int32_t n = data.GetDimension();
  std::vector<double> sums(static_cast<size_t>(n), 0.0);
  double squaredLengths = 0;
  ForEachMember(data.rowCount, [&](int32_t row) {
    const CDoubleArray& vector = data.VectorOf(row);
    assert(vector.GetSize() >= n && "a member row without its data vector");
    const double* values = vector.GetData();
    for (int32_t c = 0; c < n; ++c)
      sums[static_cast<size_t>(c)] += values[c];
    if (cosine)
      squaredLengths += vector.GetSquaredLength();
  });
  SetMeanOrSum(data, sums.data(), squaredLengths);
}

void CMCClusterGenerovani::SetMeanOrSum(const MCData& data, const double* sums, double squaredLengths) {
  for (int32_t c = 0; c < data.GetDimension(); ++c)
    (void)m_centre.SetAt(c, sums[c]); // c is inside the centre's dimension
  if (data.distanceTypeID != static_cast<int32_t>(MCDistanceType::Cosinus)) {
    // Both callers have made sure that m_size is above zero.
    m_centre.Scale(1.0 / m_size);
    return;
  }
  // Two members (3, 4) sum to (6, 8) with squared lengths of 50; divided by the root, about 7.07,
  // this gives about (0.85, 1.13). ApplyCenterTypes normalizes the result afterwards.
  const double root = std::sqrt(squaredLengths);
  if (root > kCosineRootFloor)
    m_centre.Scale(1.0 / root);
}

void CMCClusterGenerovani::ApplyCenterTypes(const MCData& data, const CKartaVlastnostiBit& members,
                                            const CMCClusterGenerovaniArray* list, bool uniquenessGuard) {
  for (int32_t c = 0; c < data.GetDimension(); ++c) {
    const MCLiteralView& literal = data.set.GetAt(c);
    const int32_t k = literal.GetCategoryCount();
    if (literal.GetCenterTypeID() == static_cast<int32_t>(MCCenterType::CatMean)) {
      // Moves the mean to a category, taking it as a fraction of the k - 1 steps between the
      // categories: with five categories, a mean of 0.6 gives 2.4, hence category 2. With the
      // fraction flag set the mean stays as it is.
      if (!literal.GetCategoryFractionFlag())
        (void)m_centre.SetAt(c, literal.GetCategoryValue(RoundToInt(m_centre[c] * (k - 1)))); // c is inside
      continue;
    }
    if (literal.GetCenterTypeID() != static_cast<int32_t>(MCCenterType::CatModus))
      continue;
    // Starting from -1 lets a category with a count of 0 win too, so the mode stays -1 only if the
    // literal has no categories. On a tie the earlier category is kept: counts of 3, 5, 5 choose
    // category 1.
    int32_t mode = -1;
    int32_t modeCount = -1;
    for (int32_t j = 0; j < k; ++j) {
      const CKartaVlastnosti* card = literal.GetCategoryCard(j);
      const int32_t count = card ? CountAnd(*card, members) : 0;
      if (count > modeCount) {
        mode = j;
        modeCount = count;
      }
    }
    if (mode < 0)
      continue;
    const double value = literal.GetCategoryValue(mode);
    if (!(uniquenessGuard && list && list->IsCentreShared(*this, c, value)))
      (void)m_centre.SetAt(c, value); // c is inside the centre's dimension
  }
  // Comes last because the replaced coordinates have changed the length of the centre.
  if (data.distanceTypeID == static_cast<int32_t>(MCDistanceType::Cosinus))
    NormalizeVector(m_centre);
}

void CMCClusterGenerovani::ComputeMemberDistances(const MCData& data) {
  MCMemberDistances distances;
  ForEachMember(data.rowCount, [&](int32_t row) { distances.Add(DistanceTo(data.VectorOf(row), data)); });
  SetMemberDistances(distances);
}

void CMCClusterGenerovani::SetMemberDistances(const MCMemberDistances& distances) {
  m_distanceSum = distances.sum;
  m_intraDistanceMin = distances.min;
  m_intraDistanceMax = distances.max;
  // Uses the size from the last centre computation, so the centre has to be computed before
  // distances are set.
  m_intraDistanceAvg = m_size > 0 ? m_distanceSum / m_size : 0;
}

double CMCClusterGenerovani::DistanceTo(const CDoubleArray& vector, const MCData& data) const {
  return ComputeMCDistance(vector, m_centre, data.set, data.distanceTypeID);
}

void CMCClusterGenerovani::CreateCard(int32_t nRows) { m_card = std::make_unique<CKartaVlastnostiBit>(nRows, false); }

// The caller owns the card and the cluster does not keep it, so later calls still go by the row
// list. Each member row has to be below nRows.
std::unique_ptr<CKartaVlastnostiBit> CMCClusterGenerovani::BuildCardFromMembers(int32_t nRows) const {
  auto card = std::make_unique<CKartaVlastnostiBit>(nRows, false);
  for (int32_t row : m_memberRows)
    card->Set(row);
  return card;
}

void CMCClusterGenerovani::SetParent(CMCClusterGenerovani* parent) {
  // Leaving the old parent first keeps the cluster from being listed twice; setting the same
  // parent again merely moves it to the end.
  if (m_parent) {
    auto& siblings = m_parent->m_children;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
  }
  m_parent = parent;
  if (m_parent)
    m_parent->m_children.push_back(this);
}

// The children appear in the order they were attached, and the own rows of a cluster with children
// are not written. Joining rows 1 and 4 and then adding row 7 as the second child gives
// {{1}{4}}{7}.
void CMCClusterGenerovani::BuildRowIndexText(std::string& text) const {
  if (m_children.empty()) {
    for (size_t i = 0; i < m_memberRows.size(); ++i) {
      if (i > 0)
        text += ',';
      text += IntToString(m_memberRows[i]);
    }
    return;
  }
  for (const CMCClusterGenerovani* child : m_children) {
    text += '{';
    child->BuildRowIndexText(text);
    text += '}';
  }
}

} // namespace zelkor
