/*
 * Answers export tags about a pair of contingency tables, one per set of rows, and stores and
 * words the pair. GetTagValue tries whole names first, then the quantifier loop, then the row,
 * cell and column loops that FindLoop recognises, and last the base class. GetTagArrayCount must
 * give the same loop lengths that GetTagValue checks indexes against. Set 0 is the first table and
 * set 1 the second throughout, and the position of a name in the arrays below carries meaning.
 */
#include "hypotheses/CQZHypothesisDK.h"

#include <array>
#include <optional>
#include <vector>

#include "core/texts/Texts.h"
#include "core/values/Numbers.h"
#include "hypotheses/IndexedTag.h"
#include "schema/results/HypothesisFrequencies.h"
#include "tasks/CQZDKQuantifierSettings.h"
#include "tasks/CQZTaskDK.h"

namespace zelkor {
namespace {

// The position is the set number, matching the order of the tables array in GetTagValue.
constexpr std::array<std::string_view, 2> kSetPrefixes{"FirstSet", "SecondSet"};
constexpr std::string_view kColumnLoop = "ColumnCategory";
constexpr std::string_view kDKInterestMeasure = "InterestMeasure";
// The order is relied on: entries 0 and 1 are the sets' row loops, and adding 2 gives the cell
// loop of the same set, so set 1 has its cells at entry 3.
constexpr std::array<std::string_view, 6> kLoops{"FirstSet.Row",   "SecondSet.Row", "FirstSet.Cell",
                                                 "SecondSet.Cell", kColumnLoop,     kDKInterestMeasure};
// The items of the task's quantifiers on the hypothesis, as an SD4ft
// hypothesis has them.
constexpr std::array<std::string_view, 6> kMeasureItems{"QuantifierID",           "Value", "Name", "ShortName",
                                                        "SDQuantifierSourceType", "Notice"};
// Follows the order of kMeasureItems, since MeasureTag casts the matched position to it. RowItem
// and CellItem depend on their name arrays in the same way.
enum class MeasureItem { ID, Value, Name, ShortName, SourceType, Notice };
constexpr std::array<std::string_view, 3> kRowItems{"Category", "Frequencies", "Sum"};
constexpr std::array<std::string_view, 6> kCellItems{"Frequency", "RowCategory", "ColumnCategory", "RowSum",
                                                     "RowStart",  "RowEnd"};
constexpr std::array<std::string_view, 1> kColumnItems{"Name"};
enum class RowItem { Category, Frequencies, Sum };
enum class CellItem { Frequency, RowCategory, ColumnCategory, RowSum, RowStart, RowEnd };

std::string Count(double value) { return std::to_string(RoundToInt(value)); }

// Gives an empty text for a null attribute or an index outside its categories, so a table with
// more columns than the attribute has categories still exports.
std::string CategoryName(const CQZAttribute* attribute, int32_t index) {
  if (attribute == nullptr || index < 0 || index >= attribute->Categories().GetSize())
    return {};
  return attribute->Categories().GetCategory(index)->GetCategoryName();
}

// Joins one row's counts with tabs, with none at the end: counts 3, 0 and 7 give three fields and
// two tabs.
std::string RowFrequencies(const CKLCetnost& table, int32_t row) {
  std::string text;
  for (int32_t column = 0; column < table.GetL(); ++column)
    text += (column == 0 ? "" : "\t") + Count(table.GetCellValue(row, column));
  return text;
}

// The loop a tag reads from: a set's rows or cells, or the columns.
struct DKLoop {
  // Views one of the constants above, so it stays valid after FindLoop returns.
  std::string_view prefix; // without its dot
  int32_t set = -1;        // -1: the column loop
  bool cells = false;
};

// An empty result tells GetTagValue to hand the name to the base class.
std::optional<DKLoop> FindLoop(std::string_view name) {
  for (size_t set = 0; set < kSetPrefixes.size(); ++set)
    for (const bool cells : {false, true}) {
      const std::string_view prefix = kLoops[set + (cells ? 2 : 0)];
      if (ReadIndexedTag(name, prefix))
        return DKLoop{prefix, static_cast<int32_t>(set), cells};
    }
  // Only the prefix is set, so the set keeps its default of -1, which marks the column loop.
  if (ReadIndexedTag(name, kColumnLoop))
    return DKLoop{kColumnLoop};
  return std::nullopt;
}

// The task's SDKL quantifier settings in its order; empty for a task of
// another procedure.
std::vector<const CQZDKQuantifierSettings*> TaskQuantifiers(const CQZTaskTop* task) {
  const auto* own = dynamic_cast<const CQZTaskDK*>(task);
  if (own == nullptr)
    return {};
  // Kept in a local so that both iterators come from the same snapshot.
  const auto settings = own->GetQuantifiers().Snapshot();
  return {settings.begin(), settings.end()};
}

// Checks the item, then that an index is present, then its range, and each failure has its own
// answer. The quantifier is read only after all three pass.
bool MeasureTag(const CDKCetnost& pair, const std::vector<const CQZDKQuantifierSettings*>& quantifiers,
                const IndexedTag& tag, std::string& text) {
  const int32_t item = MatchItemByBeginning(tag, kMeasureItems);
  if (item < 0)
    return AnswerUnknownParam(text, tag.tag);
  if (!tag.hasIndex)
    return AnswerMissingIndex(text, tag.tag);
  if (!IndexInLoop(tag, static_cast<int32_t>(quantifiers.size())))
    return AnswerIndexOutOfRange(text, tag.tag);
  const CQZDKQuantifierSettings& setting = *quantifiers[static_cast<size_t>(tag.index)];
  const CDBDKQuantifierSettings* row = setting.GetQuantifierRecord();
  // Either of these may be null; the items that depend on it then give an empty text.
  const CDBObjectList* type = row->GetQuantifierType();
  const CDBObjectList* source = row->GetSourceType();
  switch (static_cast<MeasureItem>(item)) {
    case MeasureItem::ID: text = std::to_string(row->GetID()); break;
    case MeasureItem::Value: text = FormatMeasureValue(setting.ComputeValue(pair), true); break;
    case MeasureItem::Name: text = type == nullptr ? std::string() : type->GetName(); break;
    case MeasureItem::ShortName: text = type == nullptr ? std::string() : type->GetShortName(); break;
    case MeasureItem::SourceType: text = source == nullptr ? std::string() : source->GetShortName(); break;
    case MeasureItem::Notice: text = type == nullptr ? std::string() : type->GetNotice(); break;
  }
  return true;
}

} // namespace

// A table without rows or without columns stores nothing and still counts as success.
bool DKHypothesisShape::AddFrequencies(DetailRow& detail, const Table& pair) {
  if (detail.GetRows() <= 0 || detail.GetCols() <= 0)
    return true;
  return AddDKFrequencies(detail, CellsOf(pair.First()), CellsOf(pair.Second()));
}

std::string CQZHypothesisDK::GetText() const {
  return HypothesisTexts::SetDifferenceTableText(*this, GetAttributeName(0), GetAttributeName(1));
}

void CQZHypothesisDK::GetHighlightParts(CSExtListBoxHiliteArray& list, intptr_t key) const {
  HypothesisTexts::AddSetDifferenceTableParts(*this, list, key, GetAttributeName(0), GetAttributeName(1));
}

std::string CQZHypothesisDK::GetSetText(size_t set) const {
  return set == 0 ? HypothesisTexts::FirstSetTableText(*this, GetAttributeName(0), GetAttributeName(1))
                  : HypothesisTexts::SecondSetTableText(*this, GetAttributeName(0), GetAttributeName(1));
}

// Each recognised name or loop is answered here for good, errors included; only a name that
// matches none of them reaches the base class.
bool CQZHypothesisDK::GetTagValue(std::string& text, std::string_view name) {
  const std::array<const CKLCetnost*, 2> tables{&GetTable().First(), &GetTable().Second()};
  if (EqualsNoCase(name, "RowAttribute") || EqualsNoCase(name, "ColumnAttribute")) {
    text = GetAttributeName(EqualsNoCase(name, "RowAttribute") ? 0 : 1);
    return true;
  }
  if (EqualsNoCase(name, "ColumnCategories")) {
    text.clear();
    // The width is taken from the first table, as it is for the column loop.
    for (int32_t column = 0; column < tables[0]->GetL(); ++column)
      text += (column == 0 ? "" : "\t") + CategoryName(GetAttribute(1), column);
    return true;
  }
  for (size_t set = 0; set < kSetPrefixes.size(); ++set) {
    if (EqualsNoCase(name, std::string(kSetPrefixes[set]) + ".Sum")) {
      text = Count(tables[set]->GetSum());
      return true;
    }
    if (EqualsNoCase(name, std::string(kSetPrefixes[set]) + ".Name")) {
      text = GetSetText(set);
      return true;
    }
  }
  if (const std::optional<IndexedTag> measure = ReadIndexedTag(name, kDKInterestMeasure))
    return MeasureTag(GetTable(), TaskQuantifiers(GetTask()), *measure, text);
  const std::optional<DKLoop> loop = FindLoop(name);
  if (!loop)
    return TableHypothesis::GetTagValue(text, name);
  // FindLoop matched this same name and prefix, so the optional holds a value.
  const IndexedTag tag = *ReadIndexedTag(name, loop->prefix);
  // The column loop belongs to neither set and borrows the first table for its width.
  const CKLCetnost& table = *tables[loop->set < 0 ? 0 : static_cast<size_t>(loop->set)];
  const int32_t width = table.GetL();
  if (loop->set < 0) {
    if (MatchItemExactly(tag, kColumnItems) < 0)
      return AnswerUnknownParam(text, name);
    if (!IndexInLoop(tag, width))
      return AnswerIndexOutOfRange(text, name);
    text = CategoryName(GetAttribute(1), static_cast<int32_t>(tag.index));
    return true;
  }
  const int32_t item = loop->cells ? MatchItemExactly(tag, kCellItems) : MatchItemExactly(tag, kRowItems);
  if (item < 0)
    return AnswerUnknownParam(text, name);
  // Cells are numbered through the whole table, so 3 rows of 4 columns allow indexes 0 to 11. A
  // width of 0 makes the loop empty, which keeps the division below from being reached.
  if (!IndexInLoop(tag, loop->cells ? table.GetK() * width : table.GetK()))
    return AnswerIndexOutOfRange(text, name);
  const auto n = static_cast<int32_t>(tag.index);
  if (!loop->cells) {
    switch (static_cast<RowItem>(item)) {
      case RowItem::Category: text = CategoryName(GetAttribute(0), n); break;
      case RowItem::Frequencies: text = RowFrequencies(table, n); break;
      case RowItem::Sum: text = Count(table.RowSum(n)); break;
    }
    return true;
  }
  // Cells run row by row: with a width of 4, index 6 is row 1, column 2.
  const int32_t row = n / width;
  const int32_t column = n % width;
  switch (static_cast<CellItem>(item)) {
    case CellItem::Frequency: text = Count(table.GetCellValue(row, column)); break;
    case CellItem::RowCategory: text = CategoryName(GetAttribute(0), row); break;
    case CellItem::ColumnCategory: text = CategoryName(GetAttribute(1), column); break;
    case CellItem::RowSum: text = Count(table.RowSum(row)); break;
    // These two flags mark where a row begins and ends in the flat cell loop. With a width of 4,
    // index 7 is column 3 and ends its row; in a one-column table each cell does both.
    case CellItem::RowStart: text = column == 0 ? "Y" : "N"; break;
    case CellItem::RowEnd: text = column == width - 1 ? "Y" : "N"; break;
  }
  return true;
}

// The loops of this class are looked up only when the base does not know the name.
bool CQZHypothesisDK::GetTagArray(TagArray*& array, std::string_view name) {
  return TableHypothesis::GetTagArray(array, name) || LookupIndexedLoop("MtbExport.QZHypothesisDK.Array", kLoops, name, array);
}

int32_t CQZHypothesisDK::GetTagArrayCount(const TagArray* array, std::string_view name) {
  const CKLCetnost& table = GetTable().First();
  for (size_t set = 0; set < kSetPrefixes.size(); ++set) {
    // Each set's loops are measured on its own table, while the column loop below uses the first.
    const CKLCetnost& own = set == 0 ? GetTable().First() : GetTable().Second();
    if (EqualsNoCase(name, kLoops[set]))
      return own.GetK();
    if (EqualsNoCase(name, kLoops[set + 2]))
      return own.GetK() * own.GetL();
  }
  if (EqualsNoCase(name, kColumnLoop))
    return table.GetL();
  // A task of another type yields an empty list, so the loop has no items.
  if (EqualsNoCase(name, kDKInterestMeasure))
    return static_cast<int32_t>(TaskQuantifiers(GetTask()).size());
  return TableHypothesis::GetTagArrayCount(array, name);
}

} // namespace zelkor
