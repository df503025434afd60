// Distances of value vectors in the clustering procedure: a data row against
// a cluster centre, or two centres. Each vector holds one value per attribute
// of the set, in the set's order; a vector shorter than the set has no
// distance (the undefined value) rather than being read past its end.
#pragma once

#include <cstdint>
#include <vector>

#include "core/arrays/CDoubleArray.h"
#include "core/values/Numbers.h"
#include "hypotheses/MCAttributeSet.h"
#include "schema/system/BuiltInRows.h"

namespace zelkor {

// The distance under a tsMCDistanceType ID (1 Euclidean ... 6 variable
// mutability); the undefined value for any other ID.
double ComputeMCDistance(const CDoubleArray& x, const CDoubleArray& y, const MCAttributeSet& set,
                         int32_t distanceTypeID);

// Orders candidates as ComputeMCDistance does but skips its square roots:
// used to pick a row's nearest centre.
double ComputeMCAssignDistance(const CDoubleArray& x, const CDoubleArray& y, const MCAttributeSet& set,
                               int32_t distanceTypeID);

// CompareDoubles(a, b) != 0. The two cases met almost always, the same value
// or values more than the tolerance apart, are told without a jump, so a
// loop over many rows does not stall on values that match one time in two.
inline bool DoublesDiffer(double a, double b) {
  const bool same = a == b;
  const bool apart = (a < b - 0.001) | (b < a - 0.001);
  if (!(same | apart)) [[unlikely]]
    return CompareDoubles(a, b) != 0;
  return apart;
}

// The term of attribute i in the weighted sum of squares of the Euclidean
// distance: 0 where the attribute adds nothing, and adding 0 to a sum that
// starts at +0 leaves it as it is, bit for bit.
inline double MCEuclideanTerm(double x, double y, int32_t centerType, double weight) {
  constexpr auto kMean = static_cast<int32_t>(MCCenterType::CatMean);
  constexpr auto kModus = static_cast<int32_t>(MCCenterType::CatModus);
  if (centerType == kMean) {
    const double difference = x - y;
    return weight * difference * difference;
  }
  return centerType == kModus && DoublesDiffer(x, y) ? weight : 0.0;
}

// The weighted sum of squares of the Euclidean distance over n attributes of
// the given centre types and weights; x and y hold at least n values.
// Inline: the K-means pass calls it for every row and centre.
inline double MCEuclideanSum(const double* x, const double* y, const int32_t* centerTypes, const double* weights,
                             int32_t n) {
  double sum = 0;
  for (int32_t i = 0; i < n; ++i)
    sum += MCEuclideanTerm(x[i], y[i], centerTypes[i], weights[i]);
  return sum;
}

// The same over the set's attributes, its first n.
inline double MCEuclideanSum(const double* x, const double* y, const MCAttributeSet& set, int32_t n) {
  return MCEuclideanSum(x, y, set.GetCenterTypeIDs(), set.GetWorkingWeights(), n);
}

// ComputeMCAssignDistance of rows against a fixed list of centres, with the
// set's kinds and weights read once and the centres copied into one dense
// block: a K-means pass compares every row with every centre. Gives the same
// values, bit for bit, as ComputeMCAssignDistance.
class MCCentreDistances {
public:
  MCCentreDistances(const MCAttributeSet& set, int32_t distanceTypeID) : m_set(set), m_distanceTypeID(distanceTypeID) {}

  // The centres, in order; each is read again only through its copy.
  void SetCentres(const std::vector<const CDoubleArray*>& centres);
  // The distance of x to centre `centre`.
  double Get(const CDoubleArray& x, int32_t centre) const {
    const int32_t n = m_set.GetCount();
    if (!m_dense || x.GetSize() < n)
      return GetPlain(x, centre);
    return MCEuclideanSum(x.GetData(), m_values.data() + static_cast<size_t>(centre) * static_cast<size_t>(n), m_set, n);
  }

private:
  double GetPlain(const CDoubleArray& x, int32_t centre) const;

  const MCAttributeSet& m_set;
  int32_t m_distanceTypeID;
  bool m_dense = false; // Euclidean with every centre complete
  std::vector<const CDoubleArray*> m_centres;
  std::vector<double> m_values; // the centres' coordinates, centre after centre
};

// The candidates nearest by `distanceOf`, in candidate order: those within
// the rounding tolerance of the nearest are ties and all kept. distanceOf
// is called once per candidate, in order. Returns the nearest distance
// (undefined without candidates).
template <class Candidate, class Range, class DistanceOf>
double CollectNearest(const Range& candidates, DistanceOf distanceOf, std::vector<Candidate*>& nearest) {
  nearest.clear();
  double best = kUndefinedValue;
  for (Candidate* candidate : candidates) {
    const double distance = distanceOf(*candidate);
    const int order = nearest.empty() ? -1 : CompareDoubles(distance, best);
    if (order > 0)
      continue;
    if (order < 0) {
      nearest.clear();
      best = distance;
    }
    nearest.push_back(candidate);
  }
  return best;
}

} // namespace zelkor
