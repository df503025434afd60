#include "workers/mc/CMCBottomUpHAC.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "support/ErrorLogWatch.h"
#include "workers/mc/MCTestData.h"
#include "workers/mc/MCVectorOps.h"

namespace zelkor {
namespace {

using test::MCTestData;
using test::MCTestRun;

constexpr int32_t kSingle = 1;
constexpr int32_t kComplete = 2;
constexpr int32_t kAverage = 3;

std::string RowIndexText(const CMCClusterGenerovani& cluster) {
  std::string text;
  cluster.BuildRowIndexText(text);
  return text;
}

std::vector<std::string> TextsOf(const CMCClusterGenerovaniArray& clusters) {
  std::vector<std::string> texts;
  for (const CMCClusterGenerovani* cluster : clusters)
    texts.push_back(RowIndexText(*cluster));
  return texts;
}

// Rows 0, 0.1, 0.5 and 0.9 on one line: rows 0 and 1 merge first; then
// rows 2 and 3 are as near to each other (0.4) as the single-linkage pair
// of row 2 and {0, 1}, and the first entry in row order wins.
TEST(CMCBottomUpHACTest, FourRowsFromThreeToTwoClusters) {
  const MCTestData rows(test::Rows{{0}, {0.1}, {0.5}, {0.9}});
  MCTestRun run;
  CMCBottomUpHAC hac(1, kSingle);
  ASSERT_TRUE(hac.Run(3, rows.Data(), rows.condition, run.soft, run.context, run.stop));
  EXPECT_FALSE(run.soft);
  EXPECT_EQ(TextsOf(hac.GetStoredClusters()), (std::vector<std::string>{"2", "3", "{1}{0}"}));

  ASSERT_TRUE(hac.Run(2, rows.Data(), rows.condition, run.soft, run.context, run.stop));
  EXPECT_FALSE(run.soft);
  const CMCClusterGenerovaniArray& stored = hac.GetStoredClusters();
  ASSERT_EQ(stored.GetSize(), 2);
  EXPECT_EQ(TextsOf(stored), (std::vector<std::string>{"{1}{0}", "{3}{2}"}));
  EXPECT_TRUE(hac.KeepsMemberTrees());
  EXPECT_EQ(stored.GetAt(0)->GetIndex(), 4);
  EXPECT_EQ(stored.GetAt(1)->GetIndex(), 5);
  EXPECT_EQ(stored.GetAt(0)->GetMemberRows(), (std::vector<int32_t>{1, 0}));
  EXPECT_NEAR(stored.GetAt(0)->GetCentre()[0], 0.05, 1e-12);
  // Extra distance: the one pair of clusters at its single linkage 0.4;
  // intra distances: 0.1 + 0.4 over two pairs.
  EXPECT_NEAR(stored.GetExtraDistance(), 0.4, 1e-12);
  EXPECT_NEAR(stored.GetIntraDistanceSum(), 0.5, 1e-12);
  EXPECT_NEAR(stored.GetIntraDistanceMean(), 0.25, 1e-12);

  // Average linkage of row 2 to {0, 1} is 0.45: rows 2 and 3 still merge,
  // now without a tie.
  MCTestRun averageRun;
  CMCBottomUpHAC average(1, kAverage);
  ASSERT_TRUE(average.Run(2, rows.Data(), rows.condition, averageRun.soft, averageRun.context, averageRun.stop));
  EXPECT_EQ(TextsOf(average.GetStoredClusters()), (std::vector<std::string>{"{1}{0}", "{3}{2}"}));
}

TEST(CMCBottomUpHACTest, TooFewRowsAndNothingToJoin) {
  const MCTestData rows(test::Rows{{0}, {0.1}, {0.5}});
  MCTestRun run;
  CMCBottomUpHAC hac(1, kSingle);
  ASSERT_TRUE(hac.Run(3, rows.Data(), rows.condition, run.soft, run.context, run.stop));
  EXPECT_TRUE(run.soft);
  EXPECT_EQ(run.log, "\t\t\t\t\t\t\tSoft-error: nPodminkaCount <= nTargetCluster: 3 < 3\n");
  EXPECT_TRUE(hac.GetStoredClusters().IsEmpty());

  ASSERT_TRUE(hac.Run(0, rows.Data(), rows.condition, run.soft, run.context, run.stop));
  EXPECT_TRUE(run.soft);
  EXPECT_NE(run.log.find("\t\t\t(HAC) Soft-error: MCClusterGenerovaniJoin (clusterCount: 1, targetCount: 0)\n"),
            std::string::npos);
}

struct GoldenTable {
  std::vector<std::vector<double>> rows;
  std::vector<std::vector<std::vector<int32_t>>> merges; // single, complete, average
};

GoldenTable ReadGolden() {
  GoldenTable golden;
  const char* folder = std::getenv("ZELKOR_TEST_DATA");
  std::ifstream in(std::string(folder ? folder : ".") + "/hac-golden.txt");
  std::string word;
  size_t rowCount = 0;
  size_t columns = 0;
  in >> word >> rowCount >> columns;
  golden.rows.assign(rowCount, std::vector<double>(columns));
  for (auto& row : golden.rows) {
    for (double& value : row)
      in >> value;
  }
  std::string line;
  std::getline(in, line);
  while (std::getline(in, line)) {
    if (line.empty())
      continue;
    if (!std::isdigit(static_cast<unsigned char>(line[0]))) {
      golden.merges.emplace_back();
      continue;
    }
    std::istringstream members(line);
    golden.merges.back().emplace_back(std::istream_iterator<int32_t>(members), std::istream_iterator<int32_t>());
  }
  return golden;
}

// The rows of each merged cluster in the order of the merges.
std::vector<std::vector<int32_t>> MergeOrder(const CMCClusterGenerovani& root) {
  std::vector<const CMCClusterGenerovani*> merged;
  std::vector<const CMCClusterGenerovani*> open = {&root};
  while (!open.empty()) {
    const CMCClusterGenerovani* cluster = open.back();
    open.pop_back();
    if (cluster->GetChildren().empty())
      continue;
    merged.push_back(cluster);
    open.insert(open.end(), cluster->GetChildren().begin(), cluster->GetChildren().end());
  }
  std::sort(merged.begin(), merged.end(), [](const auto* a, const auto* b) { return a->GetIndex() < b->GetIndex(); });
  std::vector<std::vector<int32_t>> order;
  for (const CMCClusterGenerovani* cluster : merged) {
    std::vector<int32_t> rows = cluster->GetMemberRows();
    std::sort(rows.begin(), rows.end());
    order.push_back(rows);
  }
  return order;
}

TEST(CMCBottomUpHACTest, MergeOrderAgreesWithAnIndependentImplementation) {
  const GoldenTable golden = ReadGolden();
  ASSERT_EQ(golden.rows.size(), 24u);
  ASSERT_EQ(golden.merges.size(), 3u);
  const MCTestData rows(golden.rows);
  const int32_t linkages[] = {kSingle, kComplete, kAverage};
  for (size_t method = 0; method < 3; ++method) {
    SCOPED_TRACE(linkages[method]);
    MCTestRun run;
    CMCBottomUpHAC hac(1, linkages[method]);
    ASSERT_TRUE(hac.Run(1, rows.Data(), rows.condition, run.soft, run.context, run.stop));
    ASSERT_FALSE(run.soft);
    ASSERT_EQ(hac.GetFinalClusters().GetSize(), 1);
    EXPECT_EQ(MergeOrder(*hac.GetFinalClusters().GetAt(0)), golden.merges[method]);
  }
}

// Average linkage updates a merged cluster's distances from its parts; each
// must still be the mean distance over every pair of members.
TEST(CMCBottomUpHACTest, AverageLinkageIsTheMeanOverEveryPairOfMembers) {
  const GoldenTable golden = ReadGolden();
  const MCTestData rows(golden.rows);
  std::vector<int32_t> objectOfRow(golden.rows.size());
  for (size_t row = 0; row < objectOfRow.size(); ++row)
    objectOfRow[row] = static_cast<int32_t>(row);
  MCTestRun run;
  CMCBottomUpHAC hac(1, kAverage);
  for (const int32_t t : {12, 5, 2}) {
    SCOPED_TRACE(t);
    ASSERT_TRUE(hac.Run(t, rows.Data(), rows.condition, run.soft, run.context, run.stop));
    const CMCClusterGenerovaniArray& clusters = hac.GetFinalClusters();
    ASSERT_EQ(clusters.GetSize(), t);
    for (int32_t i = 1; i < t; ++i) {
      for (int32_t j = 0; j < i; ++j) {
        const double pairMean = ClusterLinkageDistance(clusters.GetAt(i)->GetMemberRows(),
                                                       clusters.GetAt(j)->GetMemberRows(), hac.GetObjectTable(),
                                                       objectOfRow, kAverage);
        EXPECT_NEAR(hac.GetClusterTable().Get(i, j), pairMean, 1e-12) << i << " " << j;
      }
    }
  }
}

TEST(CMCBottomUpHACTest, UserBreakStopsTheRun) {
  const MCTestData rows(test::Rows{{0}, {0.1}, {0.5}, {0.9}});
  // Breaks at the first test while filling the object table, then at the
  // first merge.
  for (const int32_t checksBeforeBreak : {0, 6}) {
    SCOPED_TRACE(checksBeforeBreak);
    MCTestRun run;
    int32_t checks = 0;
    run.context.interrupted = [&] { return checks++ == checksBeforeBreak; };
    CMCBottomUpHAC hac(1, kSingle);
    EXPECT_FALSE(hac.Run(2, rows.Data(), rows.condition, run.soft, run.context, run.stop));
    EXPECT_TRUE(run.stop);
    EXPECT_EQ(hac.GetStoredClusters().GetSize(), checksBeforeBreak == 0 ? 0 : 4);
    EXPECT_EQ(hac.GetObjectTable().GetRowCount(), checksBeforeBreak == 0 ? -1 : 4);
  }
}

// The nth allocation of a table fails; the count is reset per run.
int g_allocationsLeft = 0;
void* FailingAllocate(size_t bytes) { return g_allocationsLeft-- > 0 ? std::malloc(bytes) : nullptr; }

TEST(CMCBottomUpHACTest, AllocationFailureEndsTheRunWithNothingAllocated) {
  const MCTestData rows(test::Rows{{0}, {0.1}, {0.5}, {0.9}, {1}});
  for (int failAt = 0;; ++failAt) {
    SCOPED_TRACE(failAt);
    g_allocationsLeft = failAt;
    test::ErrorLogWatch watch;
    MCTestRun run;
    CMCBottomUpHAC hac(1, kAverage, &FailingAllocate);
    const bool ran = hac.Run(2, rows.Data(), rows.condition, run.soft, run.context, run.stop);
    if (ran) {
      EXPECT_EQ(failAt, 2); // the object table and the cluster table
      EXPECT_EQ(hac.GetStoredClusters().GetSize(), 2);
      break;
    }
    EXPECT_FALSE(run.stop);
    EXPECT_EQ(watch.NewText(), "CMCPulcik::AllocaTab - out of memory\n");
    EXPECT_EQ(hac.GetObjectTable().GetRowCount(), -1);
    EXPECT_EQ(hac.GetClusterTable().GetRowCount(), -1);
    EXPECT_TRUE(hac.GetStoredClusters().IsEmpty());
    ASSERT_LT(failAt, 2);
  }
}

} // namespace
} // namespace zelkor
