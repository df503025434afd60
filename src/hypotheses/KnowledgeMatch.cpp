/*
 * Tests a hypothesis against a list of background-knowledge rules and reports the outcome as a
 * code plus a bool. The 4ft path stops at the first rule whose dependency, condition, antecedent
 * and succedent all fit. The CF path stops only at a full match and otherwise remembers the best
 * partial result over the whole list. Both look up rule literals by attribute first and compare
 * categories afterwards. Rules and literals are borrowed and only read.
 */
#include "hypotheses/KnowledgeMatch.h"

#include <algorithm>

#include "counting/CCFCetnost.h"
#include "model/description/CQZAttribute.h"
#include "model/description/CQZCategory.h"
#include "model/knowledge/BKHypothesisLiteral.h"
#include "model/knowledge/CQZBKFTAALiteral.h"
#include "model/knowledge/CQZBKFTAARule.h"
#include "model/knowledge/CQZBKMICedent.h"
#include "model/knowledge/CQZMutualDep.h"
#include "schema/knowledge/CDBBKFTAARule.h"

namespace zelkor {
namespace {

constexpr double kHalfOfTheRows = 0.5;

// Attributes are compared by address, so both sides must refer to the same attribute object. If
// several literals share the attribute, the first one is returned.
const BKHypothesisLiteral* FindOnAttribute(const std::vector<FTKnowledgeLiteral>& literals,
                                           const CQZAttribute* attribute) {
  for (const FTKnowledgeLiteral& item : literals)
    if (item.literal->GetLiteralAttribute() == attribute)
      return item.literal;
  return nullptr;
}

bool MatchesCategoriesOf(const BKLiteralMatch& ruleLiteral, const BKHypothesisLiteral& literal,
                         const SBKMatchModes& modes) {
  const std::vector<const CQZCategory*> categories = literal.GetLiteralCategories();
  return ruleLiteral.MatchCategories(categories, modes);
}

// The dependency lets the literal stand beside the rule: it does not
// influence it, or the rule holds under it.
bool AcceptedByDependency(const CQZBKFTAARule& rule, const BKHypothesisLiteral& literal, const SBKMatchModes& modes) {
  return rule.IsNotInfluencedBy(literal, modes) || rule.IsConditionedBy(literal, modes);
}

// Every literal the dependency is conditioned by has its partner among the
// hypothesis's condition (lenient: or antecedent) literals, matching it.
bool ConditionsOfDependencyHold(const CQZBKFTAARule& rule, const FTKnowledgeView& hypothesis,
                                const SBKMatchSettings& settings, bool lenient) {
  const CQZMutualDep* dependency = rule.GetMutualDep();
  // A rule without a dependency fails here, so it cannot match a 4ft hypothesis. A dependency with
  // no conditioning literals passes, as the loops below find nothing to refuse.
  if (dependency == nullptr)
    return false;
  for (const CDBWrap* cedent : dependency->ConditionedByCedents())
    for (const CDBWrap* item : static_cast<const CQZBKMICedent*>(cedent)->Literals()) {
      const auto* ruleLiteral = static_cast<const CQZBKMILiteral*>(item);
      const BKHypothesisLiteral* partner = FindOnAttribute(hypothesis.condition, ruleLiteral->GetAttribute());
      // The antecedent is only a fallback for an attribute absent from the condition. A condition
      // literal on the right attribute with the wrong categories fails the rule without a second
      // look in the antecedent.
      if (partner == nullptr && lenient)
        partner = FindOnAttribute(hypothesis.antecedent, ruleLiteral->GetAttribute());
      if (partner == nullptr || !MatchesCategoriesOf(*ruleLiteral, *partner, settings.Condition))
        return false;
    }
  return true;
}

bool ConditionLiteralsAccepted(const CQZBKFTAARule& rule, const FTKnowledgeView& hypothesis,
                               const SBKMatchSettings& settings) {
  // This holds in strict and lenient mode alike, and an empty condition passes.
  return std::all_of(hypothesis.condition.begin(), hypothesis.condition.end(), [&](const FTKnowledgeLiteral& item) {
    return AcceptedByDependency(rule, *item.literal, settings.Condition);
  });
}

// Each hypothesis literal of the cedent meets the rule's literal on its
// attribute, or (lenient only) is let off by `spare`; at least one meets
// its rule literal.
template <class Spare>
bool CedentMatches(const CQZBKFTAARule& rule, const std::vector<FTKnowledgeLiteral>& literals, int32_t cedentType,
                   const SBKMatchModes& modes, bool lenient, Spare spare) {
  // Stays false for an empty cedent and for one whose literals were all let off by `spare`, so
  // leniency alone cannot produce a match.
  bool anyFound = false;
  for (const FTKnowledgeLiteral& item : literals) {
    const CQZBKFTAALiteral* ruleLiteral = rule.FindLiteral(item.literal->GetLiteralAttribute(), cedentType);
    if (ruleLiteral != nullptr) {
      // Wrong categories on an attribute the rule does name reject the cedent even in lenient
      // mode; `spare` is asked only about attributes the rule lacks.
      if (!MatchesCategoriesOf(*ruleLiteral, *item.literal, modes))
        return false;
      anyFound = true;
    } else if (!lenient || !spare(item)) {
      return false;
    }
  }
  return anyFound;
}

bool RuleMatchesFT(const CQZBKFTAARule& rule, const FTKnowledgeView& hypothesis, const SBKMatchSettings& settings) {
  const bool lenient = settings.Mode == kLenientKnowledgeMatch;
  const auto acceptedAsCondition = [&](const FTKnowledgeLiteral& item) {
    return AcceptedByDependency(rule, *item.literal, settings.Condition);
  };
  const auto aloneInDisjunction = [](const FTKnowledgeLiteral& item) { return item.aloneInDisjunction; };
  // In lenient mode an extra antecedent literal is let off when the dependency accepts it, judged
  // with the condition's category options, while an extra succedent literal is let off only when
  // it stands alone in its disjunction.
  return ConditionsOfDependencyHold(rule, hypothesis, settings, lenient) &&
         ConditionLiteralsAccepted(rule, hypothesis, settings) &&
         CedentMatches(rule, hypothesis.antecedent, kAntecedentType, settings.Antecedent, lenient,
                       acceptedAsCondition) &&
         CedentMatches(rule, hypothesis.succedent, kSuccedentType, settings.Succedent, lenient, aloneInDisjunction);
}

// The histogram values of the attribute's categories the rule literal
// holds.
double CoveredFrequency(const CQZBKFTAALiteral& ruleLiteral, const CQZAttribute& attribute,
                        const CCFCetnost& histogram) {
  double covered = 0;
  // Category i is paired with histogram value i by position, so the smaller count bounds the loop
  // and neither side is read past its end.
  const int32_t count = std::min(attribute.GetCategoryCount(), histogram.GetK());
  for (int32_t i = 0; i < count; ++i)
    if (ruleLiteral.ContainsCategory(static_cast<const CQZCategory*>(attribute.Categories().GetAt(i))))
      covered += histogram.GetValueAt(i);
  return covered;
}

bool ContainsAnyOf(const CQZBKFTAALiteral& ruleLiteral, const BKHypothesisLiteral& literal) {
  const std::vector<const CQZCategory*> categories = literal.GetLiteralCategories();
  return std::any_of(categories.begin(), categories.end(),
                     [&](const CQZCategory* category) { return ruleLiteral.ContainsCategory(category); });
}

} // namespace

bool MatchFTKnowledge(const CSortDBWrapArray& rules, const FTKnowledgeView& hypothesis,
                      const SBKMatchSettings& settings, int32_t& code) {
  code = kKnowledgeNoMatch;
  for (const CDBWrap* rule : rules)
    if (RuleMatchesFT(*static_cast<const CQZBKFTAARule*>(rule), hypothesis, settings)) {
      code = kKnowledgeMatch;
      return true;
    }
  return false;
}

bool MatchCFKnowledge(const CSortDBWrapArray& rules, const std::vector<const BKHypothesisLiteral*>& condition,
                      const CQZAttribute* attribute, const CCFCetnost& histogram, int32_t& code) {
  code = kKnowledgeNoMatch;
  bool match = false;
  bool strong = false;
  for (const CDBWrap* item : rules) {
    const auto& rule = *static_cast<const CQZBKFTAARule*>(item);
    // antecedentTest means the rule names an attribute of the condition; categoryTest also needs a
    // shared category. One literal is enough for either.
    bool antecedentTest = false;
    bool categoryTest = false;
    for (const BKHypothesisLiteral* literal : condition)
      if (const CQZBKFTAALiteral* ruleLiteral = rule.FindLiteral(literal->GetLiteralAttribute(), kAntecedentType)) {
        antecedentTest = true;
        categoryTest = categoryTest || ContainsAnyOf(*ruleLiteral, *literal);
      }
    // A null attribute leaves no succedent, so every rule is skipped and the result is no match.
    const CQZBKFTAALiteral* succedent = attribute == nullptr ? nullptr : rule.FindLiteral(attribute, kSuccedentType);
    if (!antecedentTest || succedent == nullptr)
      continue;
    // An empty histogram covers nothing (no division by a zero total).
    const double total = histogram.GetSum();
    const double share = total > 0 ? CoveredFrequency(*succedent, *attribute, histogram) / total : 0;
    // With histogram values 10, 30 and 60 and a succedent holding only the third category, the
    // share is 60 / 100 = 0.6 and passes; holding only the second it is 0.3 and fails.
    if (categoryTest && share >= kHalfOfTheRows) {
      code = kKnowledgeMatch;
      return true;
    }
    match = true;
    // At most one of the two tests can hold here, since both together returned above. Either makes
    // the match strong, and a later weaker rule does not undo it.
    strong = strong || categoryTest || share >= kHalfOfTheRows;
  }
  // strong is set only together with match, so code 4 comes with true as well.
  if (strong)
    code = kKnowledgeCFStrongMatch;
  else if (match)
    code = kKnowledgeCFWeakMatch;
  return match;
}

} // namespace zelkor
