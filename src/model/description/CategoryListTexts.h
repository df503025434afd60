// The compact forms of a list of categories of one attribute, as literals
// show them: the plain text (ranges of three or more neighbouring
// categories of an ordered attribute read as "<= x", ">= x" or "a...b"),
// the JSON list, and the highlight items of a list-box line. Categories
// come in as their names and their places in the attribute's ordered
// list, so the rules need no loaded attribute.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/dialogs/CSExtListBoxHiliteArray.h"

namespace zelkor {

// One category of a list: its name and its place in the attribute's
// ordered category list (-1 when it stands outside it, as an X-category).
struct ListedCategory {
  std::string name;
  int32_t position = -1;
};

// The attribute the list's categories belong to.
struct CategoryOrder {
  // Its categories are ordered, so ranges of them make sense.
  bool ordered = false;
  // How many categories its ordered list holds.
  int32_t count = 0;
};

// A name of at least 3 characters that opens with '(' or '<', closes with
// ')' or '>' and holds exactly one ';', or none and only the digits 0-9
// between its first and last character: "<1;5)", "<7>", not "<2.5>".
bool IsIntervalText(std::string_view name);
// The chosen parts of an interval-text name: its opening bracket, left
// value, right value (joined by ';' when both are asked for) and closing
// bracket. Nothing for a name that is not an interval text.
std::optional<std::string> IntervalTextParts(std::string_view name, bool leftBracket, bool leftValue, bool rightValue,
                                             bool rightBracket);

// At least `minimum` categories, each directly after or before the one
// before it in the ordered list.
bool IsConsecutive(const std::vector<ListedCategory>& list, size_t minimum);

std::string CategoryListText(const std::vector<ListedCategory>& list, const CategoryOrder& order);
// The JSON texts {"Category":"name"} of the categories, HTML-escaped,
// joined by ","; the caller puts the brackets around them.
std::string CategoryJson(std::string_view name);
std::string CategoryListJson(const std::vector<ListedCategory>& list);

// One item in the category style: the array's second font, dark red text
// on a normal line and yellow on a selected one.
void AddCategoryHighlight(CSExtListBoxHiliteArray& highlights, intptr_t column, std::string text);
// The items that show the list in one column of a line: separators in the
// line's own style, categories (or the parts of their interval names) in
// the category style.
void AddCategoryListHighlights(const std::vector<ListedCategory>& list, const CategoryOrder& order,
                               CSExtListBoxHiliteArray& highlights, intptr_t column);

} // namespace zelkor
