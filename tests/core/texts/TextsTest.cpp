/*
 * Checks the text helpers: comparison and matching without case, joining, cutting, splitting into
 * fields, replacing and trimming. Most tests run a table of inputs through one helper and
 * concentrate on its edges, such as empty text, positions past the end and invalid UTF-8. Apart
 * from DelimitedFieldReader, which is asked for fields one after another, the helpers are plain
 * functions from input to result.
 */
#include "core/texts/Texts.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace zelkor {
namespace {

TEST(TextsTest, CompareNoCaseFoldsAsciiAndCzechLetters) {
  const struct {
    const char* a;
    const char* b;
    // Exactly -1, 0 or 1, since the test compares for equality and not just by sign.
    int order;
  } cases[] = {
      {"abc", "ABC", 0},
      {"ŽLUŤOUČKÝ KŮŇ", "žluťoučký kůň", 0},
      {"ÁČĎÉĚÍŇÓŘŠŤÚŮÝŽ", "áčďéěíňóřšťúůýž", 0},
      {"abc", "abd", -1},
      {"ab", "abc", -1},
      {"", "", 0},
      {"Z", "a", 1},        // by the lower-case forms
      {"_", "a", -1},       // '_' sorts before the small letters
      {"z", "á", -1},       // accented letters after the ASCII ones
      {"Ä", "ä", -1},       // only the Czech letters fold
      {"\xC1\x81", "a", 1}, // an overlong form is no letter
      {"\xFF", "ž", 1},     // invalid bytes after every character
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.a << " vs " << c.b);
    EXPECT_EQ(CompareNoCase(c.a, c.b), c.order);
    // Swapping the arguments has to turn the sign round, which sorting relies on.
    EXPECT_EQ(CompareNoCase(c.b, c.a), -c.order);
    EXPECT_EQ(EqualsNoCase(c.a, c.b), c.order == 0);
  }
}

TEST(TextsTest, CompareNoCaseSortsConsistently) {
  std::vector<std::string> texts = {"beta", "Čas", "ALFA", "čas", "alfa", "Beta", "cas", "Ďas"};
  // A stable sort keeps texts that compare equal in their input order, so "ALFA" stays before
  // "alfa" but "beta" before "Beta".
  std::stable_sort(texts.begin(), texts.end(),
                   [](const std::string& a, const std::string& b) { return CompareNoCase(a, b) < 0; });
  EXPECT_EQ(texts, (std::vector<std::string>{"ALFA", "alfa", "beta", "Beta", "cas", "Čas", "čas", "Ďas"}));
}

TEST(TextsTest, PrefixAndSuffixWithoutCase) {
  EXPECT_TRUE(EndsWithNoCase("x.TXT", ".txt"));
  // The text is shorter than the suffix, which must give false without reading before its start.
  EXPECT_FALSE(EndsWithNoCase("txt", ".txt"));
  EXPECT_TRUE(EndsWithNoCase("soubor.ŽIV", ".živ"));
  EXPECT_TRUE(StartsWithNoCase("PMML/Header", "pmml"));
  EXPECT_TRUE(StartsWithNoCase("any", ""));
  EXPECT_FALSE(StartsWithNoCase("pm", "pmml"));
}

TEST(TextsTest, JoiningAndCutting) {
  std::vector<std::string> entries = {"a", "b"};
  // Both bounds are included and the separator follows every entry, the last one too. Bounds
  // outside the list are cut to it, so -3 to 7 joins both entries, and a start after the end gives
  // an empty text.
  EXPECT_EQ(JoinStrings(entries, 0, 1, ", "), "a, b, ");
  EXPECT_EQ(JoinStrings(entries, 1, 0, ", "), "");
  EXPECT_EQ(JoinStrings(entries, -3, 7, ";"), "a;b;");
  EXPECT_EQ(JoinLines(entries), "a\r\nb\r\n");
  EXPECT_EQ(JoinLines({}), "");

  EXPECT_EQ(SafeMid("abc", 3), "");
  EXPECT_EQ(SafeMid("abc", 1, 5), "bc");
  EXPECT_EQ(SafeMid("abc", 0, 2), "ab");
  // A negative start gives an empty text; it isn't moved up to 0.
  EXPECT_EQ(SafeMid("abc", -1, 2), "");

  EXPECT_EQ(TextAfterLastChar("a/b/c", '/'), "c");
  // Without the character, TextAfterLastChar returns the whole text, whereas TextAfterChar and
  // TextBeforeLastChar return an empty one.
  EXPECT_EQ(TextAfterLastChar("abc", '/'), "abc");
  EXPECT_EQ(TextAfterChar("a/b/c", '/'), "b/c");
  EXPECT_EQ(TextAfterChar("abc", '/'), "");
  EXPECT_EQ(TextBeforeLastChar("a/b/c", '/'), "a/b");
  EXPECT_EQ(TextBeforeLastChar("abc", '/'), "");
}

