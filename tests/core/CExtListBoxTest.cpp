/*
 * Checks how a list line with tab-separated texts becomes plain text with padded columns. TextList
 * supplies the raw text, and FormatLine fits each part into its column's width, with one space
 * between columns.
 */
#include "core/CExtListBox.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zelkor {
namespace {

class TextList : public CExtListBox {
public:
  using CExtListBox::CExtListBox;
  std::vector<std::string> texts;
  // The index is not checked; a line must have been added to texts first.
  void GetItemText(int32_t line, std::string& text) const override { text = texts[line]; }
};

TEST(CExtListBoxTest, FormatLineLaysTabSeparatedColumnsOut) {
  // 40 dialog units make 10 characters, 22 make 5.
  const ExtListBoxColumn columns[] = {{40, TextAlign::Left}, {22, TextAlign::Right}, {1000, TextAlign::Left}};
  // 28 units make 7 characters: "ab" gets 2 spaces before and 3 after, then comes the separating
  // space. "extra" has no column and is dropped.
  const ExtListBoxColumn centred[] = {{28, TextAlign::Center}, {0, TextAlign::Left}};
  struct Case {
    std::span<const ExtListBoxColumn> columns;
    std::string text;
    std::string line;
  };
  const Case cases[] = {
      {columns, "0h 0m 1s\t33 %\t. Loading", "0h 0m 1s    33 % . Loading"},
      {columns, "\t  Ok\tLoading", "              Ok Loading"},
      {columns, "\t     \tLoading", "                 Loading"},
      // A text wider than its cell is kept whole and pushes the rest along.
      {columns, "123h 59m 59s\t100 %\tLong", "123h 59m 59s 100 % Long"},
      {columns, "only one column", "only one column"},
      {centred, "ab\tcd\textra", "  ab    cd"},
      {{}, "no\tcolumns", "no\tcolumns"},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.text);
    TextList list(test.columns);
    list.texts.push_back(test.text);
    EXPECT_EQ(list.FormatLine(0), test.line);
  }
}

} // namespace
} // namespace zelkor
