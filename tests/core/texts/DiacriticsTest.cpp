/*
 * Checks that accented Czech letters fold to plain ones while other text stays as it is, and that
 * the copying and the in-place form agree.
 */
#include "core/texts/Diacritics.h"

#include <gtest/gtest.h>

namespace zelkor {
namespace {

TEST(DiacriticsTest, CzechLettersFoldToPlainLetters) {
  struct Case {
    std::string_view text, folded;
  };
  const Case cases[] = {
      {"žluťoučký kůň", "zlutoucky kun"},
      {"ÁÉĚÍÓÚŮÝŽŠČŘĎŤŇ", "AEEIOUUYZSCRDTN"},
      {"áéěíóúůýžščřďťň", "aeeiouuyzscrdtn"},
      {"plain text 123", "plain text 123"},
      {"Grüße – ß ĺ", "Grüße – ß ĺ"}, // other accented letters and signs stay
      {"", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(RemoveDiacritics(c.text), c.folded);
    // The in-place form needs its own string, as the view points into a constant literal.
    std::string inPlace(c.text);
    RemoveDiacriticsInPlace(inPlace);
    EXPECT_EQ(inPlace, c.folded);
  }
}

} // namespace
} // namespace zelkor
