// The counting kernels on AVX-512 vectors with their population count
// (VPOPCNTDQ), built with those extensions enabled for this file only;
// BitKernels.cpp hands them out where the processor has both.
#include <immintrin.h>

#include "model/cards/BitKernels.h"
#include "model/cards/VectorCountLoops.h"

namespace zelkor {
namespace {

struct Avx512Lanes {
  using Reg = __m512i;
  using Mask = __mmask16;
  static constexpr std::size_t kWords = 16;

  // The loaded vector is pinned to a register: folded into every AND that
  // uses it, the compiler would read it from memory once per use.
  static Reg Load(const uint32_t* words) {
    Reg x = _mm512_loadu_si512(words);
    asm("" : "+v"(x));
    return x;
  }
  // The first `words` (fewer than 16) 32-bit lanes.
  static Mask MaskOf(std::size_t words) { return static_cast<Mask>((1u << words) - 1u); }
  // Masked-off lanes read as 0 and are never touched.
  static Reg LoadMasked(const uint32_t* words, Mask mask) { return _mm512_maskz_loadu_epi32(mask, words); }
  static void Store(uint32_t* words, Reg x) { _mm512_storeu_si512(words, x); }
  static void StoreMasked(uint32_t* words, Reg x, Mask mask) { _mm512_mask_storeu_epi32(words, mask, x); }
  static Reg And(Reg a, Reg b) { return _mm512_and_si512(a, b); }
  static Reg Zero() { return _mm512_setzero_si512(); }
  static Reg AddCount(Reg sums, Reg x) { return _mm512_add_epi64(sums, _mm512_popcnt_epi64(x)); }
  static uint64_t Total(Reg sums) {
    alignas(64) uint64_t lanes[8];
    _mm512_store_si512(lanes, sums);
    uint64_t total = 0;
    for (uint64_t lane : lanes)
      total += lane;
    return total;
  }
};

} // namespace

extern const BitCountKernels kAvx512BitCountKernels{"avx512",
                                                    VectorCountWords<Avx512Lanes>,
                                                    VectorCountAnd<Avx512Lanes>,
                                                    VectorCountAnd3<Avx512Lanes>,
                                                    VectorAndCount<Avx512Lanes>,
                                                    VectorCountFourFold<Avx512Lanes>};

} // namespace zelkor
