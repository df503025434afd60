// Speed of the clustering worker's K-means beside a plain Lloyd loop over
// the same vectors, on two shapes of data. The demo's: the demo task's
// shape and size, 254,654 rows of two mean attributes of three categories
// (mother's age, weeks worked) and one mode attribute of two (more kids),
// 18 distinct vectors. Mostly distinct rows: 100,000 rows of four mean
// attributes of 100 categories each, drawn evenly (99.6 % of the rows hold
// a vector of their own). Equal weights, squared Euclidean distance, three
// clusters, five attempts. The plain loop starts from rows drawn the same
// way in values held in one block and makes exactly as many passes (each
// row to its nearest centre, then the centres again) as the worker's
// attempts made, so both do the same work; `ratio` is the worker's time
// over the loop's, beside its `goal`. The data vectors the worker builds
// from the category cards before (once per attribute set of a run) are
// timed apart (`vectors_ms`); `with_vectors` is the ratio with them. The
// smoke run (ZELKOR_BENCH_SMOKE set) clusters a tenth of the rows of each
// shape.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "core/values/CRandMother.h"
#include "support/MCLiteralStandIn.h"
#include "workers/mc/CMCKMeansPokusArray.h"
#include "workers/mc/MCVectorOps.h"

namespace zelkor {
namespace {

constexpr int32_t kClusters = 3;
constexpr int32_t kAttempts = 5;
constexpr int32_t kSeed = 1980;
constexpr double kGoal = 1.2;
constexpr int32_t kMean = 1;
constexpr int32_t kMode = 2;

struct Attribute {
  int32_t categories;
  int32_t centerTypeID;
  std::vector<double> shares; // empty: every category alike
};

struct Shape {
  const char* name;
  int32_t rows;
  std::vector<Attribute> attributes;
};

const Shape kDemoShape{"demo",
                       254654,
                       {
                           {3, kMean, {0.30, 0.38, 0.32}}, // mother's age: 21-25, 26-30, 31-35
                           {3, kMean, {0.44, 0.26, 0.30}}, // weeks worked: none, 1-26, 27-52
                           {2, kMode, {0.62, 0.38}},       // more kids: no, yes
                       }};
const Shape kDistinctShape{
    "mostly_distinct", 100000, {{100, kMean, {}}, {100, kMean, {}}, {100, kMean, {}}, {100, kMean, {}}}};

bool IsSmoke() { return std::getenv("ZELKOR_BENCH_SMOKE") != nullptr; }

// The shape's rows drawn with a fixed seed: the attributes' cards, the same
// values row after row in one block, and a condition of every row.
struct ShapeRows {
  explicit ShapeRows(const Shape& shape)
      : rows(IsSmoke() ? shape.rows / 10 : shape.rows), dimension(static_cast<int32_t>(shape.attributes.size())),
        condition(rows, false) {
    std::mt19937 random(20261217);
    std::vector<const MCLiteralView*> views;
    std::vector<std::vector<int32_t>> columns;
    for (const Attribute& attribute : shape.attributes) {
      std::vector<double> shares = attribute.shares;
      if (shares.empty())
        shares.assign(static_cast<size_t>(attribute.categories), 1.0);
      std::discrete_distribution<int32_t> category(shares.begin(), shares.end());
      std::vector<int32_t> column(static_cast<size_t>(rows));
      for (int32_t& value : column)
        value = category(random);
      literals.push_back(std::make_unique<test::MCLiteralStandIn>("A", attribute.categories, column,
                                                                  attribute.centerTypeID, 1.0 / dimension, false));
      views.push_back(literals.back().get());
      columns.push_back(std::move(column));
      categoryCounts.push_back(attribute.categories);
      centerTypes.push_back(attribute.centerTypeID);
    }
    set = MCAttributeSet(views);
    flat.reserve(static_cast<size_t>(rows) * static_cast<size_t>(dimension));
    for (int32_t row = 0; row < rows; ++row) {
      for (int32_t c = 0; c < dimension; ++c)
        flat.push_back(columns[static_cast<size_t>(c)][static_cast<size_t>(row)] /
                       double(categoryCounts[static_cast<size_t>(c)] - 1));
      condition.Set(row);
    }
  }

