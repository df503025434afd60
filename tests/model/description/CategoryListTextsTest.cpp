// The compact forms of a list of categories: plain text, JSON and the
// highlight items, for ordered and unordered attributes and for names that
// are interval texts and names that only look like them.
#include "model/description/CategoryListTexts.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zelkor {
namespace {

// The highlight items as text: separators bare, categories in brackets.
std::string Describe(const CSExtListBoxHiliteArray& highlights) {
  // Items are joined by one space in list order, so an expected string such as "[B] , [C]" stands
  // for three items: a category, a comma and a category.
  std::string text;
  for (const EXTLISTBOXHILITESTRUCT& item : highlights) {
    if (!text.empty())
      text += ' ';
    // Brackets depend on the dark red text colour alone. If categories got another colour, every
    // bracket in the expected strings below would vanish, even with the texts unchanged.
    text += item.textColor == Rgb(128, 0, 0) ? "[" + item.text + "]" : item.text;
  }
  return text;
}

struct ListCase {
  std::vector<ListedCategory> list;
  CategoryOrder order;
  const char* text;
  const char* highlights;
};

TEST(CategoryListTexts, TextsAndHighlightsOfLists) {
  // The flag says whether the attribute is ordered, the number how many categories it has. With
  // four, positions run from 0 to 3, so a run ending at 3 is open upwards (">= B") and one
  // starting at 0 is open downwards ("<= C").
  const CategoryOrder abcd{true, 4};
  const CategoryOrder intervals{true, 3};
  // Two neighbours at an end of the order shorten only the highlights: A, B stays "A, B" as text
  // but becomes "<= [B]". Interval names give their bound instead: a last interval "<3;5)" ends
  // open, hence "< [5]", while "<3;5>" is closed, hence "<= [5]". A position of -1 belongs to no
  // run, so x, y is listed in full.
  const ListCase cases[] = {
      {{}, abcd, "", ""},
      {{{"B", 1}}, abcd, "B", "[B]"},
      {{{"B", 1}, {"C", 2}}, abcd, "B, C", "[B] , [C]"},
      {{{"B", 1}, {"C", 2}, {"D", 3}}, abcd, ">= B", ">= [B]"},
      {{{"A", 0}, {"B", 1}, {"C", 2}}, abcd, "<= C", "<= [C]"},
      {{{"A", 0}, {"C", 2}}, abcd, "A, C", "[A] , [C]"},
      {{{"A", 0}, {"B", 1}}, abcd, "A, B", "<= [B]"},
      {{{"C", 2}, {"D", 3}}, abcd, "C, D", ">= [C]"},
      {{{"B", 1}, {"C", 2}, {"B", 1}}, abcd, "B...B", "[B] .. [B]"},
      {{{"B", 1}, {"C", 2}, {"D", 3}}, CategoryOrder{false, 4}, "B, C, D", "[B] , [C] , [D]"},
      {{{"<3;5)", 1}, {"<5;9>", 2}}, intervals, "<3;5), <5;9>", ">= [3]"},
      {{{"<1;3)", 0}, {"<3;5)", 1}}, intervals, "<1;3), <3;5)", "< [5]"},
      {{{"(1;3)", 0}, {"<3;5>", 1}}, CategoryOrder{true, 5}, "(1;3), <3;5>", "<= [5]"},
      {{{"(3;5)", 1}, {"<5;9>", 2}}, CategoryOrder{true, 5}, "(3;5), <5;9>", "[(3] ; [9>]"},
      {{{"x", 0}, {"<7>", 1}}, abcd, "x, <7>", "<= [7]"},
      {{{"x", 0}, {"<2.5>", 1}}, abcd, "x, <2.5>", "<= [<2.5>]"},
      {{{"x", -1}, {"y", 0}}, abcd, "x, y", "[x] , [y]"},
  };
  for (const ListCase& test : cases) {
    SCOPED_TRACE(test.text);
    EXPECT_EQ(CategoryListText(test.list, test.order), test.text);
    CSExtListBoxHiliteArray highlights;
    AddCategoryListHighlights(test.list, test.order, highlights, 3);
    EXPECT_EQ(Describe(highlights), test.highlights);
    for (const EXTLISTBOXHILITESTRUCT& item : highlights)
      EXPECT_EQ(item.column, 3);
  }
}

TEST(CategoryListTexts, IntervalTextsAndTheirParts) {
  // The test is about shape, not usable bounds: "<;>" passes with both bounds empty, while a sign,
  // a decimal point, a square bracket or a second semicolon fails.
  const struct {
    const char* name;
    bool interval;
  } names[] = {{"<1;5)", true}, {"<7>", true}, {"(12)", true}, {"<-5>", false}, {"<2.5>", false},
               {"<>", false},   {"<;>", true}, {"[1;5]", false}, {"<1;2;3>", false}, {"<1;5", false}};
  for (const auto& test : names) {
    SCOPED_TRACE(test.name);
    EXPECT_EQ(IsIntervalText(test.name), test.interval);
  }
  // The flags choose, in order, the left bracket, left bound, right bound and right bracket. A
  // name that is no interval text gives nullopt, which callers can tell from a chosen part.
  EXPECT_EQ(IntervalTextParts("<1;5)", true, true, true, true), "<1;5)");
  EXPECT_EQ(IntervalTextParts("<1;5)", true, true, false, false), "<1");
  EXPECT_EQ(IntervalTextParts("<1;5)", false, false, true, true), "5)");
  EXPECT_EQ(IntervalTextParts("<7>", false, true, false, false), "7");
  EXPECT_EQ(IntervalTextParts("<7>", true, false, false, true), "<>");
  EXPECT_EQ(IntervalTextParts("<2.5>", true, true, true, true), std::nullopt);
}

TEST(CategoryListTexts, JsonAndItemStyles) {
  // The objects are joined by commas without enclosing array brackets, and a quote in a name
  // becomes an entity rather than a backslash escape.
  EXPECT_EQ(CategoryListJson({{"x", 0}, {"a\"b", 1}}), "{\"Category\":\"x\"},{\"Category\":\"a&quot;b\"}");
  EXPECT_EQ(CategoryListJson({}), "");

  CSExtListBoxHiliteArray highlights;
  highlights.m_secondDefaultFont = 2;
  highlights.m_defaultStyle = 7;
  // Each default colour is different, so the checks show which slot was used: 1 and 3 colour a
  // separator's text, 2 and 4 a category's background.
  highlights.m_defaultColors = {0, Rgb(1, 2, 3), Rgb(4, 5, 6), Rgb(7, 8, 9), Rgb(10, 11, 12)};
  AddCategoryListHighlights({{"a", 0}, {"c", 2}}, CategoryOrder{false, 3}, highlights, 1);
  ASSERT_EQ(highlights.GetSize(), 3);
  const EXTLISTBOXHILITESTRUCT& category = highlights[0];
  EXPECT_EQ(category.font, 2);
  EXPECT_EQ(category.style, 7);
  EXPECT_EQ(category.italicOverhang, 1);
  EXPECT_EQ(category.textColor, Rgb(128, 0, 0));
  EXPECT_EQ(category.selTextColor, Rgb(255, 255, 0));
  EXPECT_EQ(category.backColor, Rgb(4, 5, 6));
  EXPECT_EQ(category.selBackColor, Rgb(10, 11, 12));
  const EXTLISTBOXHILITESTRUCT& separator = highlights[1];
  EXPECT_EQ(separator.text, ",");
  EXPECT_EQ(separator.font, kHiliteFontNone);
  EXPECT_EQ(separator.italicOverhang, 1);
  EXPECT_EQ(separator.textColor, Rgb(1, 2, 3));
  EXPECT_EQ(separator.selTextColor, Rgb(7, 8, 9));
}

} // namespace
} // namespace zelkor
