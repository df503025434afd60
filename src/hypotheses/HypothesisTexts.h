// The one-line texts, JSON texts and highlight parts of hypotheses, built
// from what a hypothesis shows of itself (HypothesisTextSource): each
// cedent position's list as text, JSON or highlight parts, whether the
// cedent holds literals and whether its list has partial cedents, and the
// set construction type of its task. The procedure classes put their forms
// together from these pieces, so every separator and every rule of when a
// piece appears lives here once.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "core/dialogs/CSExtListBoxHiliteArray.h"
#include "schema/results/CDBHypothesis.h"

namespace zelkor {

// The set construction types of the set-difference tasks (tsSDConstructionType).
inline constexpr int32_t kSimpleSetConstruction = 1;
inline constexpr int32_t kJoinedSetConstruction = 2;
inline constexpr int32_t kInverseSetConstruction = 3;

class HypothesisTextSource {
public:
  virtual ~HypothesisTextSource() = default;
  virtual std::string ListText(HypothesisPosition position) const = 0;
  virtual std::string ListJson(HypothesisPosition position) const = 0;
  virtual void AddListParts(HypothesisPosition position, CSExtListBoxHiliteArray& list, intptr_t key) const = 0;
  // The cedent at the position holds at least one literal.
  virtual bool HoldsLiterals(HypothesisPosition position) const = 0;
  // The position's partial-cedent list holds at least one partial cedent.
  virtual bool HasParts(HypothesisPosition position) const = 0;
  // The task's set construction type ID; any other value reads as simple.
  virtual int32_t SetConstructionType() const = 0;
};

// The aggregation of a KL or CF task as its hypotheses show it.
struct AggregateView {
  // "frequencies" or "<aggregate> of <attribute>".
  std::string text;
  // The task aggregates by an attribute; the names below are set only then.
  bool hasAttribute = false;
  std::string typeShortName;
  std::string typeKeyName;
  std::string attributeName;
};

namespace HypothesisTexts {

std::string BaseText(const HypothesisTextSource& source);
std::string BaseJson(const HypothesisTextSource& source);
void AddBaseParts(const HypothesisTextSource& source, CSExtListBoxHiliteArray& list, intptr_t key);

// " : " and the sets by the construction type, when a set holds literals.
void AppendSetDifferenceText(const HypothesisTextSource& source, std::string& text);
void AppendSetDifferenceJson(const HypothesisTextSource& source, std::string& text);
void AddSetDifferenceParts(const HypothesisTextSource& source, CSExtListBoxHiliteArray& list, intptr_t key);
// " / " and the condition, when it holds literals.
void AppendConditionText(const HypothesisTextSource& source, std::string& text);
void AddConditionParts(const HypothesisTextSource& source, CSExtListBoxHiliteArray& list, intptr_t key);
// ",\"Condition\":<json>" when the condition holds literals, else empty.
std::string ConditionMember(const HypothesisTextSource& source);

void AddPlainPart(CSExtListBoxHiliteArray& list, intptr_t key, std::string_view text);
void AddAttributePart(CSExtListBoxHiliteArray& list, intptr_t key, std::string_view name);

// The rule of a 4ft-family hypothesis: antecedent, the association sign,
// succedent.
std::string RuleText(const HypothesisTextSource& source);

// FT: the rule and the condition.
std::string FourFoldText(const HypothesisTextSource& source);
std::string FourFoldJson(const HypothesisTextSource& source);
// KL: the two attributes, the aggregation and the condition.
std::string TableText(const HypothesisTextSource& source, std::string_view rowName, std::string_view colName,
                      const AggregateView& aggregate);
std::string TableJson(const HypothesisTextSource& source, std::string_view rowName, std::string_view colName,
                      const AggregateView& aggregate);
void AddTableParts(const HypothesisTextSource& source, CSExtListBoxHiliteArray& list, intptr_t key,
                   std::string_view rowName, std::string_view colName, const AggregateView* aggregate);
// CF: the attribute, the aggregation and the condition.
std::string HistogramText(const HypothesisTextSource& source, std::string_view name, const AggregateView& aggregate);
std::string HistogramJson(const HypothesisTextSource& source, std::string_view name, const AggregateView& aggregate);
void AddHistogramParts(const HypothesisTextSource& source, CSExtListBoxHiliteArray& list, intptr_t key,
                       std::string_view name, const AggregateView* aggregate);
// SDKL, SDCF and SD4ft: the head, the sets and the condition.
std::string SetDifferenceTableText(const HypothesisTextSource& source, std::string_view rowName,
                                   std::string_view colName);
std::string SetDifferenceHistogramText(const HypothesisTextSource& source, std::string_view name);
std::string SetDifferenceRuleText(const HypothesisTextSource& source);
void AddSetDifferenceTableParts(const HypothesisTextSource& source, CSExtListBoxHiliteArray& list, intptr_t key,
                                std::string_view rowName, std::string_view colName);
void AddSetDifferenceHistogramParts(const HypothesisTextSource& source, CSExtListBoxHiliteArray& list, intptr_t key,
                                    std::string_view name);
// Ac4ft: the two sides with their changes, and the condition.
std::string ActionText(const HypothesisTextSource& source);
void AddActionParts(const HypothesisTextSource& source, CSExtListBoxHiliteArray& list, intptr_t key);
// The rule in the state before (after): each side's stable part and its
// before (after) part.
std::string ActionStateText(const HypothesisTextSource& source, bool after);
// The SD4ft rule on the first and on the second set.
std::string FirstSetText(const HypothesisTextSource& source);
std::string SecondSetText(const HypothesisTextSource& source);
// The SDKL table on the first and on the second set.
std::string FirstSetTableText(const HypothesisTextSource& source, std::string_view rowName, std::string_view colName);
std::string SecondSetTableText(const HypothesisTextSource& source, std::string_view rowName, std::string_view colName);

} // namespace HypothesisTexts
} // namespace zelkor
