// Counting kernels over the 32-bit word arrays of dense property cards. They
// run on the processor's population-count instruction when it has one (chosen
// once, at the first call) and on a portable routine otherwise; both give the
// same counts. Words are read in 64-bit lanes: a count does not depend on the
// order of the bits.
#pragma once

#include <cstddef>
#include <cstdint>

namespace zelkor {

struct BitCountKernels {
  // Set bits of words[0 .. count).
  uint64_t (*countWords)(const uint32_t* words, std::size_t count);
  // Set bits of a[i] & b[i].
  uint64_t (*countAndWords)(const uint32_t* a, const uint32_t* b, std::size_t count);
  // Set bits of a[i] & b[i] & c[i].
  uint64_t (*countAndWords3)(const uint32_t* a, const uint32_t* b, const uint32_t* c, std::size_t count);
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
// The fastest kernels the processor runs.
const BitCountKernels& ActiveBitCountKernels();

} // namespace zelkor
