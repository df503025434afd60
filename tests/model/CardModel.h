// A plain row-by-row model of a property card (one bool per row) and the
// card shapes the tests combine: every card is built together with its model.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "model/cards/CKartaVlastnosti.h"

namespace zelkor::test {

using RowModel = std::vector<bool>;

enum class CardShape { EmptyDense, EmptySparse, Dense, Sparse, Full };

inline constexpr CardShape kAllShapes[] = {CardShape::EmptyDense, CardShape::EmptySparse, CardShape::Dense,
                                           CardShape::Sparse, CardShape::Full};
// Row counts around the word boundaries, and the empty card.
inline constexpr int32_t kLengths[] = {0, 1, 5, 31, 32, 33, 63, 64, 65, 100, 257};

const char* ShapeName(CardShape shape);

struct ModelCard {
  std::unique_ptr<CKartaVlastnosti> card;
  RowModel rows;
};

// A card of the shape with random rows (fixed by the seed). Sparse cards may
// list every row, so they stay sparse while rows are set.
ModelCard MakeModelCard(CardShape shape, int32_t length, uint32_t seed);

// The same rows as a dense or as a sparse bit string.
std::unique_ptr<CKartaVlastnosti> MakeBitCard(const RowModel& rows, bool sparse);

// Checks every row, the count, emptiness, counts of ranges, the text of bit
// strings and the invariants of dense words; names the first difference.
::testing::AssertionResult CardMatches(const CKartaVlastnosti& card, const RowModel& rows);

} // namespace zelkor::test
