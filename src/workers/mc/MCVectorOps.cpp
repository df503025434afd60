#include "workers/mc/MCVectorOps.h"

#include <algorithm>

#include "schema/system/BuiltInRows.h"
#include "workers/mc/CMCPulcik.h"

namespace zelkor {

void NormalizeDataVectors(CSVectorNDArray& vectors) {
  for (CDoubleArray& vector : vectors)
    NormalizeVector(vector);
}

double ClusterLinkageDistance(const std::vector<int32_t>& membersA, const std::vector<int32_t>& membersB,
                              const CMCPulcik& objectTable, const std::vector<int32_t>& objectOfRow,
                              int32_t linkageTypeID) {
  const auto linkage = static_cast<MCLinkageType>(linkageTypeID);
  double result = 0;
  double sum = 0;
  int64_t pairs = 0;
  for (int32_t a : membersA) {
    const int32_t objectA = objectOfRow[static_cast<size_t>(a)];
    for (int32_t b : membersB) {
      const double d = objectTable.GetDistance(objectA, objectOfRow[static_cast<size_t>(b)]);
      if (pairs == 0)
        result = d;
      else if (linkage == MCLinkageType::Simple)
        result = d < result ? d : result;
      else if (linkage == MCLinkageType::Complete)
        result = d > result ? d : result;
      sum += d;
      ++pairs;
    }
  }
  if (pairs == 0)
    return 0;
  return linkage == MCLinkageType::Simple || linkage == MCLinkageType::Complete ? result : sum / pairs;
}

} // namespace zelkor
