// Speed of the dense card operations that every frequency table runs, beside
// reference loops that only read the same bytes and sum their popcounts (the
// memory limit): two cards for the count of an AND, four for the four-fold
// count of SD4ft, the latter on the widest vectors the processor has. Each
// counting benchmark is labelled with the path that ran ("avx512", "avx2",
// "popcnt", "portable"). Every benchmark also counts the allocations made
// inside its timed loop and fails when there is any.
#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <random>
#include <vector>

#include "AllocationCount.h"
#include "model/cards/BitKernels.h"
#include "model/cards/CKartaVlastnostiBit.h"
#include "model/cards/CardCounting.h"

#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#endif

namespace zelkor {
namespace {

constexpr int64_t kRowCounts[] = {10'000, 100'000, 1'000'000, 10'000'000};

std::unique_ptr<CKartaVlastnostiBit> RandomDense(int32_t length, uint32_t seed) {
  auto card = std::make_unique<CKartaVlastnostiBit>(length, false);
  std::mt19937 random(seed);
  for (int32_t row = 0; row < length; ++row)
    if (random() & 1u)
      card->Set(row);
  return card;
}

// Counts allocations across the timed loop and reports the bytes the
// operation reads and writes per iteration.
class AllocationWatch {
public:
  explicit AllocationWatch(benchmark::State& state) : m_state(state), m_start(AllocationCount()) {}
  ~AllocationWatch() {
    uint64_t made = AllocationCount() - m_start;
    m_state.counters["allocs"] = static_cast<double>(made);
    if (made != 0)
      m_state.SkipWithError("the operation allocated");
  }

private:
  benchmark::State& m_state;
  uint64_t m_start;
};

void SetBytes(benchmark::State& state, const CKartaVlastnostiBit& card, int arrays) {
  state.SetBytesProcessed(state.iterations() * arrays *
                          static_cast<int64_t>(card.GetWords().size() * sizeof(uint32_t)));
}

#if defined(__x86_64__) && defined(__GNUC__)
[[gnu::target("popcnt")]] uint64_t ReadAndPopcountHw(const uint32_t* a, const uint32_t* b, std::size_t count) {
  uint64_t s0 = 0, s1 = 0, s2 = 0, s3 = 0;
  std::size_t i = 0;
  for (; i + 4 <= count; i += 4) {
    uint64_t a0, a1, b0, b1;
    std::memcpy(&a0, a + i, 8);
    std::memcpy(&a1, a + i + 2, 8);
    std::memcpy(&b0, b + i, 8);
    std::memcpy(&b1, b + i + 2, 8);
    s0 += static_cast<uint64_t>(__builtin_popcountll(a0));
    s1 += static_cast<uint64_t>(__builtin_popcountll(a1));
    s2 += static_cast<uint64_t>(__builtin_popcountll(b0));
    s3 += static_cast<uint64_t>(__builtin_popcountll(b1));
  }
  for (; i < count; ++i)
    s0 += static_cast<uint64_t>(__builtin_popcount(a[i]) + __builtin_popcount(b[i]));
  return s0 + s1 + s2 + s3;
}
#endif

uint64_t ReadAndPopcountPortable(const uint32_t* a, const uint32_t* b, std::size_t count) {
  uint64_t sum = 0;
  for (std::size_t i = 0; i < count; ++i)
    sum += static_cast<uint64_t>(__builtin_popcount(a[i]) + __builtin_popcount(b[i]));
  return sum;
}

uint64_t ReadAndPopcount(const uint32_t* a, const uint32_t* b, std::size_t count) {
#if defined(__x86_64__) && defined(__GNUC__)
  static const bool hardware = __builtin_cpu_supports("popcnt");
  if (hardware)
    return ReadAndPopcountHw(a, b, count);
#endif
  return ReadAndPopcountPortable(a, b, count);
}

// Four arrays read and their set bits summed, nothing combined: what a
// fused four-count costs at best.
using ReadFourPass = uint64_t (*)(const uint32_t* const (&arrays)[4], std::size_t count);

#if defined(__x86_64__) && defined(__GNUC__)
// By hand on AVX-512 vectors and their population count, one pass.
[[gnu::target("avx512f,avx512vpopcntdq")]] uint64_t ReadFourAvx512(const uint32_t* const (&arrays)[4],
                                                                   std::size_t count) {
  __m512i sums[4] = {_mm512_setzero_si512(), _mm512_setzero_si512(), _mm512_setzero_si512(), _mm512_setzero_si512()};
  std::size_t i = 0;
  for (; i + 16 <= count; i += 16)
    for (int k = 0; k < 4; ++k)
      sums[k] = _mm512_add_epi64(sums[k], _mm512_popcnt_epi64(_mm512_loadu_si512(arrays[k] + i)));
  const auto tail = static_cast<__mmask16>((1u << (count - i)) - 1u);
  alignas(64) uint64_t lanes[8];
  uint64_t total = 0;
  for (int k = 0; k < 4; ++k) {
    sums[k] = _mm512_add_epi64(sums[k], _mm512_popcnt_epi64(_mm512_maskz_loadu_epi32(tail, arrays[k] + i)));
    _mm512_store_si512(lanes, sums[k]);
    for (uint64_t lane : lanes)
      total += lane;
  }
  return total;
}
#endif

// Elsewhere each array counted by the widest kernel the processor runs.
uint64_t ReadFourWithKernels(const uint32_t* const (&arrays)[4], std::size_t count) {
  uint64_t total = 0;
  for (const uint32_t* words : arrays)
    total += ActiveBitCountKernels().countWords(words, count);
  return total;
}

struct ReadFourReference {
  const char* path;
  ReadFourPass pass;
};

ReadFourReference WidestReadFour() {
#if defined(__x86_64__) && defined(__GNUC__)
  if (__builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512vpopcntdq"))
    return {"avx512", ReadFourAvx512};
#endif
  return {ActiveBitCountKernels().name, ReadFourWithKernels};
}

// Random dense cards of the benchmark's length, seeded 1, 2, ...
std::vector<std::unique_ptr<CKartaVlastnostiBit>> RandomOperands(benchmark::State& state, int count) {
  auto length = static_cast<int32_t>(state.range(0));
  std::vector<std::unique_ptr<CKartaVlastnostiBit>> cards;
  for (int seed = 1; seed <= count; ++seed)
    cards.push_back(RandomDense(length, static_cast<uint32_t>(seed)));
  return cards;
}

// Runs the operation in the timed loop under an allocation watch and reports
// `arrays` times the words of `sized` as the bytes of one iteration.
template <typename Operation>
void TimeOperation(benchmark::State& state, const CKartaVlastnostiBit& sized, int arrays, Operation operation) {
  {
    AllocationWatch watch(state);
    for (auto _ : state)
      operation();
  }
  SetBytes(state, sized, arrays);
}

void BM_ReferenceReadPopcount(benchmark::State& state) {
  auto cards = RandomOperands(state, 2);
  const auto& a = *cards[0];
  const auto& b = *cards[1];
  TimeOperation(state, a, 2, [&] {
    benchmark::DoNotOptimize(ReadAndPopcount(a.GetWords().data(), b.GetWords().data(), a.GetWords().size()));
  });
}

void BM_CountAnd(benchmark::State& state) {
  auto cards = RandomOperands(state, 2);
  const auto& a = *cards[0];
  const auto& b = *cards[1];
  TimeOperation(state, a, 2, [&] { benchmark::DoNotOptimize(CountAnd(a, b)); });
  state.SetLabel(ActiveBitCountKernels().name);
}

// The limit of the four-fold count: its four cards read and counted.
void BM_ReferenceReadFour(benchmark::State& state) {
  auto cards = RandomOperands(state, 4);
  const uint32_t* const arrays[4] = {cards[0]->GetWords().data(), cards[1]->GetWords().data(),
                                     cards[2]->GetWords().data(), cards[3]->GetWords().data()};
  const ReadFourReference reference = WidestReadFour();
  const std::size_t words = cards[0]->GetWords().size();
  TimeOperation(state, *cards[0], 4, [&] { benchmark::DoNotOptimize(reference.pass(arrays, words)); });
  state.SetLabel(reference.path);
}

// SD4ft's fused four-count (succedent, antecedent, two bases) on the path
// the workers run.
void BM_CountFourFold(benchmark::State& state) {
  auto cards = RandomOperands(state, 4);
  const BitCountKernels& kernels = ActiveBitCountKernels();
  const std::size_t words = cards[0]->GetWords().size();
  uint64_t counts[4];
  TimeOperation(state, *cards[0], 4, [&] {
    kernels.countFourFold(cards[0]->GetWords().data(), cards[1]->GetWords().data(), cards[2]->GetWords().data(),
                          cards[3]->GetWords().data(), words, counts);
    benchmark::DoNotOptimize(counts);
  });
  state.SetLabel(kernels.name);
}

void BM_CountAnd3(benchmark::State& state) {
  auto cards = RandomOperands(state, 3);
  const auto& a = *cards[0];
  const auto& b = *cards[1];
  const auto& c = *cards[2];
  TimeOperation(state, a, 3, [&] { benchmark::DoNotOptimize(CountAnd(a, b, c)); });
  state.SetLabel(ActiveBitCountKernels().name);
}

void BM_AndInto(benchmark::State& state) {
  auto cards = RandomOperands(state, 2);
  const auto& a = *cards[0];
  const auto& b = *cards[1];
  CKartaVlastnostiBit target(a.GetLength(), false);
  TimeOperation(state, a, 3, [&] {
    target.AssignAnd(a, b);
    benchmark::ClobberMemory();
  });
  state.SetLabel(ActiveBitCountKernels().name);
}

void BM_Or(benchmark::State& state) {
  auto cards = RandomOperands(state, 2);
  auto& target = *cards[0];
  const auto& b = *cards[1];
  TimeOperation(state, target, 3, [&] {
    target.Or(b);
    benchmark::ClobberMemory();
  });
}

void BM_Not(benchmark::State& state) {
  auto cards = RandomOperands(state, 1);
  auto& target = *cards[0];
  TimeOperation(state, target, 2, [&] {
    target.Not();
    benchmark::ClobberMemory();
  });
}

void BM_Copy(benchmark::State& state) {
  auto cards = RandomOperands(state, 1);
  const auto& source = *cards[0];
  CKartaVlastnostiBit target(source.GetLength(), false);
  TimeOperation(state, source, 2, [&] {
    target.Assign(source);
    benchmark::ClobberMemory();
  });
}

// A rare category (20 listed rows, the usual frequency maximum) copied into a
// dense card of the same length, as a recycled copy does.
void BM_SparseToDense(benchmark::State& state) {
  auto length = static_cast<int32_t>(state.range(0));
  CKartaVlastnostiBit source(length, true, 20);
  for (int32_t k = 0; k < 20; ++k)
    source.Set(static_cast<int32_t>(static_cast<int64_t>(length) * k / 20));
  CKartaVlastnostiBit target(length, false);
  TimeOperation(state, target, 1, [&] {
    target.Assign(source);
    benchmark::ClobberMemory();
  });
}

void RowCounts(benchmark::internal::Benchmark* benchmark) {
  for (int64_t rows : kRowCounts)
    benchmark->Arg(rows);
}

BENCHMARK(BM_ReferenceReadPopcount)->Apply(RowCounts);
BENCHMARK(BM_CountAnd)->Apply(RowCounts);
BENCHMARK(BM_CountAnd3)->Apply(RowCounts);
BENCHMARK(BM_ReferenceReadFour)->Apply(RowCounts);
BENCHMARK(BM_CountFourFold)->Apply(RowCounts);
BENCHMARK(BM_AndInto)->Apply(RowCounts);
BENCHMARK(BM_Or)->Apply(RowCounts);
BENCHMARK(BM_Not)->Apply(RowCounts);
BENCHMARK(BM_Copy)->Apply(RowCounts);
BENCHMARK(BM_SparseToDense)->Apply(RowCounts);

} // namespace
} // namespace zelkor
