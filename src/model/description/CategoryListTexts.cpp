/*
 * Turns a list of categories into plain text, JSON or highlight items. The text and highlight
 * forms first try to shorten neighbouring categories to a range and otherwise list each name.
 * Ranges rest on the positions in ListedCategory, checked by IsConsecutive, while interval names
 * are taken apart by IntervalTextParts so that only the bounds that matter are shown. The two
 * forms have different thresholds: two neighbours can make a range in highlights, but plain text
 * needs three.
 */
#include "model/description/CategoryListTexts.h"

#include <algorithm>
#include <cstdlib>

#include "core/values/Numbers.h"
#include "core/texts/TextEscape.h"

namespace zelkor {

namespace {

constexpr uint32_t kCategoryTextColor = Rgb(128, 0, 0);
constexpr uint32_t kCategorySelTextColor = Rgb(255, 255, 0);


void AddSeparator(CSExtListBoxHiliteArray& highlights, intptr_t column, std::string text) {
  highlights.Add(highlights.MakeItem(column, std::move(text)));
}

// The category as one item: the chosen parts of its interval name, or the
// whole name when it is not an interval text.
void AddIntervalHighlight(CSExtListBoxHiliteArray& highlights, intptr_t column, std::string_view name,
                          bool leftBracket, bool leftValue, bool rightValue, bool rightBracket) {
  // The name is used whole when the parts come back empty-handed, so a category never vanishes
  // from the line.
  std::optional<std::string> parts = IntervalTextParts(name, leftBracket, leftValue, rightValue, rightBracket);
  AddCategoryHighlight(highlights, column, parts ? std::move(*parts) : std::string(name));
}

bool IsFirst(const ListedCategory& category) { return category.position == 0; }

// The test for a negative position matters when count is 0: an X-category at -1 would otherwise
// equal count - 1.
bool IsLast(const ListedCategory& category, const CategoryOrder& order) {
  return category.position >= 0 && category.position == order.count - 1;
}

// The range forms of an ordered list; false when none fits.
bool AddRangeHighlights(const std::vector<ListedCategory>& list, const CategoryOrder& order,
                        CSExtListBoxHiliteArray& highlights, intptr_t column) {
  // The list must not be empty and its positions must be consecutive; the caller checks both.
  // Items are added only on paths that return true, so after false the caller can start its comma
  // list on an untouched line.
  const ListedCategory& first = list.front();
  const ListedCategory& last = list.back();
  const bool pair = IsConsecutive(list, 2);
  if (IsFirst(first)) {
    // From the first category on, the lower bound says nothing, so only the upper one is shown: a
    // last name "<1;5)" gives "<" and "5", while "<1;5>" gives "<=" and "5". One category is
    // enough for this.
    if (IsIntervalText(last.name)) {
      AddSeparator(highlights, column, last.name.back() == '>' ? "<=" : "<");
      AddIntervalHighlight(highlights, column, last.name, false, false, true, false);
      return true;
    }
    // Names that are not intervals need at least two categories; a single one is shown by its
    // name.
    if (pair) {
      AddSeparator(highlights, column, "<=");
      AddCategoryHighlight(highlights, column, last.name);
      return true;
    }
  }
  if (IsLast(last, order)) {
    // The mirror case at the end of the order: a first name "<8;10)" gives ">=" and "8", and
    // "(8;10)" gives ">" and "8".
    if (IsIntervalText(first.name)) {
      AddSeparator(highlights, column, first.name.front() == '<' ? ">=" : ">");
      AddIntervalHighlight(highlights, column, first.name, false, true, false, false);
      return true;
    }
    if (pair) {
      AddSeparator(highlights, column, ">=");
      AddCategoryHighlight(highlights, column, first.name);
      return true;
    }
  }
  if (!pair)
    return false;
  // Two intervals merge into one by their outer bounds: "<1;5)" and "<5;9)" show as "<1;5", ";",
  // "9)" without the space between items.
  if (IsIntervalText(first.name) && IsIntervalText(last.name)) {
    AddIntervalHighlight(highlights, column, first.name, true, true, false, false);
    AddSeparator(highlights, column, ";");
    AddIntervalHighlight(highlights, column, last.name, false, false, true, true);
    return true;
  }
  // Two plain names in the middle of the order are no shorter as a range, so they go to the comma
  // list.
  if (!IsConsecutive(list, 3))
    return false;
  AddCategoryHighlight(highlights, column, first.name);
  AddSeparator(highlights, column, "..");
  AddCategoryHighlight(highlights, column, last.name);
  return true;
}

} // namespace

bool IsIntervalText(std::string_view name) {
  // At least three characters means that the inner part is not empty, so all_of below cannot
  // succeed on nothing.
  if (name.size() < 3)
    return false;
  if ((name.front() != '(' && name.front() != '<') || (name.back() != ')' && name.back() != '>'))
    return false;
  const std::string_view inner = name.substr(1, name.size() - 2);
  const auto separators = std::count(inner.begin(), inner.end(), ';');
  if (separators == 1)
    return true;
  return separators == 0 && std::all_of(inner.begin(), inner.end(), IsDigit);
}

// For "<1;5)", the left bracket and left value give "<1", the right value and right bracket give
// "5)", and all four give the name back.
std::optional<std::string> IntervalTextParts(std::string_view name, bool leftBracket, bool leftValue, bool rightValue,
                                             bool rightBracket) {
  if (!IsIntervalText(name))
    return std::nullopt;
  std::string text;
  if (leftBracket)
    text += name.front();
  const std::string_view inner = name.substr(1, name.size() - 2);
  const size_t separator = inner.find(';');
  if (separator != std::string_view::npos) {
    if (leftValue)
      text += inner.substr(0, separator);
    if (leftValue && rightValue)
      text += ';';
    if (rightValue)
      text += inner.substr(separator + 1);
  } else if (leftValue || rightValue) {
    // A single value such as <7>: it is both ends.
    text += inner;
  }
  if (rightBracket)
    text += name.back();
  return text;
}

// Steps of one pass in either direction, so positions 4, 3, 2 count like 2, 3, 4. An empty list
// fails even with a minimum of 0, and a single category passes a minimum of 1 whatever its
// position.
bool IsConsecutive(const std::vector<ListedCategory>& list, size_t minimum) {
  if (list.size() < minimum || list.empty())
    return false;
  for (size_t i = 1; i < list.size(); ++i) {
    const int32_t previous = list[i - 1].position;
    const int32_t current = list[i].position;
    if (previous < 0 || current < 0 || std::abs(current - previous) != 1)
      return false;
  }
  return true;
}

std::string CategoryListText(const std::vector<ListedCategory>& list, const CategoryOrder& order) {
  if (list.empty())
    return {};
  // A list covering the whole order takes the first form, "<= " and the last name, because the
  // front is tested before the back.
  if (order.ordered && IsConsecutive(list, 3)) {
    if (IsFirst(list.front()))
      return "<= " + list.back().name;
    if (IsLast(list.back(), order))
      return ">= " + list.front().name;
    return list.front().name + "..." + list.back().name;
  }
  std::string text;
  for (const ListedCategory& category : list) {
    // Compares addresses, not names, so a repeated name still gets its separator.
    if (&category != &list.front())
      text += ", ";
    text += category.name;
  }
  return text;
}

std::string CategoryJson(std::string_view name) { return "{\"Category\":\"" + HtmlEncode(name) + "\"}"; }

std::string CategoryListJson(const std::vector<ListedCategory>& list) {
  std::string json;
  for (const ListedCategory& category : list) {
    if (&category != &list.front())
      json += ',';
    json += CategoryJson(category.name);
  }
  return json;
}

void AddCategoryHighlight(CSExtListBoxHiliteArray& highlights, intptr_t column, std::string text) {
  EXTLISTBOXHILITESTRUCT item = highlights.MakeItem(column, std::move(text));
  // A non-zero array style replaces the explicit font and colours, which are then left as MakeItem
  // set them.
  if (highlights.m_categoryStyle != 0) {
    item.style = highlights.m_categoryStyle;
    highlights.Add(std::move(item));
    return;
  }
  item.font = highlights.m_secondDefaultFont;
  item.textColor = kCategoryTextColor;
  item.selTextColor = kCategorySelTextColor;
  highlights.Add(std::move(item));
}

void AddCategoryListHighlights(const std::vector<ListedCategory>& list, const CategoryOrder& order,
                               CSExtListBoxHiliteArray& highlights, intptr_t column) {
  if (list.empty())
    return;
  // The minimum of 1 lets a single interval category at either end of the order take its short
  // form.
  if (order.ordered && IsConsecutive(list, 1) && AddRangeHighlights(list, order, highlights, column))
    return;
  for (const ListedCategory& category : list) {
    if (&category != &list.front())
      AddSeparator(highlights, column, ",");
    AddCategoryHighlight(highlights, column, category.name);
  }
}

} // namespace zelkor
