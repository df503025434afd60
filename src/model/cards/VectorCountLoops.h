// The loops of the vector counting kernels, shared by the files built for
// each vector extension. A lane policy V gives the vector type, its width in
// 32-bit words, plain and masked loads, AND, and the running count:
//   Reg Load(const uint32_t*), Mask MaskOf(size_t words), Reg LoadMasked(const uint32_t*, Mask),
//   void Store(uint32_t*, Reg), void StoreMasked(uint32_t*, Reg, Mask),
//   Reg And(Reg, Reg), Reg Zero(), Reg AddCount(Reg sums, Reg x), uint64_t Total(Reg sums).
// Included only by files compiled for one extension each, so everything here
// has internal linkage: no instantiation built for one extension can stand
// in for code of the portable build.
#pragma once

#include <cstddef>
#include <cstdint>

namespace zelkor {
namespace {

// Loads and stores of one full step at word i.
template <typename V>
struct FullStep {
  std::size_t i;
  typename V::Reg Load(const uint32_t* words) const { return V::Load(words + i); }
  void Store(uint32_t* words, typename V::Reg x) const { V::Store(words + i, x); }
};

// Loads and stores of the last, partial step: masked-off words are neither
// read nor written.
template <typename V>
struct TailStep {
  std::size_t i;
  typename V::Mask mask;
  typename V::Reg Load(const uint32_t* words) const { return V::LoadMasked(words + i, mask); }
  void Store(uint32_t* words, typename V::Reg x) const { V::StoreMasked(words + i, x, mask); }
};

// Sums the set bits of K vectors per step of V::kWords words over `count`
// words; combine(step, lanes) reads its operands through step.Load(words)
// (and writes through step.Store) and fills the K vectors to count. The
// words after the last full step go through the masked step, so nothing
// past the arrays is touched.
template <typename V, std::size_t K, typename Combine>
[[gnu::always_inline]] inline void SumVectorCounts(std::size_t count, Combine combine, uint64_t (&out)[K]) {
  typename V::Reg sums[K];
  typename V::Reg lanes[K];
  for (std::size_t k = 0; k < K; ++k)
    sums[k] = V::Zero();
  std::size_t i = 0;
  for (; i + V::kWords <= count; i += V::kWords) {
    combine(FullStep<V>{i}, lanes);
    for (std::size_t k = 0; k < K; ++k)
      sums[k] = V::AddCount(sums[k], lanes[k]);
  }
  if (i < count) {
    combine(TailStep<V>{i, V::MaskOf(count - i)}, lanes);
    for (std::size_t k = 0; k < K; ++k)
      sums[k] = V::AddCount(sums[k], lanes[k]);
  }
  for (std::size_t k = 0; k < K; ++k)
    out[k] = V::Total(sums[k]);
}

template <typename V>
uint64_t VectorCountWords(const uint32_t* w, std::size_t count) {
  uint64_t out[1];
  SumVectorCounts<V>(
      count, [w](const auto& step, typename V::Reg(&lanes)[1]) { lanes[0] = step.Load(w); }, out);
  return out[0];
}

template <typename V>
uint64_t VectorCountAnd(const uint32_t* a, const uint32_t* b, std::size_t count) {
  uint64_t out[1];
  SumVectorCounts<V>(
      count, [a, b](const auto& step, typename V::Reg(&lanes)[1]) { lanes[0] = V::And(step.Load(a), step.Load(b)); },
      out);
  return out[0];
}

template <typename V>
uint64_t VectorCountAnd3(const uint32_t* a, const uint32_t* b, const uint32_t* c, std::size_t count) {
  uint64_t out[1];
  SumVectorCounts<V>(
      count,
      [a, b, c](const auto& step, typename V::Reg(&lanes)[1]) {
        lanes[0] = V::And(V::And(step.Load(a), step.Load(b)), step.Load(c));
      },
      out);
  return out[0];
}

template <typename V>
uint64_t VectorAndCount(uint32_t* out, const uint32_t* a, const uint32_t* b, std::size_t count) {
  uint64_t total[1];
  SumVectorCounts<V>(
      count,
      [out, a, b](const auto& step, typename V::Reg(&lanes)[1]) {
        lanes[0] = V::And(step.Load(a), step.Load(b));
        step.Store(out, lanes[0]);
      },
      total);
  return total[0];
}

// {|s&x1|, |s&x2|, |a&s&x1|, |a&s&x2|} in one pass.
template <typename V>
void VectorCountFourFold(const uint32_t* s, const uint32_t* a, const uint32_t* x1, const uint32_t* x2,
                         std::size_t count, uint64_t out[4]) {
  uint64_t sums[4];
  SumVectorCounts<V>(
      count,
      [s, a, x1, x2](const auto& step, typename V::Reg(&lanes)[4]) {
        const auto succedent = step.Load(s);
        const auto antecedent = step.Load(a);
        lanes[0] = V::And(succedent, step.Load(x1));
        lanes[1] = V::And(succedent, step.Load(x2));
        lanes[2] = V::And(lanes[0], antecedent);
        lanes[3] = V::And(lanes[1], antecedent);
      },
      sums);
  for (std::size_t k = 0; k < 4; ++k)
    out[k] = sums[k];
}

} // namespace
} // namespace zelkor
