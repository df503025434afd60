#include "workers/mc/CMCBottomUpHAC.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "support/ErrorLogWatch.h"
#include "workers/mc/MCTestData.h"
#include "hypotheses/MCDistance.h"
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

// The member rows (in member order) of the clusters merged under the
// given ones, in the order of the merges.
std::vector<std::vector<int32_t>> MergedMembers(const std::vector<const CMCClusterGenerovani*>& tops) {
  std::vector<const CMCClusterGenerovani*> merged;
  std::vector<const CMCClusterGenerovani*> open = tops;
  while (!open.empty()) {
    const CMCClusterGenerovani* cluster = open.back();
    open.pop_back();
    if (cluster->GetChildren().empty())
      continue;
    merged.push_back(cluster);
    open.insert(open.end(), cluster->GetChildren().begin(), cluster->GetChildren().end());
  }
  std::sort(merged.begin(), merged.end(), [](const auto* a, const auto* b) { return a->GetIndex() < b->GetIndex(); });
  std::vector<std::vector<int32_t>> members;
  for (const CMCClusterGenerovani* cluster : merged)
    members.push_back(cluster->GetMemberRows());
  return members;
}

// The rows of each merged cluster, ascending, in the order of the merges.
std::vector<std::vector<int32_t>> MergeOrder(const CMCClusterGenerovani& root) {
  std::vector<std::vector<int32_t>> order = MergedMembers({&root});
  for (std::vector<int32_t>& rows : order)
    std::sort(rows.begin(), rows.end());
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

// Average linkage as the clustering defines it, worked out from scratch at
// every step: the linkage of two clusters is the mean over every pair of
// their members, summed in member order with the later cluster's members
// outer and divided once; the first smallest linkage in row order merges,
// the later cluster's members first. The distances are the data's own.
class FromScratchAverageLinkage {
public:
  explicit FromScratchAverageLinkage(const MCTestData& rows) : m_data(rows.Data()) {
    for (int32_t row = 0; row < m_data.rowCount; ++row)
      m_clusters.push_back({row});
  }

  const std::vector<std::vector<int32_t>>& GetClusters() const { return m_clusters; }
  // The member rows of each merged cluster, in the order of the merges.
  const std::vector<std::vector<int32_t>>& GetMerges() const { return m_merges; }

  double Linkage(const std::vector<int32_t>& later, const std::vector<int32_t>& earlier) const {
    double sum = 0;
    for (const int32_t a : later) {
      for (const int32_t b : earlier)
        sum += ComputeMCDistance(m_data.VectorOf(std::max(a, b)), m_data.VectorOf(std::min(a, b)), m_data.set,
                                 m_data.distanceTypeID);
    }
    return sum / static_cast<double>(later.size() * earlier.size());
  }

  void MergeDownTo(size_t t) {
    while (m_clusters.size() > t) {
      size_t first = 1;
      size_t second = 0;
      double smallest = Linkage(m_clusters[1], m_clusters[0]);
      for (size_t i = 1; i < m_clusters.size(); ++i) {
        for (size_t j = 0; j < i; ++j) {
          const double linkage = Linkage(m_clusters[i], m_clusters[j]);
          if (linkage < smallest) {
            smallest = linkage;
            first = i;
            second = j;
          }
        }
      }
      std::vector<int32_t> merged = m_clusters[first];
      merged.insert(merged.end(), m_clusters[second].begin(), m_clusters[second].end());
      m_clusters.erase(m_clusters.begin() + static_cast<std::ptrdiff_t>(first));
      m_clusters.erase(m_clusters.begin() + static_cast<std::ptrdiff_t>(second));
      m_clusters.push_back(merged);
      m_merges.push_back(merged);
    }
  }

private:
  MCData m_data;
  std::vector<std::vector<int32_t>> m_clusters;
  std::vector<std::vector<int32_t>> m_merges;
};

// Each linkage is the mean over every pair of members to the last bit, so
// linkages that are equal in exact arithmetic but not in doubles merge as
// the mean decides. In the six rows, {0, 1} lies as far from {2} as from
// {3, 4, 5}, 0.42677669529663687 over two pairs and 0.4267766952966369
// over six; weighted from the parts' means the latter would come out
// smaller, 0.4267766952966368, and merge first.
TEST(CMCBottomUpHACTest, AverageLinkageMergesAsTheMeanOverEveryPairFromScratch) {
  const GoldenTable golden = ReadGolden();
  const struct {
    const char* name;
    test::Rows rows;
  } cases[] = {
      {"tied", {{0.5, 1}, {0.5, 0.5}, {0, 1}, {1, 0.5}, {1, 1}, {1, 1}}},
      {"golden", golden.rows},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const MCTestData rows(c.rows);
    FromScratchAverageLinkage reference(rows);
    MCTestRun run;
    CMCBottomUpHAC hac(1, kAverage);
    for (const int32_t t : {5, 2, 1}) {
      SCOPED_TRACE(t);
      ASSERT_TRUE(hac.Run(t, rows.Data(), rows.condition, run.soft, run.context, run.stop));
      ASSERT_FALSE(run.soft);
      reference.MergeDownTo(static_cast<size_t>(t));
      const CMCClusterGenerovaniArray& clusters = hac.GetFinalClusters();
      EXPECT_EQ(MergedMembers({clusters.begin(), clusters.end()}), reference.GetMerges());
      ASSERT_EQ(static_cast<size_t>(clusters.GetSize()), reference.GetClusters().size());
      for (int32_t i = 0; i < t; ++i) {
        const std::vector<int32_t>& members = reference.GetClusters()[static_cast<size_t>(i)];
        EXPECT_EQ(clusters.GetAt(i)->GetMemberRows(), members) << i;
        for (int32_t j = 0; j < i; ++j) {
          EXPECT_EQ(hac.GetClusterTable().Get(i, j), reference.Linkage(members, reference.GetClusters()[j]))
              << i << " " << j;
        }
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
