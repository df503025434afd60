// Replacement of texts in the lines of a document under a bound on its
// growth. Alias pairs apply one after another, so a dozen short pairs can
// multiply a text a million-fold; like entity expansion in the XML reader,
// growth past the bound is refused before the text is built.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace zelkor {

class BoundedReplacement {
public:
  // Lines may grow to this many times their size, and at least to the floor.
  static constexpr size_t kGrowthFactor = 64;
  static constexpr size_t kGrowthFloor = size_t{64} << 20;

  // The bound of these lines, each counted with its line end.
  explicit BoundedReplacement(const std::vector<std::string>& lines);

  size_t Limit() const { return m_limit; }
  // Every occurrence of `searched` in every line replaced, as ReplaceAll
  // does (an empty `searched` replaces nothing). False, with the lines
  // unchanged, when the lines would grow past the bound.
  [[nodiscard]] bool ReplaceAll(std::vector<std::string>& lines, std::string_view searched,
                                std::string_view replacement);

private:
  size_t m_size;
  size_t m_limit;
};

} // namespace zelkor
