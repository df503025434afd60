// Hypotheses matched against background-knowledge 4ft rules: a 4ft rule
// in lenient and strict mode, and a CF histogram with its four codes. The
// rules are loaded from a metabase on both drivers; the hypothesis
// literals stand in for the classes' own.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "../model/KnowledgeRulesFixture.h"
#include "counting/CCFCetnost.h"
#include "hypotheses/KnowledgeMatch.h"
#include "model/CSortDBWrapArray.h"

namespace zelkor {
namespace {

using test::StandInHypothesisLiteral;

struct KnowledgeMatchLiteral {
  int32_t attribute;
  std::vector<std::string> categories;
  bool negated = false;
  bool aloneInDisjunction = false;
};
using KnowledgeMatchLiterals = std::vector<KnowledgeMatchLiteral>;

// Besides the fixture's rules, rule 3 of dependency 2: antecedent a2 (m1),
// succedent a1 (k1, k2).
class KnowledgeMatch : public test::KnowledgeRulesTest {
protected:
  void SetUp() override {
    test::KnowledgeRulesTest::SetUp();
    if (IsSkipped())
      return;
    Execute("INSERT INTO tbFTAtomicAssociationRule (FTAtomicAssociationRuleID, QuantityMutualDepID) VALUES (3, 2)");
    for (const char* coefficient : {"5, 3, 2, 4", "6, 3, 3, 1", "7, 3, 3, 2"})
      Execute(std::string("INSERT INTO tbFTAtomicAssociationCoefficient (FTAtomicAssociationCoefficientID, "
                          "FTAtomicAssociationRuleID, CedentTypeID, CategoryID) VALUES (") +
              coefficient + ")");
    ASSERT_TRUE(Reload());
  }
  // The rules by ID; the list borrows them.
  void ListRules(Borrowing<CSortDBWrapArray>& list, const std::vector<int32_t>& ids) {
    for (int32_t id : ids) {
      ASSERT_NE(Rule(id), nullptr) << id;
      ASSERT_GE(list.Add(Rule(id)), 0);
    }
  }
  // Stand-ins for the literals, kept alive beside the view pointing at them.
  std::vector<FTKnowledgeLiteral> Literals(const KnowledgeMatchLiterals& literals) {
    std::vector<FTKnowledgeLiteral> view;
    for (const KnowledgeMatchLiteral& literal : literals) {
      m_standIns.push_back(std::make_unique<StandInHypothesisLiteral>(&Attribute(literal.attribute),
                                                                      Categories(literal.categories), literal.negated));
      view.push_back({m_standIns.back().get(), literal.aloneInDisjunction});
    }
    return view;
  }

private:
  std::vector<std::unique_ptr<StandInHypothesisLiteral>> m_standIns;
};

// Rule 1 holds a1 (k2) => a2 (m1) under dependency 1, which is conditioned
// by a1 (k1, k2) and any a2 and not influenced by a1 (k3). Rule 2 has no
// antecedent, so it never matches.
TEST_P(KnowledgeMatch, FourFoldRuleInLenientAndStrictMode) {
  const SBKMatchModes equal{1, 0, 0, 0, 0};
  const SBKMatchModes equalOrSuperset{1, 0, 1, 0, 0};
  const KnowledgeMatchLiterals conditionBoth{{1, {"k1", "k2"}}, {2, {"m1"}}};
  const struct {
    const char* name;
    int32_t mode;
    KnowledgeMatchLiterals antecedent, succedent, condition;
    bool expected;
  } cases[] = {
      {"strict, all met", 2, {{1, {"k2"}}}, {{2, {"m1"}}}, conditionBoth, true},
      {"any mode but 1 is strict", 0, {{1, {"k2"}}}, {{2, {"m1"}}}, conditionBoth, true},
      {"lenient, all met", 1, {{1, {"k2"}}}, {{2, {"m1"}}}, conditionBoth, true},
      {"no partner of the a2 condition", 2, {{1, {"k2"}}}, {{2, {"m1"}}}, {{1, {"k1", "k2"}}}, false},
      {"lenient: partner and spare in the antecedent",
       1,
       {{1, {"k2"}}, {2, {"m1"}}},
       {{2, {"m1"}}},
       {{1, {"k1", "k2"}}},
       true},
      {"strict: no such partner", 2, {{1, {"k2"}}, {2, {"m1"}}}, {{2, {"m1"}}}, {{1, {"k1", "k2"}}}, false},
      {"condition category not as conditioned", 2, {{1, {"k2"}}}, {{2, {"m1"}}}, {{1, {"k1"}}, {2, {"m1"}}}, false},
      {"negated condition literal",
       2,
       {{1, {"k2"}}},
       {{2, {"m1"}}},
       {{1, {"k1", "k2"}}, {2, {"m1"}}, {2, {"m1"}, true}},
       false},
      {"antecedent categories differ", 1, {{1, {"k1"}}}, {{2, {"m1"}}}, conditionBoth, false},
      {"no antecedent", 1, {}, {{2, {"m1"}}}, conditionBoth, false},
      {"no succedent", 1, {{1, {"k2"}}}, {}, conditionBoth, false},
      {"lenient: lone disjunction beside the succedent",
       1,
       {{1, {"k2"}}},
       {{2, {"m1"}}, {1, {"k1"}, false, true}},
       conditionBoth,
       true},
      {"lenient: other literal beside the succedent",
       1,
       {{1, {"k2"}}},
       {{2, {"m1"}}, {1, {"k1"}}},
       conditionBoth,
       false},
      {"strict: lone disjunction beside the succedent",
       2,
       {{1, {"k2"}}},
       {{2, {"m1"}}, {1, {"k1"}, false, true}},
       conditionBoth,
       false},
      {"lenient: only a lone disjunction", 1, {{1, {"k2"}}}, {{1, {"k1"}, false, true}}, conditionBoth, false},
  };
  Borrowing<CSortDBWrapArray> rules;
  ListRules(rules, {1, 2});
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const FTKnowledgeView view{Literals(c.antecedent), Literals(c.succedent), Literals(c.condition)};
    const SBKMatchSettings settings{c.mode, equal, equal, equalOrSuperset};
    int32_t code = 0;
    EXPECT_EQ(MatchFTKnowledge(rules, view, settings, code), c.expected);
    EXPECT_EQ(code, c.expected ? 2 : 1);
  }
  int32_t code = 0;
  EXPECT_FALSE(
      MatchFTKnowledge(Borrowing<CSortDBWrapArray>(),
                       FTKnowledgeView{Literals({{1, {"k2"}}}), Literals({{2, {"m1"}}}), Literals(conditionBoth)},
                       SBKMatchSettings{2, equal, equal, equalOrSuperset}, code));
  EXPECT_EQ(code, 1);
}

// A histogram over a1 (k1, k2, k3); rule 3 covers k1 and k2 when its
// antecedent a2 meets a condition literal. Rule 1 names no a1 succedent.
TEST_P(KnowledgeMatch, HistogramCodes) {
  const struct {
    const char* name;
    int32_t attribute;
    std::vector<double> histogram;
    KnowledgeMatchLiterals condition;
    int32_t code;
  } cases[] = {
      {"category named, exactly half covered", 1, {1, 1, 2}, {{2, {"m1"}}}, 2},
      {"category named, less than half", 1, {1, 0, 3}, {{2, {"m1"}}}, 4},
      {"no category named, half covered", 1, {1, 1, 2}, {{2, {}}}, 4},
      {"no category named, less than half", 1, {1, 0, 3}, {{2, {}}}, 3},
      {"empty histogram covers nothing", 1, {0, 0, 0}, {{2, {}}}, 3},
      {"no condition", 1, {1, 1, 2}, {}, 1},
      {"only a rule without an a1 succedent meets the condition", 1, {1, 1, 2}, {{1, {"k1"}}}, 1},
      {"histogram of an attribute without rule succedent", 2, {4}, {{2, {"m1"}}}, 1},
  };
  Borrowing<CSortDBWrapArray> rules;
  ListRules(rules, {1, 3});
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<const BKHypothesisLiteral*> condition;
    for (const FTKnowledgeLiteral& literal : Literals(c.condition))
      condition.push_back(literal.literal);
    int32_t code = 0;
    EXPECT_EQ(MatchCFKnowledge(rules, condition, &Attribute(c.attribute), CCFCetnost(c.histogram), code), c.code != 1);
    EXPECT_EQ(code, c.code);
  }
  int32_t code = 0;
  EXPECT_FALSE(MatchCFKnowledge(Borrowing<CSortDBWrapArray>(), {}, &Attribute(1), CCFCetnost(3), code));
  EXPECT_EQ(code, 1);
}

ZELKOR_ON_BOTH_DRIVERS(KnowledgeMatch);

} // namespace
} // namespace zelkor
