/*
 * Looks up fixed texts by number with a binary search over a compiled-in table, and fills
 * arguments into them. The lookups share one search that yields an entry or null; the line lookup
 * builds on the text lookup and cuts one line out of the result. The views returned point into
 * string literals, so they stay valid for the whole run and need no release. Only the filled-in
 * text is a new string.
 */
#include "core/texts/StringTable.h"

#include <algorithm>

namespace zelkor {
namespace {

// A text of several lines separates them with '\n' and has none after the last, so the last line
// ends where the text ends.
struct ResourceString {
  uint32_t id;
  std::string_view text;
};

// Sorted by identifier.
constexpr ResourceString kStringTable[] = {
    {28672, "Yes"},
    {28673, "No"},
    {28674, "Monday\nTuesday\nWednesday\nThursday\nFriday\nSaturday\nSunday"},
    {28675, "January\nFebruary\nMarch\nApril\nMay\nJun\nJuly\nAugust\nSeptember\nOctober\nNovember\nDecember"},
    {28676, "january\nfebruary\nmarch\napril\nmay\njun\njuly\naugust\nseptember\noctober\nnovember\ndecember"},
    {28677, "january\nfebruary\nmarch\napril\nmay\njun\njuly\naugust\nseptember\noctober\nnovember\ndecember"},
    {28678, "Jan\nFeb\nMar\nApr\nMai\nJun\nJul\nAug\nSep\nOct\nNov\nDec"},
    {28928, "Please, select a item you want to work with."},
    {29955, "27.19.01"},
    {29956, "18 Dec 2022"},
    {30224, "Initialization of generation fails!"},
    {30226, "Generation fails!"},
    {30230, "Generation succesfully finished."},
    {30233, "Cannot remove results from task!"},
    {30234, "Too many hypotheses found! Generation of hypotheses has been interrupted!"},
    {30368, "The second set is treated as a subset specification to the first set (i.e. Set1 versus Set1 & Set2)\n"
            "The comparison of the first set versus the second set"},
    {30371, "Sets must differ in all rows (i.e. not overlapping sets)\n"
            "Sets must differ in at least one row (i.e. partially overlapping sets are allowed)"},
    {30464, "The type of coefficient does not fit the attribute '%s': boolean coefficients need a boolean attribute, "
            "and a boolean attribute allows only one category or boolean coefficients!"},
    {30465, "The boolean attribute '%s' allows coefficients of length 1 only!"},
    {30466, "Cedent %s '%s' cannot reach its minimal length: it has fewer literals defined!"},
    {30467, "Minimal length of the partial cedent %s '%s' is greater than the maximal length of its cedent!"},
    {30470, "Coefficient minimal length for attribute '%s' is greater than the number of its categories!"},
    {30471, "Coefficient minimal length for attribute '%s' must be at least 1!"},
    {30473, "No category is selected for the one-category coefficient of attribute '%s'!"},
    {31233, "There must be at least one literal in succedent and minimal length cannot be zero!"},
    {31234, "There must be at least one literal either in the first or the second set!"},
    {31235, "There must be at least one literal in the first set and minimal length cannot be zero!"},
    {31236, "Statistical quantifiers must have value of absolute units only!"},
    {31747, "There must be at least one literal in antecedent and succedent and the minimal length cannot be zero!"},
    {31748, "There must be at least one literal either in the first or the second set!"},
    {31749, "There must be at least one literal in the first set and minimal length cannot be zero!"},
    {31750, "Quantifier %s range of %s: row exceeds number of categories in the attribute %s!"},
    {31751, "Quantifier %s range of %s: column exceeds number of categories in the attribute %s!"},
    {31752, "Quantifier %s range of %s: FROM row is greater than TO row in the attribute %s!"},
    {31753, "Quantifier %s range of %s: FROM column is greater than TO column in the attribute %s!"},
    {31755, "Statistical quantifiers must have value of absolute units only!"},
};

// The binary search relies on the table's ascending order: a row added out of order can make
// itself or other rows impossible to find.
const ResourceString* FindResourceString(uint32_t id) {
  auto it = std::lower_bound(std::begin(kStringTable), std::end(kStringTable), id,
                             [](const ResourceString& entry, uint32_t key) { return entry.id < key; });
  // The search stops at the first identifier not below the wanted one, which may be a different
  // one. Asking for 28679 lands on 28928, so the equality test turns that into null. The end test
  // must come first, because an identifier above the last row leaves nothing to read.
  return it != std::end(kStringTable) && it->id == id ? &*it : nullptr;
}

} // namespace

// A missing identifier gives an empty view, not an error; HasResourceString tells whether the
// entry exists.
std::string_view LoadResourceString(uint32_t id) {
  const ResourceString* entry = FindResourceString(id);
  return entry != nullptr ? entry->text : std::string_view();
}

bool HasResourceString(uint32_t id) { return FindResourceString(id) != nullptr; }

// The view of a line other than the last is followed by '\n', not by a terminating zero, so its
// data() must not be used as a C string.
std::string_view LoadResourceStringLine(uint32_t id, int32_t index) {
  std::string_view text = LoadResourceString(id);
  // Each round drops the front line. For 28674 and index 2, "Monday" and "Tuesday" go and
  // "Wednesday" is left in front. The loop also ends once the text runs out, so a huge index costs
  // no more rounds than there are lines.
  for (; index > 0 && !text.empty(); --index) {
    const size_t end = text.find('\n');
    // Without a further '\n' this was the last line, so the index lies past the end. For 28674,
    // index 6 gives "Sunday" and index 7 gives an empty view.
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
  }
  // A negative index skips the loop and would otherwise return the first line. On the last line
  // find gives npos, and substr then takes all that is left.
  return index < 0 ? std::string_view() : text.substr(0, text.find('\n'));
}

// Arguments beyond the last "%s" are ignored. With the single argument "A", "Cedent %s '%s'"
// becomes "Cedent A '%s'".
std::string FillIn(std::string_view format, std::initializer_list<std::string_view> arguments) {
  std::string text;
  auto next = arguments.begin();
  for (size_t i = 0; i < format.size(); ++i) {
    // The length test keeps a '%' at the very end from reading past the format. Only "%s" is
    // special: "%d" and "%%" are copied as they stand.
    if (format[i] == '%' && i + 1 < format.size() && format[i + 1] == 's' && next != arguments.end()) {
      // The argument goes straight to the output and is not scanned, so a "%s" inside an attribute
      // name stays as text and uses up no argument.
      text += *next++;
      ++i;
    } else {
      text += format[i];
    }
  }
  return text;
}

} // namespace zelkor