  int32_t rows;
  int32_t dimension;
  std::vector<std::unique_ptr<test::MCLiteralStandIn>> literals;
  std::vector<int32_t> categoryCounts;
  std::vector<int32_t> centerTypes;
  MCAttributeSet set;
  std::vector<double> flat; // the rows' values, row after row
  CKartaVlastnostiBit condition;
};

// A plain Lloyd loop: `passes` passes from t rows drawn at random. A mean
// coordinate of a centre is its members' mean rounded to the nearest
// category, a mode coordinate of two categories their more frequent value,
// as the worker's.
[[gnu::noinline]] double PlainLloyd(const ShapeRows& input, int32_t passes, uint32_t seed) {
  const int32_t n = input.rows;
  const int32_t d = input.dimension;
  const double weight = 1.0 / d;
  const auto size = static_cast<size_t>(d);
  std::mt19937 random(seed);
  std::vector<double> centres(kClusters * size);
  for (int32_t k = 0; k < kClusters; ++k) {
    const size_t row = random() % static_cast<uint32_t>(n);
    for (size_t c = 0; c < size; ++c)
      centres[k * size + c] = input.flat[row * size + c];
  }
  std::vector<double> sums(kClusters * size);
  double quality = 0;
  for (int32_t pass = 0; pass < passes; ++pass) {
    std::fill(sums.begin(), sums.end(), 0.0);
    int32_t sizes[kClusters] = {};
    quality = 0;
    for (int32_t row = 0; row < n; ++row) {
      const double* x = &input.flat[static_cast<size_t>(row) * size];
      int32_t best = 0;
      double bestDistance = 0;
      for (int32_t k = 0; k < kClusters; ++k) {
        const double* centre = &centres[static_cast<size_t>(k) * size];
        double distance = 0;
        for (size_t c = 0; c < size; ++c) {
          const double difference = x[c] - centre[c];
          distance +=
              input.centerTypes[c] == kMean ? weight * difference * difference : (x[c] != centre[c] ? weight : 0);
        }
        if (k == 0 || distance < bestDistance) {
          best = k;
          bestDistance = distance;
        }
      }
      quality += bestDistance;
      double* into = &sums[static_cast<size_t>(best) * size];
      for (size_t c = 0; c < size; ++c)
        into[c] += x[c];
      ++sizes[best];
    }
    for (int32_t k = 0; k < kClusters; ++k) {
      if (sizes[k] == 0)
        continue;
      for (size_t c = 0; c < size; ++c) {
        const double steps = input.categoryCounts[c] - 1;
        const double mean = sums[static_cast<size_t>(k) * size + c] / sizes[k];
        centres[static_cast<size_t>(k) * size + c] =
            input.centerTypes[c] == kMean ? std::round(mean * steps) / steps : (2 * mean > 1 ? 1 : 0);
      }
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

void BM_MCKMeans(benchmark::State& state, const Shape& shape) {
  const ShapeRows input(shape);
  double building = 0;
  double worker = 0;
  double lloyd = 0;
  int32_t passes = 0;
  for (auto _ : state) {
    CRandMother random(kSeed);
    MCRunContext context{random, [] { return false; }, {}};
    bool soft = false;
    bool stop = false;
    const double started = ThreadSeconds();
    CSVectorNDArray vectors;
    if (!BuildDataVectors(vectors, input.set, input.condition, input.rows, context, stop)) {
      state.SkipWithError("the data vectors were not built");
      break;
    }
    const double built = ThreadSeconds();
    building += built - started;
    const MCData data{input.rows, vectors, input.set, 1};
    CMCKMeansPokusArray attempts(1);
    if (!attempts.RunAttempts(kClusters, data, nullptr, input.condition, kAttempts, soft, context, stop) || soft) {
      state.SkipWithError("the clustering failed");
      break;
    }
    worker += ThreadSeconds() - built;
    passes = 0;
    for (int32_t a = 0; a < attempts.GetSize(); ++a)
      passes += attempts.GetAt(a).GetPassCount();
    const double loopStarted = ThreadSeconds();
    for (int32_t a = 0; a < attempts.GetSize(); ++a)
      benchmark::DoNotOptimize(PlainLloyd(input, attempts.GetAt(a).GetPassCount(), kSeed + a));
    lloyd += ThreadSeconds() - loopStarted;
    benchmark::DoNotOptimize(attempts.GetBest()->GetQuality());
  }
  const auto runs = static_cast<double>(state.iterations());
  state.counters["rows"] = input.rows;
  state.counters["vectors_ms"] = 1000 * building / runs;
  state.counters["worker_ms"] = 1000 * worker / runs;
  state.counters["lloyd_ms"] = 1000 * lloyd / runs;
  state.counters["passes"] = passes;
  state.counters["ratio"] = worker / lloyd;
  state.counters["with_vectors"] = (building + worker) / lloyd;
  state.counters["goal"] = kGoal;
  state.SetLabel(std::string(shape.name) + (IsSmoke() ? " (smoke: a tenth of the rows)" : ""));
}

BENCHMARK_CAPTURE(BM_MCKMeans, demo, kDemoShape)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_CAPTURE(BM_MCKMeans, mostly_distinct, kDistinctShape)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
} // namespace zelkor
