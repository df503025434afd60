// Speed of the SD4ft worker. The verification: per candidate the two
// four-fold tables counted by the hoisted counter (one fused pass over the
// succedent, the antecedent and both set bases) and judged by the
// quantifiers, beside the limit of that fused four-count pass alone on the
// same cards. The generation: the worker's whole run through the task's
// cedent generators over a real object model, beside the same limit on
// the model's own category cards, for the same candidates. Verifications
// per second are the items per second of each; the machine's core count is
// printed beside them, and each is labelled with the counting path that
// ran ("avx512", "avx2", "popcnt", "portable").
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <random>
#include <thread>
#include <vector>

#include "AllocationCount.h"
#include "SD4ftBenchModel.h"
#include "model/cards/BitKernels.h"
#include "model/cards/CKartaVlastnostiBit.h"
#include "model/cards/CardPools.h"
#include "schema/tasks/CDBTask.h"
#include "tasks/CQZTaskDF.h"
#include "tools/GridPooler.h"
#include "workers/sd4ft/CDFKvantifikator.h"
#include "workers/sd4ft/CDFTaskDF.h"
#include "workers/sd4ft/DFTableCounter.h"

namespace zelkor {
namespace {

constexpr int kAntecedents = 4;
constexpr int kSuccedents = 16;

std::unique_ptr<CKartaVlastnosti> SD4ftRandomCard(CardPools& pools, int32_t rows, uint32_t seed, uint32_t density) {
  auto card = CKartaVlastnosti::Create(pools, CKartaVlastnosti::kKindBit, rows, false);
  std::mt19937 random(seed);
  for (int32_t row = 0; row < rows; ++row)
    if (random() % density == 0)
      (void)card->Set(row);
  return card;
}

// The cards of one set pair: condition, both sets, antecedents, succedents.
struct SD4ftCards {
  SD4ftCards(CardPools& pools, int32_t rows) : pools(pools) {
    uint32_t seed = 1;
    condition = SD4ftRandomCard(pools, rows, seed++, 1);
    firstSet = SD4ftRandomCard(pools, rows, seed++, 2);
    secondSet = SD4ftRandomCard(pools, rows, seed++, 2);
    for (int i = 0; i < kAntecedents; ++i)
      antecedents.push_back(SD4ftRandomCard(pools, rows, seed++, 3));
    for (int i = 0; i < kSuccedents; ++i)
      succedents.push_back(SD4ftRandomCard(pools, rows, seed++, 4));
  }
  ~SD4ftCards() {
    for (auto* cards : {&antecedents, &succedents})
      for (auto& card : *cards)
        CKartaVlastnosti::Release(pools, std::move(card));
    for (auto* card : {&condition, &firstSet, &secondSet})
      CKartaVlastnosti::Release(pools, std::move(*card));
  }
  static std::span<const uint32_t> Words(const CKartaVlastnosti& card) {
    return CKartaVlastnostiBit::Cast(card)->GetWords();
  }

