#include "core/texts/ConnectorTexts.h"

#include <gtest/gtest.h>

namespace zelkor {
namespace {

// The signs are whole UTF-8 characters: ÷ C3 B7, × C3 97, ¬ C2 AC.
TEST(ConnectorTextsTest, SignsAreUtf8Characters) {
  EXPECT_EQ(kAssociationSign, ">\xC3\xB7<");
  EXPECT_EQ(kTimesSeparator, " \xC3\x97 ");
  EXPECT_EQ(kNotFirstSet, "\xC2\xAC"
                          "Set1");
  EXPECT_EQ(kNegationSign, "\xC2\xAC");
  EXPECT_EQ(kEmptyCedentText, "(empty)");
  EXPECT_EQ(kBarSeparator, " | ");
}

} // namespace
} // namespace zelkor
