#include "workers/mc/MCKMeansRows.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "workers/mc/MCCardRows.h"
#include "workers/mc/MCTestData.h"

namespace zelkor {
namespace {

// One value per row: row % 5 / 4 for the rows of the condition.
struct FiveValues {
  explicit FiveValues(int32_t rowCount) {
    for (int32_t row = 0; row < rowCount; ++row)
      rows.push_back({(row % 5) / 4.0});
  }
  test::Rows rows;
};

// The walk over the rows looks at the user break where the walk over the
// condition's card does: every 4096 rows of a bit string, every 4096 listed
// rows of a sparse one, and after the last row when a block is left.
TEST(MCKMeansRowsTest, VisitLooksAtTheBreakWhereTheCardWalkDoes) {
  constexpr int32_t kRows = 20000;
  const test::MCTestData data(FiveValues(kRows).rows, 5);
  CKartaVlastnostiBit everyThird(kRows, false);
  CKartaVlastnostiBit sparse(kRows, true, kRows);
  CKartaVlastnostiBit headOnly(kRows, false);
  for (int32_t row = 0; row < kRows; ++row) {
    if (row % 3 == 0)
      everyThird.Set(row);
    if (row % 2 == 0)
      sparse.Set(row);
    if (row < 100)
      headOnly.Set(row);
  }
  ASSERT_TRUE(sparse.IsSparse());
  const std::pair<const char*, const CKartaVlastnostiBit*> conditions[] = {
      {"every third row", &everyThird}, {"a sparse card", &sparse}, {"the first rows only", &headOnly}};
  for (const auto& [name, condition] : conditions) {
    SCOPED_TRACE(name);
    // Each walk written out: a row's number, or '|' for a look at the break.
    std::string cardWalk;
    std::string rowsWalk;
    test::MCTestRun cardRun;
    cardRun.context.interrupted = [&] {
      cardWalk += '|';
      return false;
    };
    ASSERT_TRUE(VisitCardRows(*condition, kRows, cardRun.context, cardRun.stop, [&](int32_t row) {
      cardWalk += std::to_string(row) + ',';
      return true;
    }));
    const MCKMeansRows rows(data.Data(), *condition);
    test::MCTestRun rowsRun;
    rowsRun.context.interrupted = [&] {
      rowsWalk += '|';
      return false;
    };
    ASSERT_TRUE(rows.VisitRows(rowsRun.context, rowsRun.stop, [&](int32_t index) {
      rowsWalk += std::to_string(rows.GetRow(index)) + ',';
      return true;
    }));
    EXPECT_EQ(rowsWalk, cardWalk);
  }

  // A break ends the walk with stop set.
  const MCKMeansRows rows(data.Data(), everyThird);
  test::MCTestRun run;
  int32_t looks = 0;
  run.context.interrupted = [&] { return ++looks == 2; };
  int32_t visited = 0;
  EXPECT_FALSE(rows.VisitRows(run.context, run.stop, [&](int32_t) { return ++visited > 0; }));
  EXPECT_TRUE(run.stop);
  EXPECT_EQ(visited, 1366); // the rows below 4096 of every third
}

// Rows equal bit for bit share a distinct vector; +0 and -0 do not. Rows
// mostly distinct each keep their own. Rows without a value per attribute,
// or another distance, hold none.
TEST(MCKMeansRowsTest, DistinctVectorsAreEqualBitForBit) {
  const test::Rows values = {{0.5, 0.25}, {0.0, 1.0}, {0.5, 0.25}, {-0.0, 1.0}, {0.0, 1.0}};
  const test::MCTestData data(values);
  const MCKMeansRows rows(data.Data(), data.condition);
  ASSERT_TRUE(rows.HasDistinctVectors());
  EXPECT_EQ(rows.GetDistinctCount(), 3);
  const std::vector<int32_t> expected = {0, 1, 0, 2, 1};
  for (int32_t index = 0; index < rows.GetCount(); ++index) {
    EXPECT_EQ(rows.GetDistinctOf(index), expected[static_cast<size_t>(index)]);
    const double* distinct = rows.GetDistinctValues(rows.GetDistinctOf(index));
    EXPECT_EQ(std::signbit(distinct[0]), std::signbit(values[static_cast<size_t>(index)][0]));
    EXPECT_EQ(std::vector<double>(distinct, distinct + 2), values[static_cast<size_t>(index)]);
  }

  // Enough distinct vectors to make the table grow several times.
  test::Rows many;
  for (int32_t row = 0; row < 3000; ++row)
    many.push_back({(row % 700) / 700.0, 1});
  const test::MCTestData manyData(many);
  const MCKMeansRows manyRows(manyData.Data(), manyData.condition);
  EXPECT_EQ(manyRows.GetDistinctCount(), 700);
  EXPECT_EQ(manyRows.GetDistinctOf(2999), manyRows.GetDistinctOf(2999 - 700));

  // More than half the rows (and more than a thousand) distinct: every row
  // keeps its own vector, in row order, bit for bit; of many rows, as a
  // sample finds them distinct.
  const auto spreadOf = [](int32_t rowCount, int32_t distinct) {
    test::Rows spread;
    for (int32_t row = 0; row < rowCount; ++row)
      spread.push_back({(row % distinct) / static_cast<double>(distinct), row % 2 == 0 ? 0.0 : -0.0});
    return spread;
  };
  for (const auto& [rowCount, distinct] : {std::pair{3000, 2100}, std::pair{10000, 9000}}) {
    SCOPED_TRACE(rowCount);
    const test::Rows spread = spreadOf(rowCount, distinct);
    const test::MCTestData spreadData(spread);
    CKartaVlastnostiBit odd(rowCount, false);
    for (int32_t row = 1; row < rowCount; row += 2)
      odd.Set(row);
    for (const CKartaVlastnostiBit* condition :
         std::initializer_list<const CKartaVlastnostiBit*>{&spreadData.condition, &odd}) {
      const MCKMeansRows spreadRows(spreadData.Data(), *condition);
      ASSERT_TRUE(spreadRows.HasDistinctVectors());
      EXPECT_EQ(spreadRows.GetDistinctCount(), spreadRows.GetCount());
      for (int32_t index = 0; index < spreadRows.GetCount(); ++index) {
        ASSERT_EQ(spreadRows.GetDistinctOf(index), index);
        const double* held = spreadRows.GetDistinctValues(index);
        const std::vector<double>& expected = spread[static_cast<size_t>(spreadRows.GetRow(index))];
        ASSERT_EQ(std::vector<double>(held, held + 2), expected);
        ASSERT_EQ(std::signbit(held[1]), std::signbit(expected[1]));
      }
    }
  }
  // Exactly half of them distinct: the table still sorts them out, also of
  // rows enough for a sample first.
  for (const int32_t rowCount : {3000, 10000}) {
    SCOPED_TRACE(rowCount);
    const int32_t distinct = rowCount / 2;
    test::Rows half;
    for (int32_t row = 0; row < rowCount; ++row)
      half.push_back({(row % distinct) / static_cast<double>(distinct)});
    const test::MCTestData halfData(half);
    const MCKMeansRows halfRows(halfData.Data(), halfData.condition);
    EXPECT_EQ(halfRows.GetDistinctCount(), distinct);
    EXPECT_EQ(halfRows.GetDistinctOf(rowCount - 1), distinct - 1);
  }

  test::MCTestData shortRow(test::Rows{{0.5, 0.25}, {0.0, 1.0}});
  shortRow.vectors[1] = CDoubleArray();
  shortRow.vectors[1].Add(0.0);
  EXPECT_FALSE(MCKMeansRows(shortRow.Data(), shortRow.condition).HasDistinctVectors());
  EXPECT_FALSE(MCKMeansRows(data.Data(2), data.condition).HasDistinctVectors());
}

// The undrawn rows give what erasing each drawn row from the list of all
// rows gives, also past the places kept before the list is made.
TEST(MCKMeansRowsTest, UndrawnRowsAreTheListWithTheDrawnErased) {
  const test::MCTestData data(FiveValues(1000).rows, 5);
  CKartaVlastnostiBit condition(1000, false);
  std::vector<int32_t> list;
  for (int32_t row = 0; row < 1000; row += 7) {
    condition.Set(row);
    list.push_back(row);
  }
  const MCKMeansRows rows(data.Data(), condition);
  MCUndrawnRows undrawn(rows);
  std::mt19937 random(5);
  while (!list.empty()) {
    ASSERT_EQ(undrawn.GetCount(), static_cast<int32_t>(list.size()));
    const auto index = static_cast<int32_t>(random() % list.size());
    ASSERT_EQ(undrawn.Take(index), list[static_cast<size_t>(index)]) << list.size() << " left";
    list.erase(list.begin() + index);
  }
  EXPECT_EQ(undrawn.GetCount(), 0);
}

} // namespace
} // namespace zelkor
