/*
 * Counts the set bits of 32-bit word arrays, alone or under the AND of two or three arrays, and
 * offers the routines as tables of function pointers, one table per processor capability. The
 * loops are templates over the bit count, so the portable and popcnt wrappers share them and
 * differ only in how one lane is counted. AvailableBitCountKernels asks the processor on its first
 * call and keeps the list it builds; ActiveBitCountKernels binds to the front of that list.
 */
#include "model/cards/BitKernels.h"

#include <array>
#include <cstring>

namespace zelkor {

#if defined(__x86_64__) && defined(__GNUC__)
// Defined in BitKernelsAvx2.cpp and BitKernelsAvx512.cpp, each built for its
// extension: to be used only where the processor has it.
extern const BitCountKernels kAvx2BitCountKernels;
extern const BitCountKernels kAvx512BitCountKernels;
#endif

namespace {

// Copies through memcpy because the arrays are only sure to be aligned for 32-bit words; reading
// them through a uint64_t pointer would break the alignment and aliasing rules.
inline uint64_t Load64(const uint32_t* words) {
  uint64_t lane;
  std::memcpy(&lane, words, sizeof(lane));
  return lane;
}

// Hands the lane back so that the caller can store and count it in one expression.
inline uint64_t Store64(uint32_t* words, uint64_t lane) {
  std::memcpy(words, &lane, sizeof(lane));
  return lane;
}

struct PortablePop {
  // Adds neighbouring bits in place, first in pairs, then in nibbles, then in bytes; the
  // multiplication gathers all byte sums in the top byte, which holds the largest total, 64, with
  // ease. For x = 0xFF the steps give 0xAA, 0x44 and 0x08, and the result is 8.
  static inline uint64_t Of(uint64_t x) {
    x = x - ((x >> 1) & 0x5555555555555555ULL);
    x = (x & 0x3333333333333333ULL) + ((x >> 2) & 0x3333333333333333ULL);
    x = (x + (x >> 4)) & 0x0F0F0F0F0F0F0F0FULL;
    return (x * 0x0101010101010101ULL) >> 56;
  }
};

// Expands to the popcnt instruction once inlined into a function built for a
// processor that has it, and to a library call elsewhere.
struct BuiltinPop {
  [[gnu::always_inline]] static inline uint64_t Of(uint64_t x) {
    return static_cast<uint64_t>(__builtin_popcountll(x));
  }
};

// Sums Pop over a lane function of 64-bit lanes: four lanes (eight words) per
// step into four sums, then the rest word by word. `lane(i)` combines the
// 64-bit lanes at word i, `word(i)` the single words.
template <typename Pop, typename Lane, typename Word>
[[gnu::always_inline]] inline uint64_t SumCounts(std::size_t count, Lane lane, Word word) {
  uint64_t s0 = 0, s1 = 0, s2 = 0, s3 = 0;
  std::size_t i = 0;
  // The last lane of a step covers words i + 6 and i + 7, so the bound keeps every read inside the
  // array. With count = 21, two steps take words 0 to 15 and the loop below takes the other five.
  for (; i + 8 <= count; i += 8) {
    s0 += Pop::Of(lane(i));
    s1 += Pop::Of(lane(i + 2));
    s2 += Pop::Of(lane(i + 4));
    s3 += Pop::Of(lane(i + 6));
  }
  for (; i < count; ++i)
    s0 += Pop::Of(word(i));
  return s0 + s1 + s2 + s3;
}

template <typename Pop>
[[gnu::always_inline]] inline uint64_t CountWordsWith(const uint32_t* w, std::size_t count) {
  return SumCounts<Pop>(
      count, [w](std::size_t i) { return Load64(w + i); }, [w](std::size_t i) { return uint64_t{w[i]}; });
}

template <typename Pop>
[[gnu::always_inline]] inline uint64_t CountAndWith(const uint32_t* a, const uint32_t* b, std::size_t count) {
  return SumCounts<Pop>(
      count, [a, b](std::size_t i) { return Load64(a + i) & Load64(b + i); },
      [a, b](std::size_t i) { return uint64_t{a[i] & b[i]}; });
}

template <typename Pop>
[[gnu::always_inline]] inline uint64_t CountAnd3With(const uint32_t* a, const uint32_t* b, const uint32_t* c,
                                                     std::size_t count) {
  return SumCounts<Pop>(
      count, [a, b, c](std::size_t i) { return Load64(a + i) & Load64(b + i) & Load64(c + i); },
      [a, b, c](std::size_t i) { return uint64_t{a[i] & b[i] & c[i]}; });
}

template <typename Pop>
[[gnu::always_inline]] inline uint64_t AndCountWith(uint32_t* out, const uint32_t* a, const uint32_t* b,
                                                    std::size_t count) {
  // Each lane is loaded from a and b before it is stored at the same position, which is why out
  // may be a or b itself. An out that starts a word further into a would overwrite words not read
  // yet.
  return SumCounts<Pop>(
      count, [out, a, b](std::size_t i) { return Store64(out + i, Load64(a + i) & Load64(b + i)); },
      [out, a, b](std::size_t i) { return uint64_t{out[i] = a[i] & b[i]}; });
}

// The four counts of CountFourFold in one pass over 64-bit lanes.
template <typename Pop>
[[gnu::always_inline]] inline void CountFourFoldWith(const uint32_t* s, const uint32_t* a, const uint32_t* x1,
                                                     const uint32_t* x2, std::size_t count, uint64_t out[4]) {
  uint64_t s1 = 0, s2 = 0, a1 = 0, a2 = 0;
  // The ANDs with s are kept and narrowed by the antecedent word, so the last two counts reuse the
  // first two. A single word arrives widened with a zero upper half, which adds nothing to the
  // sums.
  auto add = [&](uint64_t sw, uint64_t aw, uint64_t b1, uint64_t b2) {
    const uint64_t in1 = sw & b1;
    const uint64_t in2 = sw & b2;
    s1 += Pop::Of(in1);
    s2 += Pop::Of(in2);
    a1 += Pop::Of(in1 & aw);
    a2 += Pop::Of(in2 & aw);
  };
  std::size_t i = 0;
  // Two words make one lane, so at most one word is left over: with count = 5 the lanes start at 0
  // and 2, and word 4 goes alone.
  for (; i + 2 <= count; i += 2)
    add(Load64(s + i), Load64(a + i), Load64(x1 + i), Load64(x2 + i));
  for (; i < count; ++i)
    add(s[i], a[i], x1[i], x2[i]);
  out[0] = s1;
  out[1] = s2;
  out[2] = a1;
  out[3] = a2;
}

uint64_t CountWordsPortable(const uint32_t* w, std::size_t count) { return CountWordsWith<PortablePop>(w, count); }
uint64_t CountAndPortable(const uint32_t* a, const uint32_t* b, std::size_t count) {
  return CountAndWith<PortablePop>(a, b, count);
}
uint64_t CountAnd3Portable(const uint32_t* a, const uint32_t* b, const uint32_t* c, std::size_t count) {
  return CountAnd3With<PortablePop>(a, b, c, count);
}
uint64_t AndCountPortable(uint32_t* out, const uint32_t* a, const uint32_t* b, std::size_t count) {
  return AndCountWith<PortablePop>(out, a, b, count);
}
void CountFourFoldPortable(const uint32_t* s, const uint32_t* a, const uint32_t* x1, const uint32_t* x2,
                           std::size_t count, uint64_t out[4]) {
  CountFourFoldWith<PortablePop>(s, a, x1, x2, count, out);
}

#if defined(__x86_64__) && defined(__GNUC__)
#define ZELKOR_HAS_POPCNT_KERNELS 1

// The target attribute allows popcnt in this body alone, while the rest of the file stays runnable
// on processors without it. The address must therefore be handed out only after the check in
// PopcntBitCountKernels.
[[gnu::target("popcnt")]] uint64_t CountWordsPopcnt(const uint32_t* w, std::size_t count) {
  return CountWordsWith<BuiltinPop>(w, count);
}
[[gnu::target("popcnt")]] uint64_t CountAndPopcnt(const uint32_t* a, const uint32_t* b, std::size_t count) {
  return CountAndWith<BuiltinPop>(a, b, count);
}
[[gnu::target("popcnt")]] uint64_t CountAnd3Popcnt(const uint32_t* a, const uint32_t* b, const uint32_t* c,
                                                   std::size_t count) {
  return CountAnd3With<BuiltinPop>(a, b, c, count);
}

[[gnu::target("popcnt")]] uint64_t AndCountPopcnt(uint32_t* out, const uint32_t* a, const uint32_t* b,
                                                  std::size_t count) {
  return AndCountWith<BuiltinPop>(out, a, b, count);
}

[[gnu::target("popcnt")]] void CountFourFoldPopcnt(const uint32_t* s, const uint32_t* a, const uint32_t* x1,
                                                   const uint32_t* x2, std::size_t count, uint64_t out[4]) {
  CountFourFoldWith<BuiltinPop>(s, a, x1, x2, count, out);
}

// The entries follow the field order of BitCountKernels; the five signatures all differ, so two
// swapped entries would not compile.
constexpr BitCountKernels kPopcntKernels{"popcnt",        CountWordsPopcnt, CountAndPopcnt,
                                         CountAnd3Popcnt, AndCountPopcnt,   CountFourFoldPopcnt};
#endif

constexpr BitCountKernels kPortableKernels{"portable",        CountWordsPortable, CountAndPortable,
                                           CountAnd3Portable, AndCountPortable,   CountFourFoldPortable};

// The paths in a fixed array, not a vector: the first count may run where
// allocations are watched.
struct KernelPaths {
  // One slot for each path that AvailableBitCountKernels can add. Add does not check the bound, so
  // a fifth path needs a larger array first.
  std::array<const BitCountKernels*, 4> paths{};
  std::size_t count = 0;
  void Add(const BitCountKernels* kernels) { paths[count++] = kernels; }
};

} // namespace

const BitCountKernels& PortableBitCountKernels() { return kPortableKernels; }

const BitCountKernels* PopcntBitCountKernels() {
#ifdef ZELKOR_HAS_POPCNT_KERNELS
  static const bool supported = __builtin_cpu_supports("popcnt");
  return supported ? &kPopcntKernels : nullptr;
#else
  return nullptr;
#endif
}

std::span<const BitCountKernels* const> AvailableBitCountKernels() {
  static const KernelPaths available = [] {
    KernelPaths found;
#ifdef ZELKOR_HAS_POPCNT_KERNELS
    // Both extensions are required, since the kernels behind this table are built with both
    // enabled. The order of these tests is the order of preference.
    if (__builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512vpopcntdq"))
      found.Add(&kAvx512BitCountKernels);
    if (__builtin_cpu_supports("avx2"))
      found.Add(&kAvx2BitCountKernels);
#endif
    if (const BitCountKernels* popcnt = PopcntBitCountKernels())
      found.Add(popcnt);
    // Added without a condition, so the list is never empty and front() in ActiveBitCountKernels
    // has an element to return.
    found.Add(&kPortableKernels);
    return found;
  }();
  // The span points into the static object, so it stays valid after the return.
  return {available.paths.data(), available.count};
}

const BitCountKernels& ActiveBitCountKernels() {
  static const BitCountKernels& active = *AvailableBitCountKernels().front();
  return active;
}

} // namespace zelkor
