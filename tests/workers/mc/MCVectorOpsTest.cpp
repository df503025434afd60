/*
 * Checks the clustering worker's vector helpers on small inputs whose results can be worked out by
 * hand: the distance between two clusters, the correlation of two attributes, one value vector per
 * data row, and scaling to unit length. Only the building of vectors needs a run: it takes an
 * attribute set, a condition card and a run context, and is judged by the vectors it fills, its
 * return value, the stop flag and the error log. OverlappingLiteral supplies the attributes there,
 * because a row must be able to lie in two categories or in none.
 */
#include "workers/mc/MCVectorOps.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "support/ErrorLogWatch.h"
#include "support/MCLiteralStandIn.h"
#include "workers/mc/CMCPulcik.h"
#include "workers/mc/MCTestData.h"
#include "workers/mc/MCObjectDistances.h"

namespace zelkor {
namespace {

TEST(MCVectorOpsTest, LinkageOfTwoClusters) {
  // Objects 0..3 stand for rows 0..3; d(1,3) = 5, d(2,3) = 2.
  for (const bool coded : {false, true}) {
    // Both settings of the table's flag must give the same distances.
    SCOPED_TRACE(coded);
    MCObjectDistances table;
    ASSERT_TRUE(table.Resize(4, coded));
    // The 9s mark the pairs that must not be read: one of them would turn the maximum of 5 into 9
    // and raise the average.
    for (int32_t a = 1; a < 4; ++a) {
      for (int32_t b = 0; b < a; ++b)
        ASSERT_TRUE(table.Set(a, b, 9));
    }
    ASSERT_TRUE(table.Set(3, 1, 5));
    ASSERT_TRUE(table.Set(3, 2, 2));
    const std::vector<int32_t> objectOfRow = {0, 1, 2, 3};
    const std::vector<int32_t> a = {1, 2};
    const std::vector<int32_t> b = {3};
    // Linkage 1 takes the smallest of the two distances 5 and 2, linkage 2 the largest, and
    // linkage 3 the average, (5 + 2) / 2 = 3.5.
    EXPECT_EQ(ClusterLinkageDistance(a, b, table, objectOfRow, 1), 2);
    EXPECT_EQ(ClusterLinkageDistance(a, b, table, objectOfRow, 2), 5);
    EXPECT_EQ(ClusterLinkageDistance(a, b, table, objectOfRow, 3), 3.5);
    // An unlisted linkage ID falls back to the average, and swapping the clusters changes nothing.
    EXPECT_EQ(ClusterLinkageDistance(b, a, table, objectOfRow, 7), 3.5);
    // An empty cluster has no pairs, so the result is 0 and not an undefined average.
    EXPECT_EQ(ClusterLinkageDistance({}, b, table, objectOfRow, 2), 0);
    EXPECT_EQ(ClusterLinkageDistance(a, {}, table, objectOfRow, 3), 0);
  }
}

TEST(MCVectorOpsTest, CorrelationOfAttributes) {
  const std::vector<int32_t> rows = {0, 1, 2, 2, 1, 0, 2};
  const test::MCLiteralStandIn a("A", 3, rows);
  const test::MCLiteralStandIn same("B", 3, rows);
  EXPECT_NEAR(AttributeCorrelation(a, same), 1, 1e-12);
  // Category c of the first attribute becomes 2 - c here, an exactly falling line, hence -1.
  const test::MCLiteralStandIn reversed("C", 3, {2, 1, 0, 0, 1, 2, 0});
  EXPECT_NEAR(AttributeCorrelation(a, reversed), -1, 1e-12);
  // A single category has no spread to correlate with, and the result is NaN rather than 0.
  const test::MCLiteralStandIn constant("D", 1, {0, 0, 0, 0, 0, 0, 0});
  EXPECT_TRUE(std::isnan(AttributeCorrelation(a, constant)));
}

// A literal whose categories' cards are given row lists, so that a row may
// sit in two cards or in none.
class OverlappingLiteral final : public MCLiteralView {
public:
  OverlappingLiteral(std::string name, int32_t rows, const std::vector<std::vector<int32_t>>& categoryRows)
      : m_name(std::move(name)) {
    // The position of a row list is the index of its category.
    for (const std::vector<int32_t>& members : categoryRows) {
      m_cards.push_back(std::make_unique<CKartaVlastnostiBit>(rows, false));
      for (int32_t row : members)
        m_cards.back()->Set(row);
    }
  }
  int32_t GetCategoryCount() const override { return static_cast<int32_t>(m_cards.size()); }
  double GetCategoryShare(int32_t) const override { return 0; }
  // The values 10, 20 and so on tell which category a row was taken from.
  double GetCategoryValue(int32_t category) const override { return 10.0 * (category + 1); }
  int32_t GetCenterTypeID() const override { return 1; }
  double GetWorkingWeight() const override { return 1; }
  bool GetCategoryFractionFlag() const override { return false; }
  bool HasCategoryCards() const override { return true; }
  // The literal keeps ownership of the card, so the pointer is good only while the literal lives.
  const CKartaVlastnosti* GetCategoryCard(int32_t category) const override {
    return m_cards[static_cast<size_t>(category)].get();
  }
  std::string GetAttributeName() const override { return m_name; }

private:
  std::string m_name;
  std::vector<std::unique_ptr<CKartaVlastnostiBit>> m_cards;
};

// Each row of the condition gets the value of its first category holding
// it, per attribute in set order; the others stay empty. The first row in
// no category of an attribute is named, with its attribute.
TEST(MCVectorOpsTest, DataVectorsTakeEachRowsFirstCategory) {
  constexpr int32_t kRows = 70;
  std::vector<int32_t> everyRow;
  for (int32_t row = 0; row < kRows; ++row)
    everyRow.push_back(row);
  // Rows 0 and 40 in both of A's categories; 65 in the second only.
  const OverlappingLiteral a("A", kRows, {{0, 1, 2, 40, 41}, {0, 40, 65}});
  const OverlappingLiteral b("B", kRows, {everyRow});
  const OverlappingLiteral gap("Gap", kRows, {{0, 1, 2, 41, 65}});
  const MCAttributeSet set({&a, &b});
  CKartaVlastnostiBit condition(kRows, false);
  for (int32_t row : {0, 2, 40, 65})
    condition.Set(row);
  test::MCTestRun run;
  CSVectorNDArray vectors;
  ASSERT_TRUE(BuildDataVectors(vectors, set, condition, kRows, run.context, run.stop));
  ASSERT_EQ(vectors.size(), size_t{kRows});
  // Rows 0 and 40 are in both categories of A and take 10 from the first; row 65 is only in the
  // second and takes 20. Row 1 has categories but is outside the condition, so its vector exists
  // and is empty.
  const std::vector<std::pair<int32_t, std::vector<double>>> expected = {
      {0, {10, 10}}, {1, {}}, {2, {10, 10}}, {40, {10, 10}}, {65, {20, 10}}};
  for (const auto& [row, values] : expected) {
    SCOPED_TRACE(row);
    EXPECT_EQ(std::vector<double>(vectors[static_cast<size_t>(row)].begin(), vectors[static_cast<size_t>(row)].end()),
              values);
  }

  struct Case {
    const char* name;
    std::vector<int32_t> conditionRows;
    const char* message;
  };
  // Row 40 lacks a category of Gap, row 50 one of either.
  const Case refused[] = {
      {"the second attribute's gap comes first",
       {0, 40, 50},
       "Value of attribute 'Gap' at row 41 belongs to X-category!"},
      {"the first attribute's gap", {0, 2, 50}, "Value of attribute 'A' at row 51 belongs to X-category!"},
  };
  const MCAttributeSet withGap({&a, &gap});
  // Rows are searched before attributes: in the first case row 40 fails on Gap before row 50 fails
  // on A, although A comes first in the set. In the second case row 50 lacks both, and set order
  // picks A. The messages count rows from 1, so row 40 is reported as 41.
  for (const Case& testCase : refused) {
    SCOPED_TRACE(testCase.name);
    CKartaVlastnostiBit rows(kRows, false);
    for (int32_t row : testCase.conditionRows)
      rows.Set(row);
    test::ErrorLogWatch log;
    test::MCTestRun refusedRun;
    EXPECT_FALSE(BuildDataVectors(vectors, withGap, rows, kRows, refusedRun.context, refusedRun.stop));
    // A refusal leaves the stop flag clear, which tells it from a user break.
    EXPECT_FALSE(refusedRun.stop);
    EXPECT_NE(log.NewText().find(testCase.message), std::string::npos) << log.NewText();
  }

  // A user break stops the build.
  test::MCTestRun broken;
  broken.context.interrupted = [] { return true; };
  EXPECT_FALSE(BuildDataVectors(vectors, set, condition, kRows, broken.context, broken.stop));
  EXPECT_TRUE(broken.stop);
}

// The first vector has length 5, so 3 and 4 become 0.6 and 0.8. The other two have length 0, and
// dividing by it would put NaN where the 0 must stay.
TEST(MCVectorOpsTest, NormalizeDataVectorsSkipsEmptyAndZeroVectors) {
  CSVectorNDArray vectors(3);
  vectors[0].Add(3);
  vectors[0].Add(4);
  vectors[2].Add(0);
  NormalizeDataVectors(vectors);
  EXPECT_DOUBLE_EQ(vectors[0][0], 0.6);
  EXPECT_DOUBLE_EQ(vectors[0][1], 0.8);
  EXPECT_TRUE(vectors[1].IsEmpty());
  EXPECT_EQ(vectors[2][0], 0);
}

} // namespace
} // namespace zelkor
