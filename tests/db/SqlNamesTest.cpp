/*
 * Checks which names are accepted as SQL names, first by hand-picked shapes and then against the
 * whole list of reserved words.
 */
#include "db/SqlNames.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>

namespace zelkor {
namespace {

TEST(IsValidSQLName, Shapes) {
  const struct {
    const char* name;
    bool valid;
  } cases[] = {
      {"Age", true},    {"a1_b.c", true},    {"Select2", true}, {"", false},      {"1abc", false},
      {"_x", false},    {"a-b", false},      {"a b", false},    {"Věk", false},   {"sElEcT", false},
      {"Order", false}, {"END-EXEC", false}, {"ZONE", false},   {"ABORT", false}, {"zones", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(IsValidSQLName(c.name), c.valid);
  }
}

TEST(IsValidSQLName, EveryReservedWordIsRefusedInAnyCase) {
  // The fixed count keeps the loop from passing on an empty or shortened list.
  ASSERT_EQ(GetReservedSQLWords().size(), 821u);
  for (std::string_view word : GetReservedSQLWords()) {
    std::string lower(word);
    // The parameter is unsigned char because std::tolower is undefined for negative values other
    // than EOF.
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
    EXPECT_FALSE(IsValidSQLName(lower)) << lower;
  }
}

} // namespace
} // namespace zelkor
