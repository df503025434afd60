// The indexed template tags of the hypothesis loops that have no object
// array: "<loop>.<item>#<n>", such as "InterestMeasure.Value#2". The
// templates take a loop's item count from GetTagArrayCount and read each
// item through such a tag. One reader serves every hypothesis class, with
// the answers the loops give for a bad tag.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace zelkor {

class TagArray;

struct IndexedTag {
  // The tag as given, for the messages.
  std::string_view tag;
  // The text after the loop prefix and its dot.
  std::string_view rest;
  // The rest up to its first '#' (the whole rest without one).
  std::string_view item;
  bool hasIndex = false;
  // The number after the first '#', read like atol: leading blanks and a
  // sign allowed, a text that is not a number reads as 0; 0 without '#'.
  long index = 0;
};

// The tag read against a loop prefix given without its dot; none when the
// tag does not begin with the prefix and a dot (case ignored).
std::optional<IndexedTag> ReadIndexedTag(std::string_view tag, std::string_view prefix);

// The position of the first item name the rest begins with (case
// ignored), in the order given; -1 for none.
int32_t MatchItemByBeginning(const IndexedTag& tag, std::span<const std::string_view> items);
// The position of the item name that equals the item (case ignored); -1.
int32_t MatchItemExactly(const IndexedTag& tag, std::span<const std::string_view> items);

// The index lies in 0 .. count-1.
bool IndexInLoop(const IndexedTag& tag, int32_t count);

// The answers for a bad tag: the message followed by the tag, and false.
bool AnswerUnknownParam(std::string& text, std::string_view tag);
bool AnswerIndexOutOfRange(std::string& text, std::string_view tag);
bool AnswerMissingIndex(std::string& text, std::string_view tag);

// The loops without object arrays of a class, in its map named `mapTag`:
// true (the array null) when `name` is one of them.
bool LookupIndexedLoop(std::string_view mapTag, std::span<const std::string_view> loops, std::string_view name,
                       TagArray*& array);

// A measure value: "undef." for the undefined value, else 10 decimals,
// trimmed of trailing zeros or not.
std::string FormatMeasureValue(double value, bool trimmed);

// The "QuantifierValue" loop over the measures of a table by id (0 ..
// Table::kValueCount - 1): the items "Name", "Value" (10 decimals,
// trimmed of trailing zeros or not) and "Notice", matched by their
// beginning. Messages name `wholeTag`.
template <class Table>
bool MeasureLoopTag(const Table& table, const IndexedTag& tag, std::string_view wholeTag, bool trimmed,
                    std::string& text) {
  static constexpr std::string_view kItems[] = {"Name", "Value", "Notice"};
  const int32_t item = MatchItemByBeginning(tag, kItems);
  if (item < 0)
    return AnswerUnknownParam(text, wholeTag);
  if (!IndexInLoop(tag, Table::kValueCount))
    return AnswerIndexOutOfRange(text, wholeTag);
  const auto id = static_cast<int32_t>(tag.index);
  if (item == 0)
    text = Table::GetValueName(id);
  else if (item == 1)
    text = FormatMeasureValue(table.GetValue(id), trimmed);
  else
    text = Table::GetValueDescription(id);
  return true;
}

} // namespace zelkor
