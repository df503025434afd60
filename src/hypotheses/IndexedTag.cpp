/*
 * Splits a loop tag into its item name and index, finds the item in a caller's name list, and
 * words the answers for bad tags. ReadIndexedTag runs first, and the matchers and IndexInLoop work
 * on its result. The views it returns point into the caller's tag text, which must outlive them.
 */
#include "hypotheses/IndexedTag.h"

#include <cstdlib>

#include "core/values/Numbers.h"
#include "core/texts/Texts.h"
#include "model/CTagQZObjectArrayMap.h"

namespace zelkor {
namespace {

constexpr int kIndexedMeasureDecimals = 10;

bool AnswerWithTag(std::string& text, std::string_view message, std::string_view tag) {
  text = std::string(message) + std::string(tag);
  return false;
}

} // namespace

std::optional<IndexedTag> ReadIndexedTag(std::string_view tag, std::string_view prefix) {
  // The size test comes first because it keeps the subscript in bounds. A tag equal to the prefix,
  // with no dot after it, gives none.
  if (tag.size() <= prefix.size() || tag[prefix.size()] != '.' || !StartsWithNoCase(tag, prefix))
    return std::nullopt;
  IndexedTag read;
  read.tag = tag;
  read.rest = tag.substr(prefix.size() + 1);
  const size_t hash = read.rest.find('#');
  // With prefix "InterestMeasure", the tag "InterestMeasure.Value#2" gives rest "Value#2", item
  // "Value" and index 2.
  read.item = read.rest.substr(0, hash);
  if (hash != std::string_view::npos) {
    read.hasIndex = true;
    // strtol reads as atol does, but saturates instead of overflowing.
    const std::string number(read.rest.substr(hash + 1));
    read.index = std::strtol(number.c_str(), nullptr, 10);
  }
  return read;
}

int32_t MatchItemByBeginning(const IndexedTag& tag, std::span<const std::string_view> items) {
  // The first hit wins, so a name that begins another one must stand after it: with "Value" listed
  // before "ValueText", the rest "ValueText#1" would give "Value".
  for (size_t i = 0; i < items.size(); ++i)
    if (StartsWithNoCase(tag.rest, items[i]))
      return static_cast<int32_t>(i);
  return -1;
}

int32_t MatchItemExactly(const IndexedTag& tag, std::span<const std::string_view> items) {
  for (size_t i = 0; i < items.size(); ++i)
    if (EqualsNoCase(tag.item, items[i]))
      return static_cast<int32_t>(i);
  return -1;
}

// Compared as long before a caller narrows it, so a saturated index is refused. A tag without '#'
// has index 0 and passes whenever count is positive.
bool IndexInLoop(const IndexedTag& tag, int32_t count) { return tag.index >= 0 && tag.index < count; }

bool AnswerUnknownParam(std::string& text, std::string_view tag) {
  return AnswerWithTag(text, "Unknown param name - ", tag);
}

bool AnswerIndexOutOfRange(std::string& text, std::string_view tag) {
  return AnswerWithTag(text, "Loop index out of range - ", tag);
}

bool AnswerMissingIndex(std::string& text, std::string_view tag) {
  return AnswerWithTag(text, "Missing loop index number - ", tag);
}

bool LookupIndexedLoop(std::string_view mapTag, std::span<const std::string_view> loops, std::string_view name,
                       TagArray*& array) {
  CTagQZObjectArrayMap map{std::string(mapTag)};
  for (std::string_view loop : loops)
    (void)map.Add(loop, nullptr); // always true
  return map.Lookup(name, array);
}

std::string FormatMeasureValue(double value, bool trimmed) {
  if (IsNaN(value))
    return "undef.";
  return trimmed ? FormatDoubleTrimmed(value, kIndexedMeasureDecimals) : FormatDouble(value, kIndexedMeasureDecimals);
}

} // namespace zelkor
