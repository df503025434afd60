/*
 * Turns the rows' categories into numeric vectors for clustering and measures the distance between
 * two clusters by their linkage. Vectors are built from per-attribute tables made beforehand: the
 * category of each row, and the value of each category. The linkage distance works on an object
 * table filled earlier, reached through a map from data rows to object numbers.
 */
#include "workers/mc/MCVectorOps.h"

#include <algorithm>

#include <string>

#include "core/files/AppLog.h"
#include "model/cards/CKartaVlastnosti.h"
#include "schema/system/BuiltInRows.h"
#include "workers/mc/CMCPulcik.h"
#include "workers/mc/MCCardRows.h"
#include "workers/mc/MCObjectDistances.h"

namespace zelkor {

void NormalizeDataVectors(CSVectorNDArray& vectors) {
  // Rows outside the condition are passed on too, with their empty vectors.
  for (CDoubleArray& vector : vectors)
    NormalizeVector(vector);
}

namespace {

// Each row's first ordinary category whose card holds it, -1 for none: the
// cards are walked once each, in category order, rather than probed for
// every row.
std::vector<int32_t> CategoriesOfRows(const MCLiteralView& literal, int32_t rowCount) {
  std::vector<int32_t> categories(static_cast<size_t>(std::max(rowCount, 0)), -1);
  for (int32_t category = 0; category < literal.GetCategoryCount(); ++category) {
    const CKartaVlastnosti* card = literal.GetCategoryCard(category);
    // A category without a card claims no row.
    if (card == nullptr)
      continue;
    ForEachCardRow(*card, rowCount, [&](int32_t row) {
      int32_t& first = categories[static_cast<size_t>(row)];
      // The lowest category wins: a row on the cards of categories 2 and 5 keeps 2.
      if (first < 0)
        first = category;
    });
  }
  return categories;
}

// The values a literal gives its categories' rows, by category.
std::vector<double> CategoryValues(const MCLiteralView& literal) {
  std::vector<double> values(static_cast<size_t>(std::max(literal.GetCategoryCount(), 0)));
  for (int32_t category = 0; category < literal.GetCategoryCount(); ++category)
    values[static_cast<size_t>(category)] = literal.GetCategoryValue(category);
  return values;
}

} // namespace

bool BuildDataVectors(CSVectorNDArray& vectors, const MCAttributeSet& set, const CKartaVlastnosti& condition,
                      int32_t rowCount, const MCRunContext& context, bool& stop) {
  // Fails without touching stop or the vectors.
  if (set.IsEmpty())
    return false;
  const auto dimension = static_cast<size_t>(set.GetCount());
  std::vector<std::vector<int32_t>> categories(dimension);
  std::vector<std::vector<double>> values(dimension);
  for (size_t i = 0; i < dimension; ++i) {
    categories[i] = CategoriesOfRows(set.GetAt(static_cast<int32_t>(i)), rowCount);
    values[i] = CategoryValues(set.GetAt(static_cast<int32_t>(i)));
  }
  // Drops whatever the vectors held before; rows the walk below does not visit stay empty.
  vectors.assign(static_cast<size_t>(std::max(rowCount, 0)), CDoubleArray());
  // The condition's rows ascending, each attribute in set order: the first
  // row without a category is the one reported.
  return VisitCardRows(condition, rowCount, context, stop, [&](int32_t row) {
    CDoubleArray& vector = vectors[static_cast<size_t>(row)];
    vector.Reserve(static_cast<int32_t>(dimension));
    for (size_t i = 0; i < dimension; ++i) {
      const int32_t category = categories[i][static_cast<size_t>(row)];
      if (category < 0) {
        // The message counts rows from 1, the code from 0.
        LogError("Value of attribute '" + set.GetAt(static_cast<int32_t>(i)).GetAttributeName() + "' at row " +
                 std::to_string(row + 1) + " belongs to X-category!");
        // Ends the walk without setting stop, so a caller can tell bad data from a user break.
        // This row's vector is left with the attributes before the failing one, and later rows
        // stay empty.
        return false;
      }
      // Added in set order, so position i of a vector belongs to attribute i.
      vector.Add(values[i][static_cast<size_t>(category)]);
    }
    return true;
  });
}

double ClusterLinkageDistance(const std::vector<int32_t>& membersA, const std::vector<int32_t>& membersB,
                              const MCObjectDistances& objectTable, const std::vector<int32_t>& objectOfRow,
                              int32_t linkageTypeID) {
  // Keeps the members' order, which the mean's summation follows. Each member row must have a
  // valid object number, as nothing is checked here.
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
  // Any type other than these two is averaged over the pairs. For pair distances 4, 2 and 7,
  // Simple gives 2, Complete 7 and the mean 13 / 3.
  if (linkage != MCLinkageType::Simple && linkage != MCLinkageType::Complete)
    return objectTable.MeanOverPairs(objectsA, objectsB);
  // Also the result when either cluster is empty, as no pair is then looked at.
  double result = 0;
  bool first = true;
  for (const int32_t a : objectsA) {
    for (const int32_t b : objectsB) {
      const double d = objectTable.GetDistance(a, b);
      // The first distance replaces the starting 0; otherwise Simple would keep 0 as the smallest
      // over any positive distances.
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
