/*
 * Checks that the two text-keyed maps find a whole key whatever its case and keep the first value
 * added for it, and that module type numbers give the expected module names.
 */
#include <gtest/gtest.h>

#include "exporter/CTextAliasMap.h"
#include "exporter/CTextLongMap.h"
#include "exporter/ModuleNames.h"

namespace zelkor {
namespace {

TEST(TextMapsTest, LookupsIgnoreCaseAndTheFirstValueStays) {
  CTextAliasMap aliases("MtbExport.SystemParamMap");
  EXPECT_TRUE(aliases.Add("User", "PowerUser"));
  EXPECT_TRUE(aliases.Add("Module", "x"));
  // Add answers true for a repeated key as well, so its result does not tell whether the value was
  // taken.
  EXPECT_TRUE(aliases.Add("USER", "Other"));
  CTextLongMap numbers("MtbExport.TagTypeMap");
  EXPECT_TRUE(numbers.Add("Loop", 3));
  EXPECT_TRUE(numbers.Add("EndLoop", 4));
  EXPECT_TRUE(numbers.Add("loop", 9));

  std::string text;
  EXPECT_TRUE(aliases.Lookup("user", text));
  EXPECT_EQ(text, "PowerUser");
  // Part of a stored key is no match.
  EXPECT_FALSE(aliases.Lookup("Use", text));
  int32_t number = 0;
  EXPECT_TRUE(numbers.Lookup("LOOP", number));
  EXPECT_EQ(number, 3);
  EXPECT_TRUE(numbers.Lookup("endloop", number));
  EXPECT_EQ(number, 4);
  EXPECT_FALSE(numbers.Lookup("End", number));
}

TEST(TextMapsTest, ModuleNames) {
  EXPECT_EQ(GetModuleNameByType(14), "QZ MtbExporter");
  EXPECT_EQ(GetModuleNameByType(204), "QZ SamePooler");
  EXPECT_EQ(GetModuleNameByType(110), "QZ Module");
}

} // namespace
} // namespace zelkor
