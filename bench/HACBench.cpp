// Time and peak memory of bottom-up hierarchical clustering. The cluster
// table of n rows holds n(n-1)/2 distances; the object table as many, or,
// for average linkage over distances of at most 65535 values, a square of
// 16-bit codes (half the memory): so 5000 rows (the largest a task may
// cluster this way) must stay well within 256 MB. Sizes run in ascending
// order, so the process's peak resident size after a size is that size's
// peak. The smoke run (ZELKOR_BENCH_SMOKE set) leaves the largest size out.
//
// Two inputs: four attributes of five categories, equally weighted (50
// different distances), and six attributes of eleven categories of uneven
// weights (more distances than codes, so average linkage reads the plain
// triangle).
#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <cstdlib>
#include <ctime>
#include <iterator>
#include <map>
#include <memory>
#include <random>
#include <utility>
#include <vector>

#include "support/MCLiteralStandIn.h"
#include "workers/mc/CMCBottomUpHAC.h"

namespace zelkor {
namespace {

constexpr double kPeakLimitMB = 256;
constexpr int32_t kSingleLinkage = 1;
constexpr double kAverageVsSingleGoal = 1.5;

// The shape of an input: attributes, categories, and whether the
// attributes weigh unevenly (drawn between 0.5 and 1.5) or equally.
struct HacShape {
  int32_t attributes;
  int32_t categories;
  bool uneven;
};
constexpr HacShape kShapes[] = {{4, 5, false}, {6, 11, true}};

double PeakResidentMB() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_maxrss) / 1024.0; // ru_maxrss is in KiB
}

// n rows of random categories of mean attributes of the shape.
struct HacInput {
  HacInput(int32_t n, const HacShape& shape) : condition(n, false) {
    std::mt19937 random(20261216);
    std::uniform_int_distribution<int32_t> category(0, shape.categories - 1);
    const auto width = static_cast<size_t>(shape.attributes);
    std::vector<std::vector<int32_t>> columns(width, std::vector<int32_t>(static_cast<size_t>(n)));
    for (auto& column : columns) {
      for (int32_t& value : column)
        value = category(random);
    }
    std::vector<double> weights(width, 1.0);
    std::uniform_real_distribution<double> unevenWeight(0.5, 1.5);
    double weightSum = 0;
    for (double& weight : weights) {
      if (shape.uneven)
        weight = unevenWeight(random);
      weightSum += weight;
    }
    std::vector<const MCLiteralView*> views;
    for (size_t c = 0; c < width; ++c) {
      literals.push_back(std::make_unique<test::MCLiteralStandIn>("A", shape.categories, columns[c], 1,
                                                                  weights[c] / weightSum, true));
      views.push_back(literals.back().get());
    }
    set = MCAttributeSet(views);
    vectors.resize(static_cast<size_t>(n));
    for (int32_t row = 0; row < n; ++row) {
      for (size_t c = 0; c < width; ++c)
        vectors[static_cast<size_t>(row)].Add(columns[c][static_cast<size_t>(row)] /
                                              static_cast<double>(shape.categories - 1));
      condition.Set(row);
    }
  }

  std::vector<std::unique_ptr<test::MCLiteralStandIn>> literals;
  MCAttributeSet set;
  CSVectorNDArray vectors;
  CKartaVlastnostiBit condition;
};

// The thread's processor time, which the load of a shared machine disturbs
// less than the wall time.
double ThreadSeconds() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// Single linkage's processor time per input (shape, row count), for the
// average linkage run of the same input that follows it.
std::map<std::pair<int64_t, int32_t>, double>& SingleLinkageSeconds() {
  static std::map<std::pair<int64_t, int32_t>, double> seconds;
  return seconds;
}

// Clusters n rows of the shape down to 2 clusters with the linkage of the
// second argument. Average linkage prints its time over single linkage's
// (`vs_single`), on the first shape beside the `goal`.
void BM_HAC(benchmark::State& state) {
  const auto n = static_cast<int32_t>(state.range(0));
  const auto linkage = static_cast<int32_t>(state.range(1));
  const int64_t shape = state.range(2);
  const HacInput input(n, kShapes[shape]);
  const MCData data{n, input.vectors, input.set, 1};
  double seconds = 0;
  for (auto _ : state) {
    const double started = ThreadSeconds();
    CRandMother random(1);
    MCRunContext context{random, {}, {}};
    bool soft = false;
    bool stop = false;
    CMCBottomUpHAC hac(1, linkage);
    if (!hac.Run(2, data, input.condition, soft, context, stop) || soft) {
      state.SkipWithError("the clustering failed");
      break;
    }
    benchmark::DoNotOptimize(hac.GetFinalClusters().GetQuality());
    seconds += ThreadSeconds() - started;
  }
  if (linkage == kSingleLinkage)
    SingleLinkageSeconds()[{shape, n}] = seconds;
  else if (const auto single = SingleLinkageSeconds().find({shape, n}); single != SingleLinkageSeconds().end()) {
    state.counters["vs_single"] = seconds / single->second;
    if (shape == 0)
      state.counters["goal"] = kAverageVsSingleGoal;
  }
  const double peak = PeakResidentMB();
  state.counters["peak_rss_MB"] = peak;
  if (peak >= kPeakLimitMB)
    state.SkipWithError("peak resident memory reached 256 MB");
}

void HacSizes(benchmark::internal::Benchmark* benchmark) {
  const bool smoke = std::getenv("ZELKOR_BENCH_SMOKE") != nullptr;
  for (const int64_t n : {1000, 2000, 5000}) {
    if (smoke && n == 5000)
      continue;
    for (int64_t shape = 0; shape < static_cast<int64_t>(std::size(kShapes)); ++shape) {
      for (const int64_t linkage : {kSingleLinkage, 3})
        benchmark->Args({n, linkage, shape});
    }
  }
}

BENCHMARK(BM_HAC)
    ->Apply(HacSizes)
    ->ArgNames({"rows", "linkage", "shape"})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

} // namespace
} // namespace zelkor
