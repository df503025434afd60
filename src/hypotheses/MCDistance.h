// Distances of value vectors in the clustering procedure: a data row against
// a cluster centre, or two centres. Each vector holds one value per attribute
// of the set, in the set's order; a vector shorter than the set has no
// distance (the undefined value) rather than being read past its end.
#pragma once

#include <cstdint>

namespace zelkor {

class CDoubleArray;
class MCAttributeSet;

// The distance under a tsMCDistanceType ID (1 Euclidean ... 6 variable
// mutability); the undefined value for any other ID.
double ComputeMCDistance(const CDoubleArray& x, const CDoubleArray& y, const MCAttributeSet& set,
                         int32_t distanceTypeID);

// Orders candidates as ComputeMCDistance does but skips its square roots:
// used to pick a row's nearest centre.
double ComputeMCAssignDistance(const CDoubleArray& x, const CDoubleArray& y, const MCAttributeSet& set,
                               int32_t distanceTypeID);

} // namespace zelkor
