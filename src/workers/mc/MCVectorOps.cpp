#include "workers/mc/MCVectorOps.h"

#include <algorithm>

#include <string>

#include "core/files/AppLog.h"
#include "model/cards/CKartaVlastnosti.h"
#include "schema/system/BuiltInRows.h"
#include "workers/mc/CMCPulcik.h"

namespace zelkor {

void NormalizeDataVectors(CSVectorNDArray& vectors) {
  for (CDoubleArray& vector : vectors)
    NormalizeVector(vector);
}

namespace {

// The first ordinary category whose card holds the row; -1 for none.
int32_t MCCategoryOfRow(const MCLiteralView& literal, int32_t row) {
  for (int32_t category = 0; category < literal.GetCategoryCount(); ++category) {
    const CKartaVlastnosti* card = literal.GetCategoryCard(category);
    if (card != nullptr && card->IsSet(row))
      return category;
  }
  return -1;
}

bool MCRowValues(const MCAttributeSet& set, int32_t row, CDoubleArray& vector) {
  for (int32_t i = 0; i < set.GetCount(); ++i) {
    const MCLiteralView& literal = set.GetAt(i);
    const int32_t category = MCCategoryOfRow(literal, row);
    if (category < 0) {
      LogError("Value of attribute '" + literal.GetAttributeName() + "' at row " + std::to_string(row + 1) +
               " belongs to X-category!");
      return false;
    }
    vector.Add(literal.GetCategoryValue(category));
  }
  return true;
}

} // namespace

bool BuildDataVectors(CSVectorNDArray& vectors, const MCAttributeSet& set, const CKartaVlastnosti& condition,
                      int32_t rowCount, const MCRunContext& context, bool& stop) {
  if (set.IsEmpty())
    return false;
  vectors.assign(static_cast<size_t>(std::max(rowCount, 0)), CDoubleArray());
  for (int32_t row = 0; row < rowCount; ++row) {
    if (context.IsInterrupted()) {
      stop = true;
      return false;
    }
    if (condition.IsSet(row) && !MCRowValues(set, row, vectors[static_cast<size_t>(row)]))
      return false;
  }
  return true;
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