  CardPools& pools;
  std::unique_ptr<CKartaVlastnosti> condition, firstSet, secondSet;
  std::vector<std::unique_ptr<CKartaVlastnosti>> antecedents, succedents;
};

void ReportCandidates(benchmark::State& state, uint64_t allocations) {
  state.SetItemsProcessed(state.iterations() * kAntecedents * kSuccedents);
  state.SetLabel(ActiveBitCountKernels().name);
  state.counters["cores"] = static_cast<double>(std::thread::hardware_concurrency());
  state.counters["allocs"] = static_cast<double>(allocations);
  if (allocations != 0)
    state.SkipWithError("the verification allocated");
}

// "a" at least 1 on each set and confidences at least 0.1 apart.
const DFQuantifierParams kSD4ftQuantifiers[] = {{20, 1, 5, 4, 1.0, 0}, {20, 2, 5, 4, 1.0, 0}, {4, 6, 5, 4, 0.1, 0}};

bool SD4ftAccepts(const CDFCetnost& pair) {
  for (const DFQuantifierParams& params : kSD4ftQuantifiers)
    if (!EvaluateDFByMode(params, pair, [&params](const CDFCetnost& table, int32_t source) {
          return DFQuantifierValue(params.typeID, source, table);
        }))
      return false;
  return true;
}

void BM_SD4ftVerification(benchmark::State& state) {
  CardPools pools;
  SD4ftCards cards(pools, static_cast<int32_t>(state.range(0)));
  DFTableCounter counter(pools);
  counter.BeginSets(*cards.condition, *cards.firstSet, *cards.secondSet, kDFConstructionSimple);
  CDFCetnost pair;
  int64_t accepted = 0;
  const uint64_t start = AllocationCount();
  for (auto _ : state) {
    for (const auto& antecedent : cards.antecedents) {
      counter.BeginAntecedent(*antecedent);
      for (const auto& succedent : cards.succedents) {
        counter.Fill(*succedent, pair);
        accepted += SD4ftAccepts(pair) ? 1 : 0;
      }
    }
  }
  benchmark::DoNotOptimize(accepted);
  ReportCandidates(state, AllocationCount() - start);
}

// The fused four-count pass alone, once per candidate.
void BM_SD4ftFourCountLimit(benchmark::State& state) {
  CardPools pools;
  SD4ftCards cards(pools, static_cast<int32_t>(state.range(0)));
  auto base1 = CKartaVlastnosti::Create(pools, cards.condition.get());
  base1->And(*cards.firstSet);
  auto base2 = CKartaVlastnosti::Create(pools, cards.condition.get());
  base2->And(*cards.secondSet);
  const auto x1 = SD4ftCards::Words(*base1);
  const auto x2 = SD4ftCards::Words(*base2);
  const BitCountKernels& kernels = ActiveBitCountKernels();
  uint64_t counts[4];
  const uint64_t start = AllocationCount();
  for (auto _ : state) {
    for (const auto& antecedent : cards.antecedents) {
      const auto a = SD4ftCards::Words(*antecedent);
      for (const auto& succedent : cards.succedents) {
        kernels.countFourFold(SD4ftCards::Words(*succedent).data(), a.data(), x1.data(), x2.data(), a.size(), counts);
        benchmark::DoNotOptimize(counts);
      }
    }
  }
  ReportCandidates(state, AllocationCount() - start);
  CKartaVlastnosti::Release(pools, std::move(base1));
  CKartaVlastnosti::Release(pools, std::move(base2));
}

void SetCores(benchmark::State& state) {
  state.counters["cores"] = static_cast<double>(std::thread::hardware_concurrency());
  state.SetLabel(ActiveBitCountKernels().name);
}

SD4ftBenchModel* SD4ftModelFor(benchmark::State& state) {
  SD4ftBenchModel* model = SD4ftBenchModel::Shared();
  if (model == nullptr || !model->UseRows(static_cast<int32_t>(state.range(0)))) {
    state.SkipWithError("no object model");
    return nullptr;
  }
  return model;
}

// The worker's generation run: Generovani again and again after one
// InitGenerovani; every candidate it verifies is one item.
void BM_SD4ftGeneration(benchmark::State& state) {
  SD4ftBenchModel* model = SD4ftModelFor(state);
  if (model == nullptr)
    return;
  CDFTaskDF procedure(&model->Task());
  // The matrix has no data source, so the job loop's check of it is left
  // out; the run itself reads only the cards.
  if (!procedure.LoadSettings() || !procedure.InitGenerovani(CQZTask::kWorkerPlatformType)) {
    std::fprintf(stderr, "sd4ft_bench: %s\n", model->Task().GetTaskRecord()->GetGenerationMsg().c_str());
    state.SkipWithError("the task does not start");
    return;
  }
  const uint64_t start = AllocationCount();
  for (auto _ : state)
    if (!procedure.Generovani()) {
      state.SkipWithError("the run failed");
      break;
    }
  const uint64_t allocations = AllocationCount() - start;
  const int64_t verified = model->Task().GetTaskRecord()->GetGenerationNrOfTests();
  const int64_t hypotheses = model->Task().GetHypotheses().GetSize();
  procedure.DoneGenerovani();
  state.SetItemsProcessed(verified);
  state.counters["per_run"] =
      static_cast<double>(verified) / static_cast<double>(std::max<int64_t>(1, state.iterations()));
  state.counters["stored"] = static_cast<double>(hypotheses);
  // What a run allocates per candidate: the bags, generators and positions
  // it enters anew for every antecedent and set pair, and the hypotheses it
  // stores. Stepping a generator from one candidate to the next allocates
  // nothing (the generators' tests hold that).
  state.counters["allocs/candidate"] =
      static_cast<double>(allocations) / static_cast<double>(std::max<int64_t>(1, verified));
  SetCores(state);
}

// The fused four-count pass once per candidate of that run, on the
// model's cards: each first set against each second set (or every row),
// each antecedent (or every row) and each succedent.
void BM_SD4ftGenerationLimit(benchmark::State& state) {
  SD4ftBenchModel* model = SD4ftModelFor(state);
  if (model == nullptr)
    return;
  const auto firsts = model->Cards(SD4ftBenchModel::kFirstSet, false);
  const auto seconds = model->Cards(SD4ftBenchModel::kSecondSet, true);
  const auto antecedents = model->Cards(SD4ftBenchModel::kAntecedent, true);
  const auto succedents = model->Cards(SD4ftBenchModel::kSuccedent, false);
  const BitCountKernels& kernels = ActiveBitCountKernels();
  const size_t words = SD4ftCards::Words(*firsts[0]).size();
  uint64_t counts[4];
  for (auto _ : state)
    for (const CKartaVlastnosti* first : firsts)
      for (const CKartaVlastnosti* second : seconds)
        for (const CKartaVlastnosti* antecedent : antecedents)
          for (const CKartaVlastnosti* succedent : succedents) {
            kernels.countFourFold(SD4ftCards::Words(*succedent).data(), SD4ftCards::Words(*antecedent).data(),
                                  SD4ftCards::Words(*first).data(), SD4ftCards::Words(*second).data(), words, counts);
            benchmark::DoNotOptimize(counts);
          }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(firsts.size() * seconds.size() *
                                                                    antecedents.size() * succedents.size()));
  SetCores(state);
}

// One pooler run of the pooled task divided by its antecedent's lengths
// into one sub-task per part: one job running them all, or a job per part.
// Its verifications (summed over the jobs) per second of wall time; 0 when
// the run failed. (The undivided task would enumerate every combination of
// the antecedent's optional partial cedents before its length keeps one.)
double SD4ftPooledRate(SD4ftBenchModel& model, int32_t jobs, uint64_t& least, uint64_t& most) {
  GridPoolerRequest request;
  request.workerProgram = ZELKOR_SD4FT_GRID_RUN;
  request.folder = model.Folder().string();
  request.jobCount = jobs;
  request.taskSubMode = 0;
  // The antecedent's bag, then each of its partial cedents.
  request.taskSubArraySize = 1 + SD4ftBenchModel::PooledParts();
  std::vector<GridPoolerJob> ran;
  const auto start = std::chrono::steady_clock::now();
  if (!RunGridPooler(request, *model.Context().Metabase(), model.PooledTask(), ran))
    return 0;
  const std::chrono::duration<double> seconds = std::chrono::steady_clock::now() - start;
  uint64_t verified = 0;
  least = UINT64_MAX;
  most = 0;
  for (const GridPoolerJob& job : ran) {
    verified += job.result.m_verifications;
    least = std::min(least, job.result.m_verifications);
    most = std::max(most, job.result.m_verifications);
  }
  return static_cast<double>(verified) / seconds.count();
}

// As many grid jobs as the machine has cores, started by the pooler,
// against one job over the same sub-tasks: verifications per second of each
// and their ratio (goal 0.75 x cores). Left out of the smoke run.
void BM_SD4ftPooledJobs(benchmark::State& state) {
  SetCores(state);
  if (std::getenv("ZELKOR_BENCH_SMOKE") != nullptr) {
    for (auto _ : state)
      benchmark::DoNotOptimize(state.iterations());
    return;
  }
  SD4ftBenchModel* model = SD4ftModelFor(state);
  if (model == nullptr)
    return;
  const int32_t parts = SD4ftBenchModel::PooledParts();
  double one = 0;
  double many = 0;
  uint64_t least = 0;
  uint64_t most = 0;
  for (auto _ : state) {
    uint64_t unused = 0;
    one = SD4ftPooledRate(*model, 1, unused, unused);
    many = SD4ftPooledRate(*model, parts, least, most);
  }
  if (one <= 0 || many <= 0) {
    state.SkipWithError("a pooler run failed");
    return;
  }
  state.counters["jobs"] = parts;
  state.counters["one_job/s"] = one;
  state.counters["jobs/s"] = many;
  state.counters["ratio"] = many / one;
  state.counters["goal"] = 0.75 * static_cast<double>(std::thread::hardware_concurrency());
  state.counters["job_least"] = static_cast<double>(least);
  state.counters["job_most"] = static_cast<double>(most);
}

BENCHMARK(BM_SD4ftVerification)->Arg(100'000)->Arg(1'000'000);
BENCHMARK(BM_SD4ftFourCountLimit)->Arg(100'000)->Arg(1'000'000);
BENCHMARK(BM_SD4ftGeneration)->Arg(100'000)->Arg(1'000'000);
BENCHMARK(BM_SD4ftGenerationLimit)->Arg(100'000)->Arg(1'000'000);
BENCHMARK(BM_SD4ftPooledJobs)->Arg(1'000'000)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);

} // namespace
} // namespace zelkor
