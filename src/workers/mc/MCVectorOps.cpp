#include "workers/mc/MCVectorOps.h"

#include <algorithm>

#include <string>

#include "core/files/AppLog.h"
#include "model/cards/CKartaVlastnosti.h"
#include "schema/system/BuiltInRows.h"
#include "workers/mc/MCObjectDistances.h"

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
                              const MCObjectDistances& objectTable, const std::vector<int32_t>& objectOfRow,
                              int32_t linkageTypeID) {
  const auto objectsOf = [&objectOfRow](const std::vector<int32_t>& members) {
    std::vector<int32_t> objects;
    objects.reserve(members.size());
    for (const int32_t row : members)
      objects.push_back(objectOfRow[static_cast<size_t>(row)]);
    return objects;
  };
  const std::vector<int32_t> objectsA = objectsOf(membersA);
  const std::vector<int32_t> objectsB = objectsOf(membersB);
  const auto linkage = static_cast<MCLinkageType>(linkageTypeID);
  if (linkage != MCLinkageType::Simple && linkage != MCLinkageType::Complete)
    return objectTable.MeanOverPairs(objectsA, objectsB);
  double result = 0;
  bool first = true;
  for (const int32_t a : objectsA) {
    for (const int32_t b : objectsB) {
      const double d = objectTable.GetDistance(a, b);
      if (first)
        result = d;
      else if (linkage == MCLinkageType::Simple)
        result = d < result ? d : result;
      else
        result = d > result ? d : result;
      first = false;
    }
  }
  return result;
}

} // namespace zelkor
