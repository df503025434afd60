/*
 * Builds the readable forms of a hypothesis from the cedent lists of a HypothesisTextSource: plain
 * text, JSON, and styled parts for a list box. A text starts from a head (a rule, a table or a
 * histogram name), and then the set difference and the condition are appended, in that order. The
 * appending helpers add nothing when their lists hold no literals, so callers chain them without
 * testing. The parts are built by separate functions that repeat the layout piece by piece, so a
 * change of layout has to be made in both places. Nothing is kept between calls.
 */
#include "hypotheses/HypothesisTexts.h"

#include "core/texts/ConnectorTexts.h"
#include "core/texts/TextEscape.h"

namespace zelkor {
namespace HypothesisTexts {
namespace {

using P = HypothesisPosition;

// The same separator with one blank on each side: the "%s %s %s" layouts.
std::string Padded(std::string_view text) { return " " + std::string(text) + " "; }

// A list text given only when its list has partial cedents.
std::string TextIfParts(const HypothesisTextSource& source, P position) {
  return source.HasParts(position) ? source.ListText(position) : std::string();
}

// " (<before> -> <after>)" when either cedent holds literals; `form` is the
// text or the JSON of a list.
template <class Form>
std::string StateChange(const HypothesisTextSource& source, P before, P after, Form form) {
  // One filled side is enough for the bracket; the other is then printed with whatever form gives
  // for an empty list.
  if (!source.HoldsLiterals(before) && !source.HoldsLiterals(after))
    return {};
  return " (" + form(before) + std::string(kArrowSeparator) + form(after) + ")";
}

// The form maps a position to a string, so the text and the JSON share one layout: antecedent, its
// change, the sign, succedent, its change.
template <class Form>
std::string BaseHead(const HypothesisTextSource& source, Form form) {
  return form(P::Antecedent) + StateChange(source, P::AntecedentBefore, P::AntecedentAfter, form) +
         Padded(kAssociationSign) + form(P::Succedent) +
         StateChange(source, P::SuccedentBefore, P::SuccedentAfter, form);
}

// The first set is printed even when only the second holds literals, since the separator needs a
// left side. What stands on the right depends on how the task makes its second set.
template <class Form>
void AppendSets(const HypothesisTextSource& source, std::string& text, Form form) {
  if (!source.HoldsLiterals(P::FirstSet) && !source.HoldsLiterals(P::SecondSet))
    return;
  text.append(kColonSeparator).append(form(P::FirstSet)).append(kTimesSeparator);
  switch (source.SetConstructionType()) {
    case kJoinedSetConstruction: text.append(kFirstSetPlus).append(form(P::SecondSet)); break;
    // The second set is the first one's complement here, so its own list is not printed.
    case kInverseSetConstruction: text.append(kNotFirstSet); break;
    default: text.append(form(P::SecondSet));
  }
}

// The lambda keeps a reference to source and may not outlive it; the callers use it up within one
// expression. With its deduced return type, this function also has to be defined above its first
// use.
auto TextOf(const HypothesisTextSource& source) {
  return [&source](P position) { return source.ListText(position); };
}
auto JsonOf(const HypothesisTextSource& source) {
  return [&source](P position) { return source.ListJson(position); };
}

// Starts with a comma, so it can only follow a member already written. Without an attribute it is
// empty and the object around it stays well formed.
std::string AggregateMember(const AggregateView& aggregate) {
  if (!aggregate.hasAttribute)
    return {};
  return ",\"AggregateType\":\"" + JsonEscape(aggregate.typeKeyName) + "\",\"AttributeAggregate\":\"" +
         JsonEscape(aggregate.attributeName) + "\"";
}

// Accepts null, for a caller that has no aggregate to show.
void AddAggregateParts(CSExtListBoxHiliteArray& list, intptr_t key, const AggregateView* aggregate) {
  if (aggregate == nullptr || !aggregate->hasAttribute)
    return;
  // The explicit conversions give the braced list one element type, which the loop needs to
  // compile. A type "Avg" on the attribute "Age" makes four parts: the colon prefix, "Avg", " of "
  // and "Age".
  for (std::string_view text : {kColonPrefix, std::string_view(aggregate->typeShortName), std::string_view(" of "),
                                std::string_view(aggregate->attributeName)})
    AddPlainPart(list, key, text);
}

std::string TableHead(std::string_view rowName, std::string_view colName) {
  return std::string(rowName) + Padded(kTimesSeparator) + std::string(colName);
}

// The layout of TableHead in three parts, so that only the two attribute names take the attribute
// style.
void AddTableHeadParts(CSExtListBoxHiliteArray& list, intptr_t key, std::string_view rowName,
                       std::string_view colName) {
  AddAttributePart(list, key, rowName);
  AddPlainPart(list, key, Padded(kTimesSeparator));
  AddAttributePart(list, key, colName);
}

// One side of an action rule: the stable part, " : " and the change in
// brackets; the change alone when there is no stable part.
std::string SideText(const HypothesisTextSource& source, P stable, P before, P after) {
  // With the stable text S and the change from B to A, the side reads S, the colon separator, a
  // blank and "(B -> A)". Without stable parts only the bracket is left.
  std::string change;
  if (source.HasParts(before) || source.HasParts(after))
    change = "(" + source.ListText(before) + Padded(kArrowSeparator) + source.ListText(after) + ")";
  std::string head;
  // A side with neither stable parts nor a change still prints the stable list's text, so the rule
  // keeps something on both sides of its sign.
  if (source.HasParts(stable) || change.empty()) {
    head = source.ListText(stable);
    if (!change.empty())
      head.append(kColonSeparator).append(" ");
  }
  return head + change;
}

// The stable part is added by the caller beforehand and is not tested here, so the colon goes in
// with every change.
void AddChangeParts(const HypothesisTextSource& source, CSExtListBoxHiliteArray& list, intptr_t key, P before,
                    P after) {
  if (!source.HasParts(before) && !source.HasParts(after))
    return;
  AddPlainPart(list, key, kColonSeparator);
  AddPlainPart(list, key, " (");
  source.AddListParts(before, list, key);
  AddPlainPart(list, key, kArrowSeparator);
  source.AddListParts(after, list, key);
  AddPlainPart(list, key, ") ");
}

// "<stable> && " (or the stable text alone without a state list), for one
// side of a state text.
std::string StableWithState(const HypothesisTextSource& source, P stable, P state) {
  // Ends with the separator only when a state list follows, which the caller appends with
  // TextIfParts. For stable S and state T the two calls together give "S && T"; without T they
  // give "S", and without S they give "T".
  if (!source.HasParts(stable))
    return {};
  std::string text = source.ListText(stable);
  if (source.HasParts(state))
    text.append(kDoubleAndSeparator);
  return text;
}

// " / " and the parts present, joined by " AND ".
void AppendSetAndCondition(const HypothesisTextSource& source, std::string& text, const std::string& setPart) {
  // For a set S and a condition C the endings are " / S AND C", " / S" or " / C". With neither,
  // the head stays as it was, without a dangling separator.
  const bool condition = source.HoldsLiterals(P::Condition);
  if (setPart.empty() && !condition)
    return;
  text.append(kConditionSeparator).append(setPart);
  if (!setPart.empty() && condition)
    text.append(kAndWordSeparator);
  if (condition)
    text.append(source.ListText(P::Condition));
}

// The rows of the first set: its list, empty when it holds no literal.
std::string FirstSetPart(const HypothesisTextSource& source) {
  return source.HoldsLiterals(P::FirstSet) ? source.ListText(P::FirstSet) : std::string();
}

// The rows of the second set as the task's construction makes it: its own
// list, the first set's and its own joined, or the first set's complement.
std::string SecondSetPart(const HypothesisTextSource& source) {
  // In a joined construction, first set F and second set S give "F AND S", and S alone gives "S".
  // Without literals in the second set the part is empty, even when F has some.
  const bool first = source.HoldsLiterals(P::FirstSet);
  const bool second = source.HoldsLiterals(P::SecondSet);
  switch (source.SetConstructionType()) {
    case kJoinedSetConstruction:
      if (!second)
        return {};
      return (first ? source.ListText(P::FirstSet) + std::string(kAndWordSeparator) : std::string()) +
             source.ListText(P::SecondSet);
    // The first set is not tested here, so this case always gives a non-empty part and OnSet
    // always writes its separator.
    case kInverseSetConstruction: return std::string(kNegationSign) + "(" + source.ListText(P::FirstSet) + ")";
    default: return second ? source.ListText(P::SecondSet) : std::string();
  }
}

// The head (a rule or a table) on one set: " / ", the set and the condition.
std::string OnSet(const HypothesisTextSource& source, std::string head, const std::string& setPart) {
  // The head is taken by value, so the appending changes this function's own copy.
  AppendSetAndCondition(source, head, setPart);
  return head;
}

} // namespace

// The text is copied into the item, so a view of a temporary string may be passed. The parts of
// one hypothesis are all made with the same key.
void AddPlainPart(CSExtListBoxHiliteArray& list, intptr_t key, std::string_view text) {
  list.Add(list.MakeItem(key, std::string(text)));
}

void AddAttributePart(CSExtListBoxHiliteArray& list, intptr_t key, std::string_view name) {
  EXTLISTBOXHILITESTRUCT part = list.MakeItem(key, std::string(name));
  // The style has to be set before the part is moved into the list.
  part.style = list.m_attributeStyle;
  list.Add(std::move(part));
}

// This and the JSON variant below differ only in the form they pass to AppendSets, so both follow
// the same set construction.
void AppendSetDifferenceText(const HypothesisTextSource& source, std::string& text) {
  AppendSets(source, text, TextOf(source));
}

void AppendSetDifferenceJson(const HypothesisTextSource& source, std::string& text) {
  AppendSets(source, text, JsonOf(source));
}

// Repeats the cases of AppendSets as list parts and has to be kept in step with it by hand. The
// joined case uses another constant, kFirstSetAndPrefix in place of kFirstSetPlus.
void AddSetDifferenceParts(const HypothesisTextSource& source, CSExtListBoxHiliteArray& list, intptr_t key) {
  if (!source.HoldsLiterals(P::FirstSet) && !source.HoldsLiterals(P::SecondSet))
    return;
  AddPlainPart(list, key, kColonSeparator);
  source.AddListParts(P::FirstSet, list, key);
  AddPlainPart(list, key, kTimesSeparator);
  switch (source.SetConstructionType()) {
    case kJoinedSetConstruction:
      AddPlainPart(list, key, kFirstSetAndPrefix);
      source.AddListParts(P::SecondSet, list, key);
      break;
    case kInverseSetConstruction: AddPlainPart(list, key, kNotFirstSet); break;
    default: source.AddListParts(P::SecondSet, list, key);
  }
}

// Leaves the text untouched without condition literals, which lets every text builder call it last
// without a test.
void AppendConditionText(const HypothesisTextSource& source, std::string& text) {
  if (source.HoldsLiterals(P::Condition))
    text.append(kConditionSeparator).append(source.ListText(P::Condition));
}

void AddConditionParts(const HypothesisTextSource& source, CSExtListBoxHiliteArray& list, intptr_t key) {
  if (!source.HoldsLiterals(P::Condition))
    return;
  AddPlainPart(list, key, kConditionSeparator);
  source.AddListParts(P::Condition, list, key);
}

// Starts with a comma like AggregateMember, so the object must already have a member before it.
std::string ConditionMember(const HypothesisTextSource& source) {
  if (!source.HoldsLiterals(P::Condition))
    return {};
  return ",\"" + std::string(kConditionName) + "\":" + source.ListJson(P::Condition);
}

// The order is fixed: head, sets, condition. A hypothesis without sets or condition is just the
// head.
std::string BaseText(const HypothesisTextSource& source) {
  std::string text = BaseHead(source, TextOf(source));
  AppendSetDifferenceText(source, text);
  AppendConditionText(source, text);
  return text;
}

std::string BaseJson(const HypothesisTextSource& source) {
  std::string text = "{" + BaseHead(source, JsonOf(source));
  AppendSetDifferenceJson(source, text);
  return text + ConditionMember(source) + "}";
}

void AddBaseParts(const HypothesisTextSource& source, CSExtListBoxHiliteArray& list, intptr_t key) {
  source.AddListParts(P::Antecedent, list, key);
  AddPlainPart(list, key, Padded(kAssociationSign));
  source.AddListParts(P::Succedent, list, key);
  AddSetDifferenceParts(source, list, key);
  AddConditionParts(source, list, key);
}

// The head shared by the four-fold, set difference and single-set texts. The lists are not tested,
// so an empty one shows as ListText gives it.
std::string RuleText(const HypothesisTextSource& source) {
  return source.ListText(P::Antecedent) + Padded(kAssociationSign) + source.ListText(P::Succedent);
}

std::string FourFoldText(const HypothesisTextSource& source) {
  std::string text = RuleText(source);
  AppendConditionText(source, text);
  return text;
}

// ListJson goes in without quotes or escaping, so it has to return a complete JSON value.
std::string FourFoldJson(const HypothesisTextSource& source) {
  return "{\"" + std::string(kAntecedentName) + "\":" + source.ListJson(P::Antecedent) + ",\"" +
         std::string(kSuccedentName) + "\":" + source.ListJson(P::Succedent) + ConditionMember(source) + "}";
}

// The aggregate's ready-made text is appended whether or not it has an attribute; hasAttribute
// matters only to the JSON and the parts.
std::string TableText(const HypothesisTextSource& source, std::string_view rowName, std::string_view colName,
                      const AggregateView& aggregate) {
  std::string text = TableHead(rowName, colName) + std::string(kColonPrefix) + aggregate.text;
  AppendConditionText(source, text);
  return text;
}

std::string TableJson(const HypothesisTextSource& source, std::string_view rowName, std::string_view colName,
                      const AggregateView& aggregate) {
  // The names are escaped because a quote or backslash in one would otherwise break the string
  // literal around it.
  return "{\"AttributeRow\":\"" + JsonEscape(rowName) + "\",\"AttributeCol\":\"" + JsonEscape(colName) + "\"" +
         AggregateMember(aggregate) + ConditionMember(source) + "}";
}

// The aggregate is a pointer here and may be null, in which case the head is followed directly by
// the condition.
void AddTableParts(const HypothesisTextSource& source, CSExtListBoxHiliteArray& list, intptr_t key,
                   std::string_view rowName, std::string_view colName, const AggregateView* aggregate) {
  AddTableHeadParts(list, key, rowName, colName);
  AddAggregateParts(list, key, aggregate);
  AddConditionParts(source, list, key);
}

std::string HistogramText(const HypothesisTextSource& source, std::string_view name, const AggregateView& aggregate) {
  std::string text = std::string(name) + std::string(kColonPrefix) + aggregate.text;
  AppendConditionText(source, text);
  return text;
}

// TableJson with a single attribute: the optional members follow "Attribute", so their leading
// commas fit.
std::string HistogramJson(const HypothesisTextSource& source, std::string_view name, const AggregateView& aggregate) {
  return "{\"Attribute\":\"" + JsonEscape(name) + "\"" + AggregateMember(aggregate) + ConditionMember(source) + "}";
}

void AddHistogramParts(const HypothesisTextSource& source, CSExtListBoxHiliteArray& list, intptr_t key,
                       std::string_view name, const AggregateView* aggregate) {
  AddAttributePart(list, key, name);
  AddAggregateParts(list, key, aggregate);
  AddConditionParts(source, list, key);
}

// Takes no aggregate: the set difference stands where TableText puts the aggregate text.
std::string SetDifferenceTableText(const HypothesisTextSource& source, std::string_view rowName,
                                   std::string_view colName) {
  std::string text = TableHead(rowName, colName);
  AppendSetDifferenceText(source, text);
  AppendConditionText(source, text);
  return text;
}

std::string SetDifferenceHistogramText(const HypothesisTextSource& source, std::string_view name) {
  std::string text(name);
  AppendSetDifferenceText(source, text);
  AppendConditionText(source, text);
  return text;
}

std::string SetDifferenceRuleText(const HypothesisTextSource& source) {
  std::string text = RuleText(source);
  AppendSetDifferenceText(source, text);
  AppendConditionText(source, text);
  return text;
}

// Adds parts in the order of SetDifferenceTableText: head, sets, condition.
void AddSetDifferenceTableParts(const HypothesisTextSource& source, CSExtListBoxHiliteArray& list, intptr_t key,
                                std::string_view rowName, std::string_view colName) {
  AddTableHeadParts(list, key, rowName, colName);
  AddSetDifferenceParts(source, list, key);
  AddConditionParts(source, list, key);
}

void AddSetDifferenceHistogramParts(const HypothesisTextSource& source, CSExtListBoxHiliteArray& list, intptr_t key,
                                    std::string_view name) {
  AddAttributePart(list, key, name);
  AddSetDifferenceParts(source, list, key);
  AddConditionParts(source, list, key);
}

// Each side goes through SideText on its own, so one side may show a change while the other shows
// only its stable part.
std::string ActionText(const HypothesisTextSource& source) {
  std::string text = SideText(source, P::Antecedent, P::AntecedentBefore, P::AntecedentAfter) +
                     Padded(kAssociationSign) + SideText(source, P::Succedent, P::SuccedentBefore, P::SuccedentAfter);
  AppendConditionText(source, text);
  return text;
}

void AddActionParts(const HypothesisTextSource& source, CSExtListBoxHiliteArray& list, intptr_t key) {
  source.AddListParts(P::Antecedent, list, key);
  AddChangeParts(source, list, key, P::AntecedentBefore, P::AntecedentAfter);
  AddPlainPart(list, key, Padded(kAssociationSign));
  source.AddListParts(P::Succedent, list, key);
  AddChangeParts(source, list, key, P::SuccedentBefore, P::SuccedentAfter);
  AddConditionParts(source, list, key);
}

// One flag picks the state lists of both sides, so a text cannot mix before and after. With stable
// S and T and the states B and U, it reads "S && B", the sign, then "T && U", and ends with the
// condition if there is one.
std::string ActionStateText(const HypothesisTextSource& source, bool after) {
  const P antecedentState = after ? P::AntecedentAfter : P::AntecedentBefore;
  const P succedentState = after ? P::SuccedentAfter : P::SuccedentBefore;
  std::string text = StableWithState(source, P::Antecedent, antecedentState) + TextIfParts(source, antecedentState) +
                     Padded(kAssociationSign) + StableWithState(source, P::Succedent, succedentState) +
                     TextIfParts(source, succedentState);
  AppendConditionText(source, text);
  return text;
}

// A first set F and a condition C turn the rule into the rule followed by " / F AND C".
std::string FirstSetText(const HypothesisTextSource& source) {
  return OnSet(source, RuleText(source), FirstSetPart(source));
}

// The set part follows the task's construction, so for a complement the first set's list appears
// here, negated and in brackets.
std::string SecondSetText(const HypothesisTextSource& source) {
  return OnSet(source, RuleText(source), SecondSetPart(source));
}

std::string FirstSetTableText(const HypothesisTextSource& source, std::string_view rowName, std::string_view colName) {
  return OnSet(source, TableHead(rowName, colName), FirstSetPart(source));
}

// SecondSetText with a table head in place of the rule; the set and condition are appended in the
// same way.
std::string SecondSetTableText(const HypothesisTextSource& source, std::string_view rowName, std::string_view colName) {
  return OnSet(source, TableHead(rowName, colName), SecondSetPart(source));
}

} // namespace HypothesisTexts
} // namespace zelkor
