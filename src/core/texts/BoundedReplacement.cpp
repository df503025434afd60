/*
 * Replaces in two passes: the first only adds up the resulting size, the second rewrites the lines
 * once that size is known to fit. The accepted size carries over to the next call, so the limit
 * fixed at construction bounds the combined growth of successive replacements. Pass the same lines
 * each time, unchanged in between.
 */
#include "core/texts/BoundedReplacement.h"

#include <algorithm>

#include "core/texts/Texts.h"

namespace zelkor {
namespace {

size_t LinesSize(const std::vector<std::string>& lines) {
  size_t size = 0;
  for (const std::string& line : lines)
    size += line.size() + 1;
  return size;
}

// The size of the line once every occurrence of `searched` is replaced.
size_t ReplacedSize(std::string_view line, std::string_view searched, std::string_view replacement) {
  // Matches do not overlap: "aa" occurs once in "aaa".
  size_t count = 0;
  for (size_t position = line.find(searched); position != std::string_view::npos;
       position = line.find(searched, position + searched.size()))
    ++count;
  return line.size() - count * searched.size() + count * replacement.size();
}

} // namespace

// The limit reads m_size, so m_size must stay declared first. Lines of 2 MiB get a limit of 128
// MiB, and anything up to 1 MiB gets the 64 MiB floor.
BoundedReplacement::BoundedReplacement(const std::vector<std::string>& lines)
    : m_size(LinesSize(lines)), m_limit(std::max(kGrowthFactor * m_size, kGrowthFloor)) {}

bool BoundedReplacement::ReplaceAll(std::vector<std::string>& lines, std::string_view searched,
                                    std::string_view replacement) {
  // An empty text would match at the same position forever in the counting loop.
  if (searched.empty())
    return true;
  // Each step stays within the limit, so no sum can overflow.
  size_t size = m_size;
  for (const std::string& line : lines) {
    // The old length goes out first; it is part of size, so the subtraction cannot wrap below
    // zero.
    size = size - line.size() + ReplacedSize(line, searched, replacement);
    if (size > m_limit)
      return false;
  }
  for (std::string& line : lines)
    line = zelkor::ReplaceAll(line, searched, replacement);
  m_size = size;
  return true;
}

} // namespace zelkor
