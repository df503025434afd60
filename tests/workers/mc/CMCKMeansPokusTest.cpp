/*
 * Checks single k-means attempts and series of them. An attempt draws its initial rows, then
 * reassigns rows and recomputes centres until the partition settles; the tests repeat the draws
 * with the same seed and compare the result with a simple iteration written here. A soft end still
 * returns true and sets the soft flag, while a user break returns false and sets stop. A series
 * keeps its attempts and offers the one of lowest quality value as the best.
 */
#include "workers/mc/CMCKMeansPokus.h"

#include <gtest/gtest.h>

#include <map>
#include <random>
#include <vector>

#include "workers/mc/CMCKMeansPokusArray.h"
#include "workers/mc/MCTestData.h"

namespace zelkor {
namespace {

using test::MCTestData;
using test::MCTestRun;
using test::RowsOf;

// Three loose groups of 14 points around three centres.
test::Rows ThreeGroups(uint32_t seed) {
  // The seed fixes the points, so a failure can be repeated. Row i belongs to group i % 3, which
  // gives 42 / 3 = 14 rows to each group.
  std::mt19937 generator(seed);
  std::uniform_real_distribution<double> offset(-0.2, 0.2);
  const double centres[3][2] = {{0.2, 0.2}, {0.8, 0.3}, {0.5, 0.8}};
  test::Rows rows;
  for (int32_t i = 0; i < 42; ++i)
    rows.push_back({centres[i % 3][0] + offset(generator), centres[i % 3][1] + offset(generator)});
  return rows;
}

// Reads exactly two columns, as ThreeGroups makes them.
double SquaredDistance(const std::vector<double>& a, const std::vector<double>& b) {
  return (a[0] - b[0]) * (a[0] - b[0]) + (a[1] - b[1]) * (a[1] - b[1]);
}

// Plain Lloyd iteration from the given initial rows: the partition it
// settles in, as the rows of each cluster. Asserts that no row ever has two
// centres within the tolerance of the worker's comparison.
std::vector<std::vector<int32_t>> Lloyd(const test::Rows& rows, const std::vector<int32_t>& initial) {
  std::vector<std::vector<double>> centres;
  for (int32_t row : initial)
    centres.push_back(rows[static_cast<size_t>(row)]);
  // No cluster has the number -1, so the first pass counts as a change for every row and the
  // centres are recomputed at least once.
  std::vector<int32_t> assignment(rows.size(), -1);
  for (bool changed = true; changed;) {
    changed = false;
    for (size_t r = 0; r < rows.size(); ++r) {
      // Sorted by distance, so the first entry is the nearest centre and the second its closest
      // rival. At least two centres are needed, or there would be no second entry to read.
      std::multimap<double, int32_t> byDistance;
      for (size_t c = 0; c < centres.size(); ++c)
        byDistance.emplace(SquaredDistance(rows[r], centres[c]) / 2, static_cast<int32_t>(c));
      const auto nearest = byDistance.begin();
      // The distances are halved, that is averaged over the two columns, before their gap is
      // compared: squared distances 0.08 and 0.06 become 0.04 and 0.03, a gap of 0.01, which
      // passes. Within the tolerance the worker could settle a tie by a draw, and the two
      // partitions could then differ without either being wrong.
      EXPECT_GT(std::next(nearest)->first - nearest->first, 0.001) << "a tie at row " << r;
      changed = changed || assignment[r] != nearest->second;
      assignment[r] = nearest->second;
    }
    // Centres move only after all rows are assigned. Updating them within the row loop would let
    // the row order influence the partition.
    for (size_t c = 0; c < centres.size(); ++c) {
      std::vector<double> sum(2, 0.0);
      int32_t count = 0;
      for (size_t r = 0; r < rows.size(); ++r) {
        if (assignment[r] == static_cast<int32_t>(c)) {
          sum[0] += rows[r][0];
          sum[1] += rows[r][1];
          ++count;
        }
      }
      // A cluster left without rows gets the origin as its centre, which avoids a division by
      // zero.
      centres[c] = count > 0 ? std::vector<double>{sum[0] / count, sum[1] / count} : std::vector<double>{0, 0};
    }
  }
  std::vector<std::vector<int32_t>> partition(centres.size());
  for (size_t r = 0; r < rows.size(); ++r)
    partition[static_cast<size_t>(assignment[r])].push_back(static_cast<int32_t>(r));
  return partition;
}

// The rows an attempt draws first: the (r+1)-th of the rows not yet drawn.
std::vector<int32_t> InitialRows(int32_t seed, int32_t rowCount, int32_t t) {
  CRandMother random(seed);
  std::vector<int32_t> available;
  for (int32_t row = 0; row < rowCount; ++row)
    available.push_back(row);
  std::vector<int32_t> drawn;
  for (int32_t i = 0; i < t; ++i) {
    // The draw is a position among the remaining rows, not a row number. If rows 0 to 4 are
    // available and 1 is drawn twice, the first draw takes row 1 and leaves 0, 2, 3, 4, so the
    // second takes row 2.
    const int32_t r = random.Random(static_cast<int32_t>(available.size()));
    drawn.push_back(available[static_cast<size_t>(r)]);
    available.erase(available.begin() + r);
  }
  return drawn;
}

TEST(CMCKMeansPokusTest, EndsInThePartitionOfAPlainLloydIteration) {
  for (const uint32_t dataSeed : {3u, 11u}) {
    for (const int32_t drawSeed : {17, 23, 31}) {
      SCOPED_TRACE(testing::Message() << "data " << dataSeed << ", draws " << drawSeed);
      const test::Rows rows = ThreeGroups(dataSeed);
      const MCTestData data(rows);
      MCTestRun run(drawSeed);
      CMCKMeansPokus attempt(1);
      ASSERT_TRUE(attempt.Run(3, data.Data(), nullptr, data.condition, run.soft, run.context, run.stop));
      ASSERT_FALSE(run.soft);
      // The same seed repeats the attempt's draws. This works because no two drawn rows are alike
      // here; a row equal to an earlier centre would cost the attempt an extra draw.
      const auto expected = Lloyd(rows, InitialRows(drawSeed, static_cast<int32_t>(rows.size()), 3));
      const CMCClusterGenerovaniArray& clusters = attempt.GetFinalClusters();
      ASSERT_EQ(clusters.GetSize(), 3);
      for (int32_t c = 0; c < 3; ++c) {
        // Clusters keep the order in which their initial rows were drawn, so they can be compared
        // by position and need no matching.
        EXPECT_EQ(clusters.GetAt(c)->GetIndex(), c);
        EXPECT_EQ(RowsOf(*clusters.GetAt(c)->GetCard(), static_cast<int32_t>(rows.size())),
                  expected[static_cast<size_t>(c)]);
      }
      EXPECT_EQ(run.random.GetDrawCount(), 3); // no tie drew a cluster
      EXPECT_DOUBLE_EQ(attempt.GetQuality(), clusters.GetIntraDistanceSum());
    }
  }
}

TEST(CMCKMeansPokusTest, TooFewRowsAndIdenticalRowsEndSoft) {
  // The rows must outnumber the clusters, so two rows for two clusters are already too few.
  const MCTestData twoRows(test::Rows{{0.1}, {0.2}});
  MCTestRun run;
  CMCKMeansPokus attempt(1);
  ASSERT_TRUE(attempt.Run(2, twoRows.Data(), nullptr, twoRows.condition, run.soft, run.context, run.stop));
  EXPECT_TRUE(run.soft);
  EXPECT_EQ(run.log, "\t\t\t\t\t\t\tSoft-error: nPodminkaCount <= nTargetCluster: 2 < 2\n");

  // Every draw after the first joins the first cluster until the rows run out.
  const MCTestData same(test::Rows{{0.5}, {0.5}, {0.5}, {0.5}, {0.5}});
  MCTestRun sameRun;
  CMCKMeansPokus sameAttempt(1);
  ASSERT_TRUE(sameAttempt.Run(2, same.Data(), nullptr, same.condition, sameRun.soft, sameRun.context, sameRun.stop));
  EXPECT_TRUE(sameRun.soft);
  EXPECT_EQ(sameRun.log, "\t\t\t\t\t\t\tSoft-error: nRowsAvailable < nTargetCluster: 2\n");
  // The partial result stays readable after a soft end: one cluster with all five rows, and one
  // draw for each row.
  ASSERT_EQ(sameAttempt.GetFinalClusters().GetSize(), 1);
  EXPECT_EQ(sameAttempt.GetFinalClusters().GetAt(0)->GetCard()->Count(), 5);
  EXPECT_EQ(sameRun.random.GetDrawCount(), 5);

  // Two distinct vectors for three clusters: every row is drawn, each
  // joining the cluster of its vector, before the attempt ends soft.
  test::Rows twoVectors;
  // Rows 0, 7, 14 and so on get 0.25, which makes 2858 of them, and the other 17142 get 0.75. Both
  // vectors occur often, but a third centre cannot be found.
  for (int32_t row = 0; row < 20000; ++row)
    twoVectors.push_back({row % 7 == 0 ? 0.25 : 0.75});
  const MCTestData pair(twoVectors);
  MCTestRun pairRun;
  CMCKMeansPokus pairAttempt(1);
  ASSERT_TRUE(pairAttempt.Run(3, pair.Data(), nullptr, pair.condition, pairRun.soft, pairRun.context, pairRun.stop));
  EXPECT_TRUE(pairRun.soft);
  EXPECT_EQ(pairRun.log, "\t\t\t\t\t\t\tSoft-error: nRowsAvailable < nTargetCluster: 3\n");
  ASSERT_EQ(pairAttempt.GetFinalClusters().GetSize(), 2);
  EXPECT_EQ(pairAttempt.GetFinalClusters().GetAt(0)->GetCard()->Count() +
                pairAttempt.GetFinalClusters().GetAt(1)->GetCard()->Count(),
            20000);
  EXPECT_EQ(pairRun.random.GetDrawCount(), 20000);
}

// Breaks before the first attempt, while drawing the centres and at the
// second pass.
TEST(CMCKMeansPokusTest, UserBreakStopsTheAttempts) {
  const MCTestData data(ThreeGroups(3));
  for (const int32_t checksBeforeBreak : {0, 1, 3, 6}) {
    SCOPED_TRACE(checksBeforeBreak);
    MCTestRun run;
    int32_t checks = 0;
    // True only at the check with the chosen number, counted from 0. The postfix increment counts
    // the check after comparing it.
    run.context.interrupted = [&] { return checks++ == checksBeforeBreak; };
    CMCKMeansPokusArray attempts(1);
    EXPECT_FALSE(attempts.RunAttempts(3, data.Data(), nullptr, data.condition, 2, run.soft, run.context, run.stop));
    EXPECT_TRUE(run.stop);
  }
}

TEST(CMCKMeansPokusTest, IterationCapGrowsPerTenThousandRows) {
  // The cap is 20 for every full ten thousand rows, but at least 20: 25000 rows count as 2 * 20 =
  // 40, and 9999 rows are raised from 0 to 20.
  const std::pair<int32_t, int32_t> cases[] = {{0, 20}, {9999, 20}, {10000, 20}, {25000, 40}, {30000, 60}};
  for (const auto& [rows, cap] : cases) {
    SCOPED_TRACE(rows);
    EXPECT_EQ(CMCKMeansPokus::IterationCap(rows), cap);
  }
}

TEST(CMCKMeansPokusArrayTest, AttemptsAndTheBest) {
  const MCTestData data(ThreeGroups(3));
  MCTestRun run;
  CMCKMeansPokusArray none(1);
  // No attempts is a success with nothing to show, so a caller must test GetBest for null.
  ASSERT_TRUE(none.RunAttempts(3, data.Data(), nullptr, data.condition, 0, run.soft, run.context, run.stop));
  EXPECT_EQ(none.GetSize(), 0);
  EXPECT_EQ(none.GetBest(), nullptr);

  CMCKMeansPokusArray attempts(1);
  ASSERT_TRUE(attempts.RunAttempts(6, data.Data(), nullptr, data.condition, 4, run.soft, run.context, run.stop));
  ASSERT_EQ(attempts.GetSize(), 4);
  EXPECT_NE(run.log.find("\t\t\t\t\t\tMCKMeansPokus: 4, TargetCluster: 6, PodminkaCount: 42\n"), std::string::npos);
  const CMCKMeansPokus* best = attempts.GetBest();
  ASSERT_NE(best, nullptr);
  for (int32_t i = 0; i < attempts.GetSize(); ++i)
    EXPECT_LE(best->GetQuality(), attempts.GetAt(i).GetQuality());

  // A soft attempt ends the series.
  CMCKMeansPokusArray tooMany(1);
  // 42 clusters need more than 42 rows, so the first attempt ends soft and the other three are not
  // started. The soft attempt itself stays in the series.
  ASSERT_TRUE(tooMany.RunAttempts(42, data.Data(), nullptr, data.condition, 4, run.soft, run.context, run.stop));
  EXPECT_TRUE(run.soft);
  EXPECT_EQ(tooMany.GetSize(), 1);
}

} // namespace
} // namespace zelkor
