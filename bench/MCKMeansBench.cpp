// Speed of the clustering worker's K-means beside a plain Lloyd loop over
// the same vectors. The vectors have the demo task's shape and size: 254,654
// rows of two mean attributes of three categories (mother's age, weeks
// worked) and one mode attribute of two (more kids), equal weights, squared
// Euclidean distance, three clusters, the task's five attempts. The plain
// loop starts from rows drawn the same way and makes exactly as many passes
// (each row to its nearest centre, then the centres again) as the worker's
// attempts made, so both do the same work; `ratio` is the worker's time over
// the loop's, beside its `goal`.
#include <benchmark/benchmark.h>

#include <cmath>
#include <ctime>
#include <cstdint>
#include <memory>
#include <random>
#include <vector>

#include "core/values/CRandMother.h"
#include "support/MCLiteralStandIn.h"
#include "workers/mc/CMCKMeansPokusArray.h"

namespace zelkor {
namespace {

constexpr int32_t kDemoRows = 254654;
constexpr int32_t kClusters = 3;
constexpr int32_t kAttempts = 5;
constexpr int32_t kSeed = 1980;
constexpr double kGoal = 1.2;

struct Attribute {
  int32_t categories;
  int32_t centerTypeID; // 1 mean, 2 mode
  std::vector<double> shares;
};

const Attribute kDemoAttributes[] = {
    {3, 1, {0.30, 0.38, 0.32}}, // mother's age: 21-25, 26-30, 31-35
    {3, 1, {0.44, 0.26, 0.30}}, // weeks worked: none, 1-26, 27-52
    {2, 2, {0.62, 0.38}},       // more kids: no, yes
};
constexpr int32_t kDimension = 3;

struct DemoVectors {
  DemoVectors() : condition(kDemoRows, false) {
    std::mt19937 random(20261217);
    std::vector<const MCLiteralView*> views;
    std::vector<std::vector<int32_t>> columns;
    for (const Attribute& attribute : kDemoAttributes) {
      std::discrete_distribution<int32_t> category(attribute.shares.begin(), attribute.shares.end());
      std::vector<int32_t> column(kDemoRows);
      for (int32_t& value : column)
        value = category(random);
      literals.push_back(std::make_unique<test::MCLiteralStandIn>("A", attribute.categories, column,
                                                                  attribute.centerTypeID, 1.0 / kDimension, false));
      views.push_back(literals.back().get());
      columns.push_back(std::move(column));
    }
    set = MCAttributeSet(views);
    vectors.resize(kDemoRows);
    flat.reserve(static_cast<size_t>(kDemoRows) * kDimension);
    for (int32_t row = 0; row < kDemoRows; ++row) {
      for (int32_t c = 0; c < kDimension; ++c) {
        const double value = columns[c][static_cast<size_t>(row)] / double(kDemoAttributes[c].categories - 1);
        vectors[static_cast<size_t>(row)].Add(value);
        flat.push_back(value);
      }
      condition.Set(row);
    }
  }

  std::vector<std::unique_ptr<test::MCLiteralStandIn>> literals;
  MCAttributeSet set;
  CSVectorNDArray vectors;
  std::vector<double> flat; // the same values, row after row
  CKartaVlastnostiBit condition;
};

// A plain Lloyd loop: `passes` passes from t rows drawn at random. A mean
// coordinate of a centre is its members' mean rounded to the nearest
// category, a mode coordinate their most frequent value, as the worker's.
double PlainLloyd(const std::vector<double>& flat, int32_t passes, uint32_t seed) {
  const int32_t n = static_cast<int32_t>(flat.size() / kDimension);
  constexpr double weight = 1.0 / kDimension;
  std::mt19937 random(seed);
  double centres[kClusters][kDimension];
  for (auto& centre : centres) {
    const size_t row = random() % static_cast<uint32_t>(n);
    for (int32_t c = 0; c < kDimension; ++c)
      centre[c] = flat[row * kDimension + c];
  }
  double quality = 0;
  for (int32_t pass = 0; pass < passes; ++pass) {
    double sums[kClusters][kDimension] = {};
    int32_t ones[kClusters] = {};
    int32_t sizes[kClusters] = {};
    quality = 0;
    for (int32_t row = 0; row < n; ++row) {
      const double* x = &flat[static_cast<size_t>(row) * kDimension];
      int32_t best = 0;
      double bestDistance = 0;
      for (int32_t k = 0; k < kClusters; ++k) {
        const double d0 = x[0] - centres[k][0];
        const double d1 = x[1] - centres[k][1];
        const double distance = weight * d0 * d0 + weight * d1 * d1 + (x[2] != centres[k][2] ? weight : 0);
        if (k == 0 || distance < bestDistance) {
          best = k;
          bestDistance = distance;
        }
      }
      quality += bestDistance;
      sums[best][0] += x[0];
      sums[best][1] += x[1];
      ones[best] += x[2] != 0;
      ++sizes[best];
    }
    for (int32_t k = 0; k < kClusters; ++k) {
      if (sizes[k] == 0)
        continue;
      for (int32_t c = 0; c < 2; ++c)
        centres[k][c] = std::round(sums[k][c] / sizes[k] * 2) / 2;
      centres[k][2] = 2 * ones[k] > sizes[k] ? 1 : 0;
    }
  }
  return quality;
}

// The thread's processor time: on a shared machine the wall time of either
// side depends on what else runs.
double ThreadSeconds() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

void BM_MCKMeans(benchmark::State& state) {
  const DemoVectors input;
  const MCData data{kDemoRows, input.vectors, input.set, 1};
  double worker = 0;
  double lloyd = 0;
  int32_t passes = 0;
  for (auto _ : state) {
    CRandMother random(kSeed);
    MCRunContext context{random, [] { return false; }, {}};
    bool soft = false;
    bool stop = false;
    const double started = ThreadSeconds();
    CMCKMeansPokusArray attempts(1);
    if (!attempts.RunAttempts(kClusters, data, nullptr, input.condition, kAttempts, soft, context, stop) || soft) {
      state.SkipWithError("the clustering failed");
      break;
    }
    worker += ThreadSeconds() - started;
    passes = 0;
    for (int32_t a = 0; a < attempts.GetSize(); ++a)
      passes += attempts.GetAt(a).GetPassCount();
    const double loopStarted = ThreadSeconds();
    for (int32_t a = 0; a < attempts.GetSize(); ++a)
      benchmark::DoNotOptimize(PlainLloyd(input.flat, attempts.GetAt(a).GetPassCount(), kSeed + a));
    lloyd += ThreadSeconds() - loopStarted;
    benchmark::DoNotOptimize(attempts.GetBest()->GetQuality());
  }
  const auto runs = static_cast<double>(state.iterations());
  state.counters["worker_ms"] = 1000 * worker / runs;
  state.counters["lloyd_ms"] = 1000 * lloyd / runs;
  state.counters["passes"] = passes;
  state.counters["ratio"] = worker / lloyd;
  state.counters["goal"] = kGoal;
}

BENCHMARK(BM_MCKMeans)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
} // namespace zelkor
