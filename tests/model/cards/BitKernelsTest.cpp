#include "model/cards/BitKernels.h"

#include <gtest/gtest.h>

#include <bit>
#include <random>
#include <vector>

namespace zelkor {
namespace {

// Every path this processor runs against a word-by-word count, over sizes
// around the unrolled and vector steps (with their masked tails) and at an
// odd word offset (lanes that straddle 8 bytes), then on cards of
// thousands of rows.
TEST(BitKernelsTest, EveryPathCountsLikeAWordByWordLoop) {
  const auto kernels = AvailableBitCountKernels();
  ASSERT_EQ(kernels.back(), &PortableBitCountKernels());
  EXPECT_EQ(&ActiveBitCountKernels(), kernels.front());
  std::mt19937 random(42);
  std::vector<uint32_t> a(3000), b(3000), c(3000), d(3000);
  for (std::size_t i = 0; i < a.size(); ++i) {
    a[i] = random();
    b[i] = random() | random();
    c[i] = i % 7 == 0 ? ~0u : random();
    d[i] = random() & random();
  }
  std::vector<std::size_t> counts;
  for (std::size_t count = 0; count < 80; ++count)
    counts.push_back(count);
  for (std::size_t count : {1023u, 2048u, 2999u})
    counts.push_back(count);
  for (std::size_t offset : {0u, 1u})
    for (std::size_t count : counts) {
      uint64_t ones = 0, both = 0, all = 0;
      // The four-fold pass: s = a, antecedent b, bases c and d.
      uint64_t fourFold[4] = {0, 0, 0, 0};
      for (std::size_t i = offset; i < offset + count; ++i) {
        ones += std::popcount(a[i]);
        both += std::popcount(a[i] & b[i]);
        all += std::popcount(a[i] & b[i] & c[i]);
        fourFold[0] += std::popcount(a[i] & c[i]);
        fourFold[1] += std::popcount(a[i] & d[i]);
        fourFold[2] += std::popcount(a[i] & b[i] & c[i]);
        fourFold[3] += std::popcount(a[i] & b[i] & d[i]);
      }
      for (const BitCountKernels* k : kernels) {
        SCOPED_TRACE(std::to_string(count) + " words at " + std::to_string(offset) + " " + k->name);
        EXPECT_EQ(k->countWords(a.data() + offset, count), ones);
        EXPECT_EQ(k->countAndWords(a.data() + offset, b.data() + offset, count), both);
        EXPECT_EQ(k->countAndWords3(a.data() + offset, b.data() + offset, c.data() + offset, count), all);
        std::vector<uint32_t> anded(a.size(), 0xA5A5A5A5u);
        EXPECT_EQ(k->andCountWords(anded.data() + offset, a.data() + offset, b.data() + offset, count), both);
        for (std::size_t i = 0; i < anded.size(); ++i)
          ASSERT_EQ(anded[i], i >= offset && i < offset + count ? (a[i] & b[i]) : 0xA5A5A5A5u) << "word " << i;
        uint64_t counted[4];
        k->countFourFold(a.data() + offset, b.data() + offset, c.data() + offset, d.data() + offset, count, counted);
        EXPECT_EQ(std::vector<uint64_t>(counted, counted + 4), std::vector<uint64_t>(fourFold, fourFold + 4));
      }
    }
}

} // namespace
} // namespace zelkor
