/*
 * Checks a clustering that repeatedly splits clusters in two, on one-column rows whose groups are
 * plain to see. One object is run for rising target counts, and its stored tree and final clusters
 * are read after each run. Run returning true does not mean the target was reached; the soft flag
 * tells that apart.
 */
#include "workers/mc/CMCBisectionKMeans.h"

#include <gtest/gtest.h>

#include <vector>

#include "workers/mc/MCTestData.h"

namespace zelkor {
namespace {

using test::MCTestData;
using test::MCTestRun;
using test::RowsOf;

TEST(CMCBisectionKMeansTest, SplitsFurtherForEachLargerCount) {
  // Three groups on a line: {0-2}, {3-5} near each other, {6-8} far away.
  const MCTestData data(test::Rows{{0}, {0.02}, {0.04}, {0.3}, {0.32}, {0.34}, {0.9}, {0.92}, {0.94}});
  MCTestRun run;
  CMCBisectionKMeans bisection(1);
  ASSERT_TRUE(bisection.Run(2, data.Data(), data.condition, 3, run.soft, run.context, run.stop));
  ASSERT_FALSE(run.soft);
  const CMCClusterGenerovaniArray& all = bisection.GetStoredClusters();
  ASSERT_EQ(all.GetSize(), 3);
  const CMCClusterGenerovani* root = all.GetAt(0);
  // Three attempts were made, but only the best one's clusters stay children.
  ASSERT_EQ(root->GetChildren().size(), 2u);
  EXPECT_EQ(root->GetChildren()[0], all.GetAt(1));
  EXPECT_EQ(all.GetAt(1)->GetIndex(), 0);
  EXPECT_EQ(all.GetAt(2)->GetIndex(), 1);
  EXPECT_EQ(all.GetAt(1)->GetParent(), root);

  // Continues on the same object: splitting one of the two clusters adds two to the stored three,
  // giving 5, while the final set leaves out clusters that were split.
  ASSERT_TRUE(bisection.Run(3, data.Data(), data.condition, 3, run.soft, run.context, run.stop));
  ASSERT_FALSE(run.soft);
  EXPECT_EQ(all.GetSize(), 5);
  const CMCClusterGenerovaniArray& final = bisection.GetFinalClusters();
  ASSERT_EQ(final.GetSize(), 3);
  std::vector<std::vector<int32_t>> groups;
  for (const CMCClusterGenerovani* cluster : final)
    groups.push_back(RowsOf(*cluster->GetCard(), 9));
  // Sorted so that the check does not depend on the order of the final clusters.
  std::sort(groups.begin(), groups.end());
  EXPECT_EQ(groups, (std::vector<std::vector<int32_t>>{{0, 1, 2}, {3, 4, 5}, {6, 7, 8}}));
  // Each group adds 0.04, equal to its members' distances from the middle row, 0.02 + 0 + 0.02.
  EXPECT_NEAR(final.GetIntraDistanceSum(), 3 * 0.04, 1e-9);
  EXPECT_DOUBLE_EQ(final.GetQuality(), final.GetIntraDistanceSum());
}

TEST(CMCBisectionKMeansTest, NothingLeftToSplitEndsSoft) {
  const MCTestData same(test::Rows{{0.5}, {0.5}, {0.5}, {0.5}});
  MCTestRun run;
  CMCBisectionKMeans bisection(1);
  // Identical rows cannot be separated, so the root stays the only final cluster.
  ASSERT_TRUE(bisection.Run(2, same.Data(), same.condition, 2, run.soft, run.context, run.stop));
  EXPECT_TRUE(run.soft);
  EXPECT_EQ(run.log, "\t\t\t(Bisection) Soft-error: MCClusterGenerovaniSplit (clusterCount: 1, targetCount: 2)\n");
  EXPECT_EQ(bisection.GetFinalClusters().GetSize(), 1);

  MCTestRun fewRun;
  CMCBisectionKMeans few(1);
  // Four clusters from four rows end soft with nothing stored, not even a root.
  ASSERT_TRUE(few.Run(4, same.Data(), same.condition, 2, fewRun.soft, fewRun.context, fewRun.stop));
  EXPECT_TRUE(fewRun.soft);
  EXPECT_TRUE(few.GetStoredClusters().IsEmpty());
}

} // namespace
} // namespace zelkor
