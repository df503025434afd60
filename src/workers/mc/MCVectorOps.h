// The numeric helpers of the clustering worker beside the distances:
// scaling the data vectors, the linkage of two clusters and the correlation
// of two attributes behind the task check's notices.
#pragma once

#include <cstdint>
#include <vector>

#include "counting/CKLCetnost.h"
#include "model/cards/CardCounting.h"
#include "workers/mc/MCRunContext.h"

namespace zelkor {

class CKartaVlastnosti;
class MCObjectDistances;

// Every vector scaled to unit length, unless empty or of length 0.
void NormalizeDataVectors(CSVectorNDArray& vectors);

// One vector per row of the matrix (rowCount rows): the rows of the
// condition card get the value of their category (i / (K - 1)) for each
// attribute of the set, the others stay empty. False for an empty set, a
// row outside every ordinary category (logged with its 1-based row), or a
// user break (stop set).
[[nodiscard]] bool BuildDataVectors(CSVectorNDArray& vectors, const MCAttributeSet& set,
                                    const CKartaVlastnosti& condition, int32_t rowCount, const MCRunContext& context,
                                    bool& stop);

// The linkage of two clusters over the object table: the smallest (linkage
// 1), the largest (2) or the mean (any other) distance of a member of A to
// a member of B, the mean summed in pair order (B's members for A's first,
// then for the next); 0 when there is no pair. objectOfRow maps a member
// row to its object in the table.
double ClusterLinkageDistance(const std::vector<int32_t>& membersA, const std::vector<int32_t>& membersB,
                              const MCObjectDistances& objectTable, const std::vector<int32_t>& objectOfRow,
                              int32_t linkageTypeID);

// Kendall's tau-b, signed, of the table of A's categories (rows) against B's
// (columns) over all rows; the undefined value when it cannot be computed.
template <CategoryCardSource RowAttribute, CategoryCardSource ColAttribute>
double AttributeCorrelation(const RowAttribute& a, const ColAttribute& b) {
  const CKLCetnost table = BuildKLCetnost(a, b, nullptr);
  return table.TauBInRange(0, 0, table.GetK() - 1, table.GetL() - 1, false);
}

} // namespace zelkor
