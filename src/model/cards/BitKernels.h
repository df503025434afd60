// Counting kernels over the 32-bit word arrays of dense property cards. They
// run on the widest counting the processor has, chosen once at the first
// call: AVX-512 vectors with their population count, AVX2 vectors, the scalar
// population-count instruction, or a portable routine. Every path gives the
// same counts. Words are read in 64-bit lanes or wider: a count does not
// depend on the order of the bits.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace zelkor {

struct BitCountKernels {
  // The path's name as the benchmarks print it: "avx512", "avx2", "popcnt"
  // or "portable".
  const char* name;
  // Set bits of words[0 .. count).
  uint64_t (*countWords)(const uint32_t* words, std::size_t count);
  // Set bits of a[i] & b[i].
  uint64_t (*countAndWords)(const uint32_t* a, const uint32_t* b, std::size_t count);
  // Set bits of a[i] & b[i] & c[i].
  uint64_t (*countAndWords3)(const uint32_t* a, const uint32_t* b, const uint32_t* c, std::size_t count);
  // out[i] = a[i] & b[i]; answers the set bits written (out may be a or b).
  uint64_t (*andCountWords)(uint32_t* out, const uint32_t* a, const uint32_t* b, std::size_t count);
  // One pass for the two four-fold tables of a succedent s and an
  // antecedent a within two bases: out = {|s&x1|, |s&x2|, |a&s&x1|, |a&s&x2|}.
  void (*countFourFold)(const uint32_t* s, const uint32_t* a, const uint32_t* x1, const uint32_t* x2, std::size_t count,
                        uint64_t out[4]);
};

// The portable kernels, for every x86-64 (and any other) processor.
const BitCountKernels& PortableBitCountKernels();
// The kernels on the population-count instruction; null when the processor
// lacks it.
const BitCountKernels* PopcntBitCountKernels();
// Every path the processor runs, fastest first; the portable one last.
std::span<const BitCountKernels* const> AvailableBitCountKernels();
// The fastest kernels the processor runs.
const BitCountKernels& ActiveBitCountKernels();

} // namespace zelkor
