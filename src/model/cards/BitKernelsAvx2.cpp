// The counting kernels on AVX2 vectors, built with AVX2 enabled for this file
// only; BitKernels.cpp hands them out where the processor has AVX2. AVX2 has
// no vector popcount: each byte is counted by a nibble lookup and the bytes
// summed per 64-bit lane.
#include <immintrin.h>

#include "model/cards/BitKernels.h"
#include "model/cards/VectorCountLoops.h"

namespace zelkor {
namespace {

struct Avx2Lanes {
  using Reg = __m256i;
  using Mask = __m256i;
  static constexpr std::size_t kWords = 8;

  // The loaded vector is pinned to a register: folded into every AND that
  // uses it, the compiler would read it from memory once per use.
  static Reg Load(const uint32_t* words) {
    Reg x = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(words));
    asm("" : "+x"(x));
    return x;
  }
  // The first `words` (fewer than 8) 32-bit lanes.
  static Mask MaskOf(std::size_t words) {
    return _mm256_cmpgt_epi32(_mm256_set1_epi32(static_cast<int>(words)), _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7));
  }
  // Masked-off lanes read as 0 and are never touched.
  static Reg LoadMasked(const uint32_t* words, Mask mask) {
    return _mm256_maskload_epi32(reinterpret_cast<const int*>(words), mask);
  }
  static void Store(uint32_t* words, Reg x) { _mm256_storeu_si256(reinterpret_cast<__m256i*>(words), x); }
  static void StoreMasked(uint32_t* words, Reg x, Mask mask) {
    _mm256_maskstore_epi32(reinterpret_cast<int*>(words), mask, x);
  }
  static Reg And(Reg a, Reg b) { return _mm256_and_si256(a, b); }
  static Reg Zero() { return _mm256_setzero_si256(); }
  static Reg AddCount(Reg sums, Reg x) {
    const __m256i nibbleCounts = _mm256_setr_epi8(0, 1, 1, 2, 1, 2, 2, 3, 1, 2, 2, 3, 2, 3, 3, 4, 0, 1, 1, 2, 1, 2, 2,
                                                  3, 1, 2, 2, 3, 2, 3, 3, 4);
    const __m256i lowNibbles = _mm256_set1_epi8(0x0f);
    const __m256i low = _mm256_shuffle_epi8(nibbleCounts, _mm256_and_si256(x, lowNibbles));
    const __m256i high = _mm256_shuffle_epi8(nibbleCounts, _mm256_and_si256(_mm256_srli_epi16(x, 4), lowNibbles));
    return _mm256_add_epi64(sums, _mm256_sad_epu8(_mm256_add_epi8(low, high), _mm256_setzero_si256()));
  }
  static uint64_t Total(Reg sums) {
    const __m128i half = _mm_add_epi64(_mm256_castsi256_si128(sums), _mm256_extracti128_si256(sums, 1));
    return static_cast<uint64_t>(_mm_cvtsi128_si64(half)) + static_cast<uint64_t>(_mm_extract_epi64(half, 1));
  }
};

} // namespace

extern const BitCountKernels kAvx2BitCountKernels{"avx2",
                                                  VectorCountWords<Avx2Lanes>,
                                                  VectorCountAnd<Avx2Lanes>,
                                                  VectorCountAnd3<Avx2Lanes>,
                                                  VectorAndCount<Avx2Lanes>,
                                                  VectorCountFourFold<Avx2Lanes>};

} // namespace zelkor
