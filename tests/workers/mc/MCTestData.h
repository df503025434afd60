// Small clustering inputs for the worker's tests: data rows given as value
// vectors, one mean attribute per column, and the run services with a fixed
// seed and a captured generation log.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/values/CRandMother.h"
#include "core/values/Numbers.h"
#include "model/cards/CKartaVlastnostiBit.h"
#include "support/MCLiteralStandIn.h"
#include "workers/mc/MCRunContext.h"

namespace zelkor::test {

using Rows = std::vector<std::vector<double>>;

struct MCTestData {
  // Every row is in the condition. Each column becomes an attribute of k
  // categories (a row's category is its value's nearest), centre type 1,
  // equal working weights.
  explicit MCTestData(const std::vector<std::vector<double>>& rows, int32_t k = 11, int32_t centerTypeID = 1,
                      bool categoryFraction = true)
      : condition(static_cast<int32_t>(rows.size()), false) {
    const size_t columns = rows.empty() ? 0 : rows[0].size();
    std::vector<const MCLiteralView*> views;
    for (size_t c = 0; c < columns; ++c) {
      std::vector<int32_t> categories;
      for (const auto& row : rows)
        categories.push_back(RoundToInt(row[c] * (k - 1)));
      literals.push_back(std::make_unique<MCLiteralStandIn>("A" + std::to_string(c), k, categories, centerTypeID,
                                                            1.0 / static_cast<double>(columns), categoryFraction));
      views.push_back(literals.back().get());
    }
    set = MCAttributeSet(views);
    for (size_t r = 0; r < rows.size(); ++r) {
      CDoubleArray vector;
      for (double value : rows[r])
        vector.Add(value);
      vectors.push_back(vector);
      condition.Set(static_cast<int32_t>(r));
    }
  }

  MCData Data(int32_t distanceTypeID = 1) const {
    return MCData{static_cast<int32_t>(vectors.size()), vectors, set, distanceTypeID};
  }

  std::vector<std::unique_ptr<MCLiteralStandIn>> literals;
  MCAttributeSet set;
  CSVectorNDArray vectors;
  CKartaVlastnostiBit condition;
};

// A run context over a generator seeded with `seed` whose generation log
// collects its lines, each followed by "\n".
struct MCTestRun {
  explicit MCTestRun(int32_t seed = 17) : random(seed) {
    context.generationLog = [this](std::string_view line) {
      log += line;
      log += '\n';
    };
  }

  CRandMother random;
  MCRunContext context{random, {}, {}};
  std::string log;
  bool soft = false;
  bool stop = false;
};

// The member rows of a card, ascending.
inline std::vector<int32_t> RowsOf(const CKartaVlastnosti& card, int32_t rowCount) {
  std::vector<int32_t> rows;
  for (int32_t row = 0; row < rowCount; ++row) {
    if (card.IsSet(row))
      rows.push_back(row);
  }
  return rows;
}

} // namespace zelkor::test
