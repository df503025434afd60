/*
 * Holds the four-fold table of a hypothesis and answers its tags, texts, length, equality and
 * knowledge matching. The table is a working copy of the row's four frequencies: loading fills it,
 * and Add and Save write it back before the base stores the row. Export tags are tried on the
 * table first, then on the task's quantifiers, then on the base. Quantifier values are computed on
 * request from the table, the succedent and the condition.
 */
#include "hypotheses/CQZHypothesisFT.h"

#include <array>
#include <memory>

#include "core/values/Numbers.h"
#include "core/texts/Texts.h"
#include "hypotheses/FourFoldTableTags.h"
#include "hypotheses/IndexedTag.h"
#include "hypotheses/KnowledgeMatch.h"
#include "model/cards/CKartaVlastnosti.h"
#include "model/description/CQZAttribute.h"
#include "tasks/CQZFTQuantifierSettings.h"
#include "tasks/CQZTaskFT.h"

namespace zelkor {
namespace {

constexpr std::string_view kFTInterestMeasure = "InterestMeasure";
constexpr std::string_view kFTQuantifierValue = "QuantifierValue";
// The loops GetTagArray offers. Each also has its own branch in GetTagArrayCount; a name added
// here without one would get its count from the base.
constexpr std::array<std::string_view, 2> kFTLoops{kFTInterestMeasure, kFTQuantifierValue};
constexpr std::array<HypothesisPosition, 5> kFTLengthPositions{
    HypothesisPosition::Antecedent, HypothesisPosition::Succedent, HypothesisPosition::Condition,
    HypothesisPosition::FirstSet, HypothesisPosition::SecondSet};

// Null for a task of another kind. The result points into the task and is not owned by the caller.
const CSortQZFTQuantifierSettingsOrderArray* FTQuantifiersOf(const CQZTaskTop* task) {
  const auto* ft = dynamic_cast<const CQZTaskFT*>(task);
  return ft == nullptr ? nullptr : &ft->GetQuantifiers();
}

} // namespace

CQZHypothesisFT::CQZHypothesisFT(CDBHypothesis* record, CQZTaskTop* task) : CQZHypothesis(record, task) {}

CQZHypothesisFT::CQZHypothesisFT(CQZTaskTop* task, int32_t number) : CQZHypothesis(task, number) {}

bool CQZHypothesisFT::Add() {
  // The counts must reach the record before the base inserts it, or the row would miss changes
  // made to m_table.
  GetHypothesisRecord()->SetFrequencies(m_table.a, m_table.b, m_table.c, m_table.d);
  return CQZHypothesis::Add();
}

bool CQZHypothesisFT::Save() {
  GetHypothesisRecord()->SetFrequencies(m_table.a, m_table.b, m_table.c, m_table.d);
  return CQZHypothesis::Save();
}

bool CQZHypothesisFT::LinkAfterLoad() {
  // The counts come in the order a, b, c, d, the same in which Add and Save pass them.
  const std::array<int32_t, 4> counts = GetHypothesisRecord()->GetFrequencies();
  m_table = CFTCetnost(counts[0], counts[1], counts[2], counts[3]);
  return CQZHypothesis::LinkAfterLoad();
}

bool CQZHypothesisFT::GetTagValue(std::string& text, std::string_view name) {
  // No value means the name is not a table tag and the search goes on; a value is final, even when
  // it is false.
  if (const std::optional<bool> answer = FourFoldTableTag(m_table, name, name, true, text))
    return *answer;
  if (ReadIndexedTag(name, kFTInterestMeasure))
    return InterestMeasureTag(text, name);
  return CQZHypothesis::GetTagValue(text, name);
}

bool CQZHypothesisFT::InterestMeasureTag(std::string& text, std::string_view name) {
  // The result is used without a check, so this may be called only for names that GetTagValue has
  // already recognized as belonging to this loop.
  const IndexedTag tag = *ReadIndexedTag(name, kFTInterestMeasure);
  if (!tag.hasIndex)
    return AnswerMissingIndex(text, name);
  const CSortQZFTQuantifierSettingsOrderArray* settings = FTQuantifiersOf(GetTask());
  if (settings == nullptr || !IndexInLoop(tag, settings->GetSize()))
    return AnswerIndexOutOfRange(text, name);
  // The range check has to come first: it ensures that the index fits the quantifier list before
  // it is narrowed and used in GetSetting.
  const auto n = static_cast<int32_t>(tag.index);
  // "Value" depends on this hypothesis and is computed here; other items describe the quantifier,
  // so its setting answers them.
  if (EqualsNoCase(tag.item, "Value")) {
    text = FormatMeasureValue(QuantifierValue(n), true);
    return true;
  }
  if (settings->GetSetting(n)->GetTagValue(text, tag.item))
    return true;
  return AnswerUnknownParam(text, name);
}

// The task must be a CQZTaskFT and n a valid quantifier index, as InterestMeasureTag has checked;
// neither is tested again.
double CQZHypothesisFT::QuantifierValue(int32_t n) const {
  // The frequency-difference types read the first literal of the first
  // succedent partial cedent and the rows of the condition.
  const CQZAttribute* attribute = nullptr;
  // Stays -1 unless the literal has an attribute and at least one category. Otherwise it becomes
  // the index of the literal's first category among the attribute's categories.
  int32_t position = -1;
  const CSortQZFTCedentPartOrderArray& succedent = GetCedentParts(HypothesisPosition::Succedent);
  if (!succedent.IsEmpty() && !succedent.GetPart(0)->Literals().IsEmpty()) {
    const CQZFTLiteral* literal = succedent.GetPart(0)->Literals().GetLiteral(0);
    attribute = literal->GetAttribute();
    if (attribute != nullptr && !literal->GetCategories().IsEmpty())
      position = attribute->Categories().IndexOfElement(literal->GetCategories().GetAt(0));
  }
  // A condition whose card cannot be built is no absent condition: the
  // value over all rows would be printed as this hypothesis's own.
  std::unique_ptr<CKartaVlastnosti> condition;
  if (!GetCedentParts(HypothesisPosition::Condition).GetKarta(condition))
    return kUndefinedValue;
  // The card is lent for this call only and is freed on return.
  return FTQuantifiersOf(GetTask())->GetSetting(n)->ComputeValue(m_table, position, attribute, condition.get());
}

int32_t CQZHypothesisFT::GetTagArrayCount(const TagArray* array, std::string_view name) {
  if (EqualsNoCase(name, kFTInterestMeasure)) {
    const CSortQZFTQuantifierSettingsOrderArray* settings = FTQuantifiersOf(GetTask());
    // A count of 0 for a foreign task keeps the loop from asking for items that InterestMeasureTag
    // would refuse.
    return settings == nullptr ? 0 : settings->GetSize();
  }
  if (EqualsNoCase(name, kFTQuantifierValue))
    return kFourFoldMeasureLoopCount;
  return CQZHypothesis::GetTagArrayCount(array, name);
}

bool CQZHypothesisFT::GetTagArray(TagArray*& array, std::string_view name) {
  return CQZHypothesis::GetTagArray(array, name) ||
         LookupIndexedLoop("MtbExport.QZHypothesisFT.Array", kFTLoops, name, array);
}

int32_t CQZHypothesisFT::GetLength() const {
  int32_t length = 0;
  // Sums the literals over all five positions, so the set cedents count as well as the rule
  // itself.
  for (HypothesisPosition position : kFTLengthPositions)
    length += GetCedent(position).Literals().GetSize();
  return length;
}

std::string CQZHypothesisFT::GetText() const { return HypothesisTexts::FourFoldText(*this); }

std::string CQZHypothesisFT::GetJson() const { return HypothesisTexts::FourFoldJson(*this); }

bool CQZHypothesisFT::IsEqual(const CQZHypothesis& other) const {
  const auto* ft = dynamic_cast<const CQZHypothesisFT*>(&other);
  // The cast has already ruled out other hypothesis classes. Procedure type and table are compared
  // before the base is asked.
  return ft != nullptr && GetProcedureType() == other.GetProcedureType() && m_table.IsEqual(ft->m_table) &&
         CQZHypothesis::IsEqual(other);
}

namespace {

// A disjunction of one literal: the literal may stand in a rule's
// succedent without a rule literal of its own.
bool StandsAloneInDisjunction(const CQZFTLiteral& literal) {
  // A literal without a part does not qualify, nor does one of two literals in a disjunction, nor
  // a single literal in a part that is no disjunction.
  const CQZFTCedentPart* part = literal.GetCedentPart();
  return part != nullptr && part->Literals().GetSize() == 1 && part->IsDisjunction();
}

std::vector<FTKnowledgeLiteral> KnowledgeLiteralsOf(const CQZFTCedent& cedent) {
  std::vector<FTKnowledgeLiteral> literals;
  for (const CDBWrap* item : cedent.Literals()) {
    // The cast is unchecked, so the cedent's literals must be CQZFTLiteral objects. The result
    // keeps their addresses and must not outlive them.
    const auto& literal = *static_cast<const CQZFTLiteral*>(item);
    literals.push_back({&literal, StandsAloneInDisjunction(literal)});
  }
  return literals;
}

} // namespace

bool CQZHypothesisFT::MatchKnowledge(const CSortDBWrapArray& rules, int32_t& code,
                                     const SBKMatchSettings& settings) const {
  // Only antecedent, succedent and condition take part in the matching; literals of the two set
  // cedents are not passed on.
  const FTKnowledgeView view{KnowledgeLiteralsOf(GetCedent(HypothesisPosition::Antecedent)),
                             KnowledgeLiteralsOf(GetCedent(HypothesisPosition::Succedent)),
                             KnowledgeLiteralsOf(GetCedent(HypothesisPosition::Condition))};
  return MatchFTKnowledge(rules, view, settings, code);
}

} // namespace zelkor