TEST(TextsTest, DelimitedFieldsInOrderAndOutOfOrder) {
  DelimitedFieldReader reader("a,b,,c", ',');
  // The text has four fields, the third of them empty. A fifth is requested to show that an index
  // past the end also gives an empty text.
  const char* expected[] = {"a", "b", "", "c", ""};
  for (int32_t i = 0; i < 5; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(reader.Field(i), expected[i]);
  }
  // Jumping back and skipping ahead count from the start again.
  EXPECT_EQ(reader.Field(1), "b");
  EXPECT_EQ(reader.Field(3), "c");
  EXPECT_EQ(reader.Field(2), "");
  EXPECT_EQ(reader.Field(3), "c");
  EXPECT_EQ(reader.Field(9), "");
  EXPECT_EQ(reader.Field(-1), "");

  // Two readers over texts at different places never mix their positions.
  std::string first = "x,y";
  std::string second = "1,2,3";
  DelimitedFieldReader readFirst(first, ',');
  DelimitedFieldReader readSecond(second, ',');
  EXPECT_EQ(readFirst.Field(0), "x");
  EXPECT_EQ(readSecond.Field(0), "1");
  EXPECT_EQ(readFirst.Field(1), "y");
  EXPECT_EQ(readSecond.Field(1), "2");

  DelimitedFieldReader empty("", ',');
  EXPECT_EQ(empty.Field(0), "");
  EXPECT_EQ(empty.Field(1), "");
}

TEST(TextsTest, MarkersReplacementsAndTrimming) {
  struct MatchCase {
    std::string_view text;
    size_t position;
    std::string_view marker;
    bool matches;
  };
  for (const MatchCase& c : {
           // The position may equal the length of the text, where only an empty marker matches;
           // one further, even that fails.
           MatchCase{"a<?qz:b", 1, "<?QZ:", true},
           MatchCase{"a<?QZ", 1, "<?QZ:", false}, // the piece is shorter at the end
           MatchCase{"ab", 2, "", true},
           MatchCase{"ab", 3, "", false},
           MatchCase{"ŽLUŤ", 0, "žluť", true},
       }) {
    SCOPED_TRACE(std::string(c.text) + " at " + std::to_string(c.position));
    EXPECT_EQ(TextMatchesAtNoCase(c.text, c.position, c.marker), c.matches);
  }

  struct ReplaceCase {
    std::string_view text, find, replacement, result;
  };
  // Matches are taken from the left and the search goes on behind each one: in "aaa" the first two
  // letters become "b" and the single "a" left over is no match. An empty search text changes
  // nothing.
  for (const ReplaceCase& c : {
           ReplaceCase{"aaa", "aa", "b", "ba"},     // no overlap
           ReplaceCase{"abab", "a", "aa", "aabaab"}, // inserted text not searched again
           ReplaceCase{"abc", "", "x", "abc"},
           ReplaceCase{"Abc abc", "abc", "", "Abc "}, // exact case
           ReplaceCase{">÷<", ">÷<", ">:<", ">:<"},
       }) {
    SCOPED_TRACE(std::string(c.text) + " / " + std::string(c.find));
    EXPECT_EQ(ReplaceAll(c.text, c.find, c.replacement), c.result);
  }

  EXPECT_EQ(TrimWhiteSpace(" \t a b\r\n"), "a b");
  EXPECT_EQ(TrimWhiteSpace(" \t\n"), "");
}

} // namespace
} // namespace zelkor
