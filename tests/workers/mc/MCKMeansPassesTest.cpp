#include "workers/mc/MCKMeansPasses.h"

#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <vector>

#include "workers/mc/MCTestData.h"

namespace zelkor {
namespace {

using test::RowsOf;

struct Attribute {
  int32_t categories;
  int32_t centerTypeID; // 1 mean, 2 mode, 3 neither
  double weight;
  bool fraction;
};

// Rows of random categories, each attribute's value i / (K - 1), so that
// many rows share a vector and many rows lie as near to one centre as to
// another; the condition holds every row or every third.
struct CategoryRows {
  CategoryRows(const std::vector<Attribute>& attributes, int32_t rowCount, bool everyThird, uint32_t seed)
      : condition(rowCount, false) {
    std::mt19937 random(seed);
    std::vector<std::vector<int32_t>> columns;
    std::vector<const MCLiteralView*> views;
    for (const Attribute& attribute : attributes) {
      std::vector<int32_t> column(static_cast<size_t>(rowCount));
      for (int32_t& category : column)
        category = static_cast<int32_t>(random() % static_cast<uint32_t>(attribute.categories));
      literals.push_back(std::make_unique<test::MCLiteralStandIn>("A", attribute.categories, column,
                                                                  attribute.centerTypeID, attribute.weight,
                                                                  attribute.fraction));
      views.push_back(literals.back().get());
      columns.push_back(std::move(column));
    }
    set = MCAttributeSet(views);
    vectors.resize(static_cast<size_t>(rowCount));
    for (int32_t row = 0; row < rowCount; ++row) {
      if (everyThird && row % 3 != 0)
        continue;
      condition.Set(row);
      for (size_t a = 0; a < attributes.size(); ++a)
        vectors[static_cast<size_t>(row)].Add(columns[a][static_cast<size_t>(row)] /
                                              static_cast<double>(attributes[a].categories - 1));
    }
  }

  MCData Data() const { return MCData{static_cast<int32_t>(vectors.size()), vectors, set, 1}; }

  std::vector<std::unique_ptr<test::MCLiteralStandIn>> literals;
  MCAttributeSet set;
  CSVectorNDArray vectors;
  CKartaVlastnostiBit condition;
};

// t clusters, each of one initial row, their centres computed.
struct InitialClusters {
  InitialClusters(const MCData& data, const std::vector<int32_t>& rows) {
    for (const int32_t row : rows) {
      owned.push_back(std::make_unique<CMCClusterGenerovani>(nullptr, list.GetSize()));
      owned.back()->CreateCard(data.rowCount);
      owned.back()->GetCard()->Set(row);
      list.Add(owned.back().get());
    }
    list.ComputeCentres(data, true, false);
  }

