/*
 * Answers export tags about a histogram hypothesis and builds its text, JSON and match against
 * knowledge rules. A loop's tags pass through three methods that must agree: GetTagArray finds the
 * loop by name, GetTagArrayCount gives its length, and GetTagValue reads one item at the index in
 * the tag. Values come from the counted table, the attribute and the task's quantifier settings.
 * GetTagValue and GetTagArrayCount leave other names to TableHypothesis.
 */
#include "hypotheses/CQZHypothesisCF.h"

#include <optional>

#include "core/values/Numbers.h"
#include "core/texts/Texts.h"
#include "hypotheses/IndexedTag.h"
#include "hypotheses/KnowledgeMatch.h"
#include "model/CQZObjectArray.h"
#include "schema/results/HypothesisFrequencies.h"
#include "schema/tasks/CDBCFQuantifierSettings.h"
#include "tasks/CQZTaskCF.h"

namespace zelkor {
namespace {

constexpr std::string_view kCFInterestMeasure = "InterestMeasure";
constexpr std::string_view kCFQuantifierValue = "QuantifierValue";
constexpr std::string_view kCFFrequencyLoop = "CFFrequencyI";
// The names GetTagArray looks up; a loop added here also needs a branch in GetTagValue and in
// GetTagArrayCount.
constexpr std::array<std::string_view, 3> kCFLoops{kCFInterestMeasure, kCFQuantifierValue, kCFFrequencyLoop};

// The enumerators follow the order of the item names below, because the matched position is cast
// straight to this type: position 4 is Notice.
enum class CFQuantifierItem { ID, Value, Name, ShortName, Notice, HistogramValueType };
constexpr std::array<std::string_view, 6> kCFQuantifierItems{
    "CFQuantifierID", "Value", "Name", "ShortName", "Notice", "DBCFQuantifierHistogramValueType"};
enum class CFFrequencyItem { Column, Frequency, Category };
constexpr std::array<std::string_view, 3> kCFFrequencyItems{"Column", "Frequency", "Category"};

// Null for a null task as well as for a task of another type, since dynamic_cast passes a null
// pointer through. Callers test the result before using it.
const CSortQZCFQuantifierSettingsOrderArray* CFQuantifiersOf(const CQZTaskTop* task) {
  const auto* cf = dynamic_cast<const CQZTaskCF*>(task);
  return cf == nullptr ? nullptr : &cf->GetQuantifiers();
}

std::string CFNameOf(const CDBObjectList* row) { return row == nullptr ? std::string() : row->GetName(); }

} // namespace

// For a task of another type the array's one slot is null, and MakeRow then passes on a null
// literal record.
std::array<CQZCFLiteralSettings*, 1> CFHistogramSettings::Find(CQZTaskTop* task, const CDBCFLiteralSettings* literal) {
  auto* cf = dynamic_cast<CQZTaskCF*>(task);
  if (cf == nullptr)
    return {};
  return {cf->GetCedents().FindLiteralSettings(literal)};
}

// Having nothing to write counts as success, so false can come only from AddCFFrequencies.
bool CFHypothesisShape::AddFrequencies(DetailRow& detail, const Table& histogram) {
  if (detail.GetCols() <= 0)
    return true;
  return AddCFFrequencies(detail, CellsOf(histogram));
}

// The prefix picks the handler and its answer is final: an unknown item or a bad index under a
// known prefix does not fall back to the base.
bool CQZHypothesisCF::GetTagValue(std::string& text, std::string_view name) {
  if (ReadIndexedTag(name, kCFInterestMeasure))
    return InterestMeasureTag(text, name);
  if (const std::optional<IndexedTag> measure = ReadIndexedTag(name, kCFQuantifierValue))
    return MeasureLoopTag(GetTable(), *measure, name, false, text);
  if (ReadIndexedTag(name, kCFFrequencyLoop))
    return FrequencyTag(text, name);
  return TableHypothesis::GetTagValue(text, name);
}

// Expects a name that GetTagValue has already matched to this loop, so the optional holds a value.
bool CQZHypothesisCF::InterestMeasureTag(std::string& text, std::string_view name) const {
  const IndexedTag tag = *ReadIndexedTag(name, kCFInterestMeasure);
  const int32_t item = MatchItemByBeginning(tag, kCFQuantifierItems);
  // The item is checked before the index, so a tag wrong in both is answered as an unknown
  // parameter.
  if (item < 0)
    return AnswerUnknownParam(text, name);
  const CSortQZCFQuantifierSettingsOrderArray* settings = CFQuantifiersOf(GetTask());
  if (settings == nullptr || !IndexInLoop(tag, settings->GetSize()))
    return AnswerIndexOutOfRange(text, name);
  const CQZCFQuantifierSettings* setting = settings->GetSetting(static_cast<int32_t>(tag.index));
  const CDBCFQuantifierSettings* row = setting->GetQuantifierRecord();
  switch (static_cast<CFQuantifierItem>(item)) {
    case CFQuantifierItem::ID: text = std::to_string(row->GetID()); break;
    case CFQuantifierItem::Value:
      // Computed from the histogram at each request, not read from the quantifier's row.
      text = FormatMeasureValue(setting->ComputeValue(GetTable(), GetAttribute()), true);
      break;
    case CFQuantifierItem::Name: text = CFNameOf(row->GetQuantifierType()); break;
    case CFQuantifierItem::ShortName:
      text = row->GetQuantifierType() == nullptr ? std::string() : row->GetQuantifierType()->GetShortName();
      break;
    case CFQuantifierItem::Notice:
      text = row->GetQuantifierType() == nullptr ? std::string() : row->GetQuantifierType()->GetNotice();
      break;
    case CFQuantifierItem::HistogramValueType:
      text = row->GetHistogramValueType() == nullptr ? std::string() : row->GetHistogramValueType()->GetShortName();
      break;
  }
  return true;
}

bool CQZHypothesisCF::FrequencyTag(std::string& text, std::string_view name) const {
  const IndexedTag tag = *ReadIndexedTag(name, kCFFrequencyLoop);
  const int32_t item = MatchItemByBeginning(tag, kCFFrequencyItems);
  if (item < 0)
    return AnswerUnknownParam(text, name);
  const CQZAttribute* attribute = GetAttribute();
  // Category names are bounded by the attribute's categories, the other two items by the
  // histogram's K. A null attribute gives a count of 0, which keeps the Category case below from
  // dereferencing it.
  const int32_t count = static_cast<CFFrequencyItem>(item) == CFFrequencyItem::Category
                            ? (attribute == nullptr ? 0 : attribute->Categories().GetSize())
                            : GetTable().GetK();
  if (!IndexInLoop(tag, count))
    return AnswerIndexOutOfRange(text, name);
  const auto n = static_cast<int32_t>(tag.index);
  switch (static_cast<CFFrequencyItem>(item)) {
    case CFFrequencyItem::Column: text = std::to_string(n); break;
    case CFFrequencyItem::Frequency: text = std::to_string(RoundToInt(GetTable().GetValueAt(n))); break;
    case CFFrequencyItem::Category: text = attribute->Categories().GetCategory(n)->GetCategoryName(); break;
  }
  return true;
}

// The base is asked first, so its loop wins if both know the name.
bool CQZHypothesisCF::GetTagArray(TagArray*& array, std::string_view name) {
  return TableHypothesis::GetTagArray(array, name) ||
         LookupIndexedLoop("MtbExport.QZHypothesisCF.Array", kCFLoops, name, array);
}

int32_t CQZHypothesisCF::GetTagArrayCount(const TagArray* array, std::string_view name) {
  if (EqualsNoCase(name, kCFInterestMeasure)) {
    const CSortQZCFQuantifierSettingsOrderArray* settings = CFQuantifiersOf(GetTask());
    return settings == nullptr ? 0 : settings->GetSize();
  }
  // A fixed length: this loop runs over the frequency measures of the histogram, whatever
  // quantifiers the task has.
  if (EqualsNoCase(name, kCFQuantifierValue))
    return kMeasureLoopCount;
  if (EqualsNoCase(name, kCFFrequencyLoop))
    return GetDetailRecord() == nullptr ? 0 : GetDetailRecord()->GetCols();
  return TableHypothesis::GetTagArrayCount(array, name);
}

bool CQZHypothesisCF::GetReferencedObjects(CQZObjectArray& list) {
  (void)TableHypothesis::GetReferencedObjects(list); // always true
  // The slot can be null, as Find leaves it for a task of another type, and a null must not enter
  // the list.
  if (GetSettings()[0] != nullptr)
    (void)list.Append(GetSettings()[0]); // always appended
  return true;
}

std::string CQZHypothesisCF::GetText() const {
  return HypothesisTexts::HistogramText(*this, GetAttributeName(), AggregateViewOf<CQZTaskCF>(GetTask()));
}

std::string CQZHypothesisCF::GetJson() const {
  return HypothesisTexts::HistogramJson(*this, GetAttributeName(), AggregateViewOf<CQZTaskCF>(GetTask()));
}

void CQZHypothesisCF::GetHighlightParts(CSExtListBoxHiliteArray& list, intptr_t key) const {
  // Held in a local because its address is passed on; the pointer is valid only until this method
  // returns.
  const AggregateView aggregate = AggregateViewOf<CQZTaskCF>(GetTask());
  HypothesisTexts::AddHistogramParts(*this, list, key, GetAttributeName(), &aggregate);
}

bool CQZHypothesisCF::MatchKnowledge(const CSortDBWrapArray& rules, int32_t& code) const {
  std::vector<const BKHypothesisLiteral*> condition;
  // The cast is unchecked, so the Condition cedent must hold CQZFTLiteral objects. The vector
  // borrows them for the call and stays empty when there is no condition.
  for (const CDBWrap* literal : GetCedent(HypothesisPosition::Condition).Literals())
    condition.push_back(static_cast<const CQZFTLiteral*>(literal));
  return MatchCFKnowledge(rules, condition, GetAttribute(), GetTable(), code);
}

} // namespace zelkor
