/*
 * Checks the centre, distances and rows of a single cluster, and the work a list does across its
 * clusters: reassigning rows to the nearest centre, moving a row and naming each cluster's class.
 * A cluster needs its card and rows before ComputeCentre, which sets the centre and the distance
 * figures together. The list works on clusters that the tests own, so changes made through it are
 * read from the clusters themselves.
 */
#include "workers/mc/CMCClusterGenerovani.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "workers/mc/CMCClusterGenerovaniArray.h"
#include "workers/mc/MCTestData.h"

namespace zelkor {
namespace {

using test::MCTestData;
using test::MCTestRun;
using test::RowsOf;

// The card is created with one bit per row of the data before any bit is set. No centre is
// computed here, so a caller that reads the centre or the distances must call ComputeCentre first.
std::unique_ptr<CMCClusterGenerovani> ClusterOf(const MCTestData& data, const std::vector<int32_t>& rows,
                                                int32_t index = 0) {
  auto cluster = std::make_unique<CMCClusterGenerovani>(nullptr, index);
  cluster->CreateCard(static_cast<int32_t>(data.vectors.size()));
  for (int32_t row : rows)
    cluster->GetCard()->Set(row);
  return cluster;
}

TEST(CMCClusterGenerovaniTest, MeanCentreAndItsDistances) {
  // Mean 0.1333: with the fraction flag it stays, without it becomes the
  // nearest category's value 0.1 (of 11 categories).
  for (const bool fraction : {true, false}) {
    SCOPED_TRACE(fraction);
    const MCTestData data(test::Rows{{0}, {0.1}, {0.3}}, 11, 1, fraction);
    auto cluster = ClusterOf(data, {0, 1, 2});
    cluster->ComputeCentre(data.Data(), nullptr, true);
    const double centre = fraction ? 0.4 / 3 : 0.1;
    EXPECT_NEAR(cluster->GetCentre()[0], centre, 1e-12);
    EXPECT_EQ(cluster->GetSize(), 3);
    // With the mean 0.1333 the sum is 0.1333 + 0.0333 + 0.1667 = 0.3333; with the centre 0.1 it is
    // 0.1 + 0 + 0.2 = 0.3.
    EXPECT_NEAR(cluster->GetDistanceSum(), centre + std::abs(0.1 - centre) + (0.3 - centre), 1e-12);
    EXPECT_NEAR(cluster->GetIntraDistanceMin(), std::abs(0.1 - centre), 1e-12);
    EXPECT_NEAR(cluster->GetIntraDistanceMax(), 0.3 - centre, 1e-12);
    EXPECT_NEAR(cluster->GetIntraDistanceAvg(), cluster->GetDistanceSum() / 3, 1e-12);
  }
  const MCTestData data(test::Rows{{0}, {0.1}});
  // A cluster without rows gets the centre 0 and the average 0, so its zero size must not reach a
  // division.
  auto empty = ClusterOf(data, {});
  empty->ComputeCentre(data.Data(), nullptr, true);
  EXPECT_EQ(empty->GetSize(), 0);
  EXPECT_EQ(empty->GetCentre()[0], 0);
  EXPECT_EQ(empty->GetIntraDistanceAvg(), 0);
}

TEST(CMCClusterGenerovaniTest, ModeCentreAndTheUniquenessGuard) {
  // Categories 0, 0, 2 of three: mean 1/3, mode category 0.
  const MCTestData data(test::Rows{{0}, {0}, {1}, {0.5}}, 3, 2);
  auto cluster = ClusterOf(data, {0, 1, 2});
  cluster->ComputeCentre(data.Data(), nullptr, true);
  EXPECT_EQ(cluster->GetCentre()[0], 0);

  // Alone in its list the candidate equals every other centre: the mean stays.
  CMCClusterGenerovaniArray list;
  // The uniqueness guard needs both a list and the true flag: with no list above, or with false
  // below, the mode 0 is taken.
  cluster->ComputeCentre(data.Data(), &list, true);
  EXPECT_NEAR(cluster->GetCentre()[0], 1.0 / 3, 1e-12);
  cluster->ComputeCentre(data.Data(), &list, false);
  EXPECT_EQ(cluster->GetCentre()[0], 0);

  // The mode is kept back only while all other centres equal the candidate.
  auto zeroA = ClusterOf(data, {0});
  auto zeroB = ClusterOf(data, {1});
  auto half = ClusterOf(data, {3});
  // The others get centres 0, 0 and 0.5, computed without the guard so that these values are fixed
  // before the list is filled.
  for (auto* other : {zeroA.get(), zeroB.get(), half.get()})
    other->ComputeCentre(data.Data(), nullptr, false);
  list.Add(zeroA.get());
  list.Add(zeroB.get());
  EXPECT_TRUE(list.IsCentreShared(*cluster, 0, 0));
  EXPECT_FALSE(list.IsCentreShared(*cluster, 0, 0.5));
  // The centre 0.5 differs from the candidate 0, so the candidate is no longer shared by all the
  // others and the mode is allowed again.
  list.Add(half.get());
  EXPECT_FALSE(list.IsCentreShared(*cluster, 0, 0));
  cluster->ComputeCentre(data.Data(), &list, true);
  EXPECT_EQ(cluster->GetCentre()[0], 0);
}

TEST(CMCClusterGenerovaniTest, CosineCentreHasUnitLength) {
  const MCTestData data(test::Rows{{1, 0}, {0, 1}});
  auto cluster = ClusterOf(data, {0, 1});
  cluster->ComputeCentre(data.Data(2), nullptr, true);
  // The mean (0.5, 0.5) has length 0.7071, and dividing by it gives 0.7071 in both columns. Each
  // row's cosine with that centre is 0.7071, hence the distance of about 0.2929.
  EXPECT_NEAR(cluster->GetCentre()[0], std::sqrt(0.5), 1e-12);
  EXPECT_NEAR(cluster->GetCentre()[1], std::sqrt(0.5), 1e-12);
  EXPECT_NEAR(cluster->GetIntraDistanceMax(), 1 - std::sqrt(0.5), 1e-12);
}

// Rows 0 and 1 hold the two centres; row 2 lies halfway between them.
struct TiedRow {
  // Must be declared before the clusters, whose initialisers read it in declaration order.
  MCTestData data{test::Rows{{0}, {1}, {0.5}}};
  std::unique_ptr<CMCClusterGenerovani> left = ClusterOf(data, {0}, 0);
  std::unique_ptr<CMCClusterGenerovani> right = ClusterOf(data, {1}, 1);
  CMCClusterGenerovaniArray list;
  TiedRow() {
    list.Add(left.get());
    list.Add(right.get());
    list.ComputeCentres(data.Data(), false);
  }
};

TEST(CMCClusterGenerovaniArrayTest, TiedRowStaysOrIsDrawn) {
  TiedRow held;
  // Row 2 joins after the centres were computed, so they stay at 0 and 1 and the row is still 0.5
  // from both. On a tie a row keeps the cluster that holds it, without a draw.
  held.right->GetCard()->Set(2);
  MCTestRun run;
  // Starts as true so that the check below proves Reassign wrote the value.
  bool changed = true;
  ASSERT_TRUE(held.list.Reassign(changed, held.data.Data(), held.data.condition, run.context, run.stop));
  EXPECT_FALSE(changed);
  EXPECT_EQ(run.random.GetDrawCount(), 0);
  EXPECT_TRUE(held.right->GetCard()->IsSet(2));

  for (const int32_t seed : {1, 2, 3, 4}) {
    SCOPED_TRACE(seed);
    TiedRow free;
    MCTestRun drawRun(seed);
    ASSERT_TRUE(
        free.list.Reassign(changed, free.data.Data(), free.data.condition, drawRun.context, drawRun.stop));
    EXPECT_TRUE(changed);
    EXPECT_EQ(drawRun.random.GetDrawCount(), 1);
    // A second generator with the same seed repeats the one draw between two clusters, which tells
    // where the free row must be.
    const int32_t drawn = CRandMother(seed).Random(2);
    EXPECT_TRUE(free.list.GetAt(drawn)->GetCard()->IsSet(2));
    EXPECT_FALSE(free.list.GetAt(1 - drawn)->GetCard()->IsSet(2));
  }

  CMCClusterGenerovaniArray none;
  MCTestRun emptyRun;
  // Without clusters there is nowhere to put a row, and Reassign reports failure.
  EXPECT_FALSE(none.Reassign(changed, held.data.Data(), held.data.condition, emptyRun.context, emptyRun.stop));
}

TEST(CMCClusterGenerovaniArrayTest, MoveRowTakesTheRowFromItsHolder) {
  TiedRow rows;
  // Row 0 is in the left cluster already, so nothing moves and the answer is false.
  EXPECT_FALSE(rows.list.MoveRow(0, *rows.left, rows.data.Data(), true));
  EXPECT_TRUE(rows.list.MoveRow(0, *rows.right, rows.data.Data(), true));
  EXPECT_EQ(RowsOf(*rows.left->GetCard(), 3), std::vector<int32_t>{});
  EXPECT_EQ(RowsOf(*rows.right->GetCard(), 3), (std::vector<int32_t>{0, 1}));
  // The move also renews the centre, now the mean of rows 0 and 1: (0 + 1) / 2 = 0.5. The left
  // cluster stays in the list with no rows.
  EXPECT_NEAR(rows.right->GetCentre()[0], 0.5, 1e-12);
  EXPECT_EQ(rows.left->GetSize(), 0);
}

TEST(CMCClusterGenerovaniArrayTest, ClassCategoriesAndMemberTrees) {
  const MCTestData data(test::Rows{{0}, {0.1}, {0.2}, {0.9}});
  const test::MCLiteralStandIn classes("Class", 3, {1, 2, 2, 0});
  auto first = ClusterOf(data, {0, 1, 2});
  auto second = std::make_unique<CMCClusterGenerovani>(nullptr, 1);
  second->AddMemberRow(3);
  CMCClusterGenerovaniArray list;
  list.Add(first.get());
  list.Add(second.get());
  list.AssignClassCategories(classes, 4);
  // Rows 0 to 2 have the categories 1, 2, 2, so 2 wins with frequency 2. The second cluster holds
  // just row 3, of category 0.
  EXPECT_EQ(first->GetClassCategory(), 2);
  EXPECT_EQ(first->GetClassFrequency(), 2);
  EXPECT_EQ(second->GetClassCategory(), 0);
  EXPECT_EQ(second->GetClassFrequency(), 1);

  // A parent's text nests its children's; freeing a child first unlinks it.
  auto parent = std::make_unique<CMCClusterGenerovani>(nullptr, 2);
  auto leaf = std::make_unique<CMCClusterGenerovani>(nullptr, 3);
  leaf->AddMemberRow(0);
  leaf->AddMemberRow(2);
  // The leaf is attached before the second cluster, and the text follows that order.
  leaf->SetParent(parent.get());
  second->SetParent(parent.get());
  std::string text;
  parent->BuildRowIndexText(text);
  EXPECT_EQ(text, "{0,2}{3}");
  leaf.reset();
  ASSERT_EQ(parent->GetChildren().size(), 1u);
  // Freeing a parent clears its children's link to it, so parents and children may be destroyed in
  // either order.
  parent.reset();
  EXPECT_EQ(second->GetParent(), nullptr);
}

} // namespace
} // namespace zelkor