  std::vector<std::unique_ptr<CMCClusterGenerovani>> owned;
  CMCClusterGenerovaniArray list;
};

void ExpectSameClusters(const CMCClusterGenerovaniArray& dense, const CMCClusterGenerovaniArray& own, int32_t rows) {
  ASSERT_EQ(dense.GetSize(), own.GetSize());
  for (int32_t c = 0; c < dense.GetSize(); ++c) {
    SCOPED_TRACE(c);
    const CMCClusterGenerovani& a = *dense.GetAt(c);
    const CMCClusterGenerovani& b = *own.GetAt(c);
    EXPECT_EQ(RowsOf(*a.GetCard(), rows), RowsOf(*b.GetCard(), rows));
    EXPECT_EQ(a.GetSize(), b.GetSize());
    // Exact equality: the passes promise the same bits.
    EXPECT_EQ(std::vector<double>(a.GetCentre().begin(), a.GetCentre().end()),
              std::vector<double>(b.GetCentre().begin(), b.GetCentre().end()));
    EXPECT_EQ(a.GetDistanceSum(), b.GetDistanceSum());
    EXPECT_EQ(a.GetIntraDistanceMin(), b.GetIntraDistanceMin());
    EXPECT_EQ(a.GetIntraDistanceMax(), b.GetIntraDistanceMax());
    EXPECT_EQ(a.GetIntraDistanceAvg(), b.GetIntraDistanceAvg());
  }
}

// The passes over the rows' vectors against the clusters' own passes from
// the same initial clusters and the same seed, pass by pass: the same moves,
// draws, centres and member distances. The first pass moves nearly every row
// (the cards made anew), the later ones a few (set row by row). Rows of few
// distinct vectors are measured by vector, rows of mostly distinct ones row
// by row, each way of measuring them compared (mean attributes alone for a
// few cluster counts side by side; row counts no count of rows side by
// side divides leave a block short).
TEST(MCKMeansPassesTest, ChooseAsTheClustersOwnPassesBitForBit) {
  struct Case {
    const char* name;
    std::vector<Attribute> attributes;
    std::vector<int32_t> initialRows;
    bool everyThird;
    bool rowWise;
    bool ties = true; // rows tied between centres and drew
    int32_t rowCount = 3000;
  };
  const Attribute hundred{100, 1, 0.25, false};
  const Case cases[] = {
      {"the demo's shape",
       {{3, 1, 1.0 / 3, false}, {3, 1, 1.0 / 3, false}, {2, 2, 1.0 / 3, false}},
       {0, 3, 6},
       false,
       false},
      {"fractional means beside a mode", {{11, 1, 0.7, true}, {5, 2, 0.3, false}}, {3, 9, 30, 33}, true, false},
      {"an attribute of neither centre type",
       {{7, 1, 0.5, false}, {4, 3, 0.2, false}, {4, 2, 0.3, false}},
       {0, 1, 2},
       false,
       false},
      {"one attribute, many clusters", {{21, 1, 1.0, true}}, {0, 3, 6, 9, 12, 15, 18}, true, false},
      {"mostly distinct rows of means, three clusters",
       {hundred, hundred, hundred, hundred},
       {0, 3, 6},
       false,
       true,
       false},
      {"mostly distinct rows of means, two clusters, 2999 rows",
       {hundred, hundred, hundred, hundred},
       {0, 3},
       false,
       true,
       false,
       2999},
      {"mostly distinct rows of fractional means, four clusters, every third of 3001 rows",
       {{100, 1, 0.6, true}, {100, 1, 0.4, true}},
       {0, 3, 6, 9},
       true,
       true,
       false,
       3001},
      {"mostly distinct rows of means, five clusters, 2998 rows",
       {{100, 1, 0.7, true}, {100, 1, 0.3, false}},
       {0, 3, 6, 9, 12},
       false,
       true,
       true,
       2998},
      {"mostly distinct rows of fractional means, six clusters",
       {{100, 1, 0.5, true}, {100, 1, 0.5, true}},
       {0, 3, 6, 9, 12, 15},
       true,
       true},
      {"mostly distinct rows of means, eight clusters",
       {hundred, hundred, hundred, hundred},
       {0, 3, 6, 9, 12, 15, 18, 21},
       false,
       true},
      {"mostly distinct rows with a mode",
       {hundred, hundred, {100, 1, 0.3, false}, {3, 2, 0.2, false}},
       {0, 3, 6},
       false,
       true,
       false},
  };
  using Measure = MCKMeansPasses::RowMeasure;
  const std::pair<const char*, Measure> measures[] = {
      {"widest", Measure::Widest}, {"two side by side", Measure::Two}, {"one by one", Measure::OneByOne}};
  // Ties came up and were drawn in the cases so marked, so the tie rule was
  // compared both by vector and row by row.
  for (const Case& testCase : cases) {
    SCOPED_TRACE(testCase.name);
    const CategoryRows rows(testCase.attributes, testCase.rowCount, testCase.everyThird, 7);
    const MCData data = rows.Data();
    const MCKMeansRows kMeansRows(data, rows.condition);
    // Each way of measuring finds the buffers as the one before left them,
    // as an attempt finds them after the attempts before it.
    MCKMeansRowBuffers buffers;
    for (const auto& [measureName, measure] : measures) {
      SCOPED_TRACE(measureName);
      if (!testCase.rowWise && measure != Measure::Widest)
        continue; // the way rows are measured matters only row by row
      InitialClusters dense(data, testCase.initialRows);
      InitialClusters own(data, testCase.initialRows);
      MCKMeansPasses passes(data, rows.condition, kMeansRows, dense.list, buffers, measure);
      ASSERT_TRUE(passes.IsDense());
      EXPECT_EQ(passes.IsRowWise(), testCase.rowWise);
      test::MCTestRun denseRun(5);
      test::MCTestRun ownRun(5);
      for (int32_t pass = 0; pass < 12; ++pass) {
        SCOPED_TRACE(pass);
        bool denseChanged = false;
        bool ownChanged = false;
        ASSERT_TRUE(passes.Reassign(denseChanged, denseRun.context, denseRun.stop));
        ASSERT_TRUE(own.list.Reassign(ownChanged, data, rows.condition, ownRun.context, ownRun.stop));
        EXPECT_EQ(denseChanged, ownChanged);
        EXPECT_EQ(denseRun.random.GetDrawCount(), ownRun.random.GetDrawCount());
        if (!ownChanged)
          break;
        const bool memberDistances = pass % 2 == 1;
        passes.ComputeCentres(memberDistances);
        own.list.ComputeCentres(data, true, memberDistances);
        ExpectSameClusters(dense.list, own.list, testCase.rowCount);
      }
      EXPECT_EQ(denseRun.random.GetDrawCount() > 0, testCase.ties);
      passes.ComputeMemberDistances();
      own.list.ComputeMemberDistances(data);
      ExpectSameClusters(dense.list, own.list, testCase.rowCount);
    }
  }
}

// A distance other than the squared Euclidean one, or rows without a value
// per attribute, leave the passes to the clusters; mostly distinct rows
// with many clusters, which once did too, are measured row by row.
TEST(MCKMeansPassesTest, OtherDistancesAndShortRowsUseTheClustersOwnPasses) {
  test::Rows spread;
  for (int32_t row = 0; row < 400; ++row)
    spread.push_back({row / 400.0, (row * 7 % 400) / 400.0});
  const test::MCTestData distinct(spread);
  test::MCTestData shortRow(spread);
  shortRow.vectors[5] = CDoubleArray();
  shortRow.vectors[5].Add(0.5);
  const CategoryRows categories({{3, 1, 1.0, false}}, 400, false, 3);
  struct Case {
    const char* name;
    MCData data;
    const CKartaVlastnosti& condition;
    bool dense;
  };
  const Case cases[] = {
      {"mostly distinct vectors, many clusters", distinct.Data(1), distinct.condition, true},
      {"the cosine distance", {400, categories.vectors, categories.set, 2}, categories.condition, false},
      {"a row without a value per attribute", shortRow.Data(1), shortRow.condition, false},
  };
  for (const Case& testCase : cases) {
    SCOPED_TRACE(testCase.name);
    const MCData& data = testCase.data;
    InitialClusters clusters(data, {0, 50, 100, 150, 200, 250, 300, 350});
    const MCKMeansRows kMeansRows(data, testCase.condition);
    MCKMeansRowBuffers buffers;
    const MCKMeansPasses passes(data, testCase.condition, kMeansRows, clusters.list, buffers);
    EXPECT_EQ(passes.IsDense(), testCase.dense);
    EXPECT_EQ(passes.IsRowWise(), testCase.dense);
  }
}

} // namespace
} // namespace zelkor
