// Speed of the SD4ft worker's verification: per candidate the two four-fold
// tables counted by the hoisted counter (one fused pass over the
// succedent, the antecedent and both set bases) and judged by the
// quantifiers, beside the limit of that fused four-count pass alone on the
// same cards. Verifications per second are the items per second of each;
// the machine's core count is printed beside them.
#include <benchmark/benchmark.h>

#include <memory>
#include <random>
#include <thread>
#include <vector>

#include "AllocationCount.h"
#include "model/BitKernels.h"
#include "model/CKartaVlastnostiBit.h"
#include "model/CardPools.h"
#include "workers/sd4ft/CDFKvantifikator.h"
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

BENCHMARK(BM_SD4ftVerification)->Arg(100'000)->Arg(1'000'000);
BENCHMARK(BM_SD4ftFourCountLimit)->Arg(100'000)->Arg(1'000'000);

} // namespace
} // namespace zelkor
