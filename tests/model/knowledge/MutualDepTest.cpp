// Mutual dependencies as a run loads them, with their condition cedents
// and literals, registered with attributes and the row category; the
// category comparisons with which hypotheses are matched against them; and
// their removal.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "../KnowledgeRulesFixture.h"
#include "core/process/LoadOptions.h"
#include "model/CQZMetabase.h"
#include "model/ObjectOwnership.h"
#include "model/description/CQZAttribute.h"
#include "model/description/CQZCategory.h"
#include "model/knowledge/BKHypothesisLiteral.h"
#include "model/knowledge/CQZBKFTAARule.h"
#include "model/knowledge/CQZMutualDep.h"
#include "schema/knowledge/CDBBKFTAARule.h"
#include "support/FaultLoop.h"

namespace zelkor {
namespace {

using test::StandInHypothesisLiteral;

// The tables that hold dependencies, their conditions and their rules. One test expects them all
// to be empty, and the fault loops hand them over as the tables to look at.
constexpr const char* kMutualDepTestTables[] = {"tmQuantityMutualDep", "tiBKMICedent", "tbBKMILiteral",
                                            "tbBKMICoefficient", "tbFTAtomicAssociationRule",
                                            "tbFTAtomicAssociationCoefficient"};

// The data behind these tests: dependency 1 has a1 as its row, a2 as its column and k1 as its row
// category, with two condition cedents and rule 1. A second dependency with a rule of its own
// shows what must stay untouched.
class MutualDeps : public test::KnowledgeRulesTest {
protected:
  // Takes the cedent by ID but the literal by its position in that cedent. Both must exist, as
  // neither lookup is checked.
  const CQZBKMILiteral& Literal(int32_t cedent, int32_t index) {
    auto* owner = static_cast<CQZBKMICedent*>(Dependency()->Cedents().FindByID(cedent));
    return *static_cast<const CQZBKMILiteral*>(owner->Literals().GetAt(index));
  }
  // The cedent types of a rule's cedents, in order.
  static std::vector<int32_t> CedentTypes(const CQZBKFTAARule& rule) {
    std::vector<int32_t> types;
    for (const CDBWrap* cedent : rule.Cedents())
      types.push_back(static_cast<const CQZBKFTAACedent*>(cedent)->GetCedentTypeID());
    return types;
  }
  // No literal keeps a category that is gone from its attribute.
  void ExpectLiteralsChooseOnlyLiveCategories() {
    // Goes through whatever is loaded at the moment, so it can be used after a removal that went
    // through as well as after one that stopped halfway.
    for (CDBWrap* dependency : Root().MutualDeps())
      for (CDBWrap* cedent : static_cast<CQZMutualDep*>(dependency)->Cedents())
        for (CDBWrap* literal : static_cast<CQZBKMICedent*>(cedent)->Literals())
          for (const CQZCategory* chosen : static_cast<CQZBKMILiteral*>(literal)->GetCategories())
            EXPECT_NE(chosen->GetAttribute()->Categories().IndexOfElement(chosen), -1);
  }
};

TEST_P(MutualDeps, LoadRegistersDependencyCedentsAndLiterals) {
  CQZMutualDep* dependency = Dependency();
  ASSERT_NE(dependency, nullptr);
  EXPECT_EQ(dependency->GetRowAttribute(), &Attribute(1));
  EXPECT_EQ(dependency->GetColAttribute(), &Attribute(2));
  EXPECT_EQ(dependency->GetRowCategory(), Category("k1"));
  EXPECT_NE(dependency->GetUser(), nullptr);
  // IndexOfElement gives -1 for an element that is not in the list, so 0 says both that the
  // dependency is registered and that it comes first.
  EXPECT_EQ(Attribute(1).RowMutualDeps().IndexOfElement(dependency), 0);
  EXPECT_EQ(Attribute(2).ColMutualDeps().IndexOfElement(dependency), 0);
  EXPECT_EQ(Attribute(1).ColMutualDeps().GetSize(), 1); // dependency 2
  // Category() hands out a const pointer, and the list of dependencies is reached through a
  // non-const one.
  EXPECT_EQ(const_cast<CQZCategory*>(Category("k1"))->MutualDeps().GetSize(), 1);
  ASSERT_EQ(dependency->Cedents().GetSize(), 2);
  // The two cedents are split by their type: one holds the conditions, the other what does not
  // influence the dependency.
  EXPECT_EQ(dependency->ConditionedByCedents().GetSize(), 1);
  EXPECT_EQ(dependency->NotInfluencedByCedents().GetSize(), 1);

  EXPECT_EQ(Literal(1, 0).GetCategories(), Categories({"k1", "k2"}));
  // A literal with no stored category is still loaded, with an empty choice. Later tests rely on
  // it.
  EXPECT_TRUE(Literal(1, 1).GetCategories().empty());
  EXPECT_EQ(Literal(2, 0).GetCategories(), Categories({"k3"})); // m1 is not a1's: skipped

  // Without the background-knowledge switch no dependency is built.
  StartProcess();
  // Source data alone: attributes and categories are loaded, but not the knowledge about them.
  LoadOptions::Current().SourceData = true;
  ASSERT_TRUE(Root().LoadData());
  EXPECT_TRUE(Root().MutualDeps().IsEmpty());
}

// Literal 1: a1 choosing k1, k2.
TEST_P(MutualDeps, CategoryComparisonsFollowTheirModes) {
  const CQZBKMILiteral& literal = Literal(1, 0);
  // The cases show which place in the modes is which: equal, subset, superset, overlap, disjoint.
  // They are read from the side of the other list, so "subset" asks whether that list lies inside
  // the literal's k1 and k2.
  const struct {
    const char* name;
    SBKMatchModes modes;
    std::vector<std::string> other;
    bool expected;
  } cases[] = {
      {"equal", {1, 0, 0, 0, 0}, {"k2", "k1"}, true},
      {"equal, fewer", {1, 0, 0, 0, 0}, {"k1"}, false},
      {"subset", {0, 1, 0, 0, 0}, {"k1"}, true},
      {"subset of nothing", {0, 1, 0, 0, 0}, {}, false},
      {"subset, foreign", {0, 1, 0, 0, 0}, {"m1"}, false},
      {"superset", {0, 0, 1, 0, 0}, {"k1", "k2", "k3"}, true},
      {"superset, same count", {0, 0, 1, 0, 0}, {"k1", "m1"}, false},
      {"overlap", {0, 0, 0, 1, 0}, {"k2", "k3"}, true},
      {"overlap, nothing beyond", {0, 0, 0, 1, 0}, {"k1", "k2"}, false},
      {"disjoint", {0, 0, 0, 0, 1}, {"k3", "m1"}, true},
      {"disjoint, empty", {0, 0, 0, 0, 1}, {}, true},
      {"disjoint, shared", {0, 0, 0, 0, 1}, {"k2"}, false},
      {"no mode", {0, 0, 0, 0, 0}, {"k1", "k2"}, false},
      {"any of two", {1, 0, 0, 0, 1}, {"k3"}, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Overlap needs a shared category and one beyond the literal: k2 and k3 pass, k1 and k2 do
    // not. An empty list is disjoint but not a subset. With two modes on, one that holds is
    // enough: k3 is not equal to the literal but is disjoint from it.
    EXPECT_EQ(literal.MatchCategories(Categories(c.other), c.modes), c.expected);
  }
  // An empty literal is inside any non-empty list.
  EXPECT_TRUE(Literal(1, 1).IsInsideCategories(Categories({"m1"})));
  EXPECT_TRUE(literal.ContainsCategory(Category("k1")));
  EXPECT_FALSE(literal.ContainsCategory(Category("k3")));
}

TEST_P(MutualDeps, HypothesisLiteralsMatchOnlyUnnegatedOnTheSameAttribute) {
  const CQZAttribute* a1 = &Attribute(1);
  const CQZAttribute* a2 = &Attribute(2);
  const SBKMatchModes equal{1, 0, 0, 0, 0};
  const SBKMatchModes none{};
  // The condition cedent has literal 1 (a1 with k1, k2) and literal 2 (a2, nothing chosen); the
  // other cedent has a1 with k3. One matching literal is enough. The a2 case matches with every
  // mode off because its literal is empty, not because of a comparison, yet negation still rules
  // it out.
  const struct {
    const char* name;
    StandInHypothesisLiteral hypothesis;
    SBKMatchModes modes;
    bool conditionedBy, notInfluencedBy;
  } cases[] = {
      {"a1 k1 k2", {a1, Categories({"k1", "k2"}), false}, equal, true, false},
      {"negated", {a1, Categories({"k1", "k2"}), true}, equal, false, false},
      {"a1 k3", {a1, Categories({"k3"}), false}, equal, false, true},
      {"a2 anything, no mode", {a2, Categories({"m1"}), false}, none, true, false}, // literal 2 chooses none
      {"a2 negated", {a2, Categories({"m1"}), true}, none, false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Dependency()->IsConditionedBy(c.hypothesis, c.modes), c.conditionedBy);
    EXPECT_EQ(Dependency()->IsNotInfluencedBy(c.hypothesis, c.modes), c.notInfluencedBy);
  }
}

// Attribute 2 is the column of dependency 1, and dependency 2 goes with it too. The removal has to
// reach the lists of objects that stay, here a1 and k1, or they would keep pointers to destroyed
// dependencies.
TEST_P(MutualDeps, RemovingAnAttributeTakesItsDependencies) {
  CQZAttribute* a2 = &Attribute(2);
  ASSERT_TRUE(RemoveAndDestroy(a2));
  EXPECT_TRUE(Root().MutualDeps().IsEmpty());
  EXPECT_TRUE(Attribute(1).RowMutualDeps().IsEmpty());
  EXPECT_TRUE(const_cast<CQZCategory*>(Category("k1"))->MutualDeps().IsEmpty());
  EXPECT_TRUE(Root().BKFTAARules().IsEmpty());
  // Conditions, rules and their parts must leave the store together with the dependencies; a row
  // left behind in one of these tables is reported by the table's name.
  for (const char* table : kMutualDepTestTables)
    EXPECT_EQ(Count(table), 0) << table;
}

TEST_P(MutualDeps, RulesLoadWithTheirCedentsAndLiterals) {
  CQZBKFTAARule* rule = Rule(1);
  ASSERT_NE(rule, nullptr);
  EXPECT_EQ(rule->GetMutualDep(), Dependency());
  EXPECT_EQ(Dependency()->Rules().GetSize(), 1);
  // Judging by the lookups below, type 2 is the cedent of the row attribute, 3 that of the column
  // attribute and 4 the condition.
  EXPECT_EQ(CedentTypes(*rule), (std::vector<int32_t>{2, 3, 4})); // by the types' Ord
  const CQZAttribute* a1 = &Attribute(1);
  const CQZAttribute* a2 = &Attribute(2);
  // A literal is found by attribute and cedent type together, so a2 has one under type 3 but none
  // under type 2. Type 9 is not among the rule's cedents and gives the same k3 as type 4.
  const struct {
    const CQZAttribute* attribute;
    int32_t cedentType;
    std::vector<std::string> chosen; // empty: no literal
  } cases[] = {
      {a1, 2, {"k2"}}, {a2, 3, {"m1"}}, {a1, 4, {"k3"}}, {a1, 9, {"k3"}}, // any other type: the condition
      {a2, 2, {}},     {a1, 3, {}},     {a2, 4, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.cedentType);
    const CQZBKFTAALiteral* literal = rule->FindLiteral(c.attribute, c.cedentType);
    if (c.chosen.empty()) {
      EXPECT_EQ(literal, nullptr);
      // The checks below need a literal, so a case that expects none ends here.
      continue;
    }
    ASSERT_NE(literal, nullptr);
    EXPECT_EQ(literal->GetCategories(), Categories(c.chosen));
  }
  // A rule's conditions are its dependency's.
  const StandInHypothesisLiteral hypothesis(a1, Categories({"k1", "k2"}), false);
  // The rule passes the question on to its dependency, whose literal 1 equals this hypothesis.
  // Rule 2 belongs to another dependency and answers no to the same question.
  EXPECT_TRUE(rule->IsConditionedBy(hypothesis, SBKMatchModes{1, 0, 0, 0, 0}));
  EXPECT_FALSE(Rule(2)->IsConditionedBy(hypothesis, SBKMatchModes{1, 0, 0, 0, 0}));
}

// A rule that points at dependency 99, which is not stored, makes the whole load fail. A category
// foreign to its literal's attribute, by contrast, is merely skipped.
TEST_P(MutualDeps, ARuleWithoutItsDependencyFailsTheLoad) {
  Execute("INSERT INTO tbFTAtomicAssociationRule (FTAtomicAssociationRuleID, QuantityMutualDepID) VALUES (3, 99)");
  EXPECT_FALSE(Reload());
}

TEST_P(MutualDeps, AddingARuleMakesThreeCedentsAndTwoLiterals) {
  auto made = std::make_unique<CQZBKFTAARule>(*Dependency());
  // The rule changes owner here, so from now on it is reached through the returned pointer and no
  // longer through the one that made it.
  CQZBKFTAARule* rule = AddAndHandOver(std::move(made));
  ASSERT_NE(rule, nullptr);
  EXPECT_EQ(Dependency()->Rules().GetSize(), 2);
  // The new rule is appended at the end of the root's list.
  EXPECT_EQ(Root().BKFTAARules().IndexOfElement(rule), Root().BKFTAARules().GetSize() - 1);
  EXPECT_EQ(CedentTypes(*rule), (std::vector<int32_t>{2, 3, 4}));
  // The two literals are for the row attribute under type 2 and the column attribute under type 3.
  // They start with no category chosen.
  for (const auto& [attribute, type] : {std::pair{1, 2}, std::pair{2, 3}}) {
    const CQZBKFTAALiteral* literal = rule->FindLiteral(&Attribute(attribute), type);
    ASSERT_NE(literal, nullptr) << type;
    EXPECT_TRUE(literal->GetCategories().empty());
  }
  // The condition cedent is made as well, but without a literal.
  EXPECT_EQ(rule->FindLiteral(&Attribute(1), 4), nullptr);
  EXPECT_EQ(Count("tbFTAtomicAssociationRule", "QuantityMutualDepID = 1"), 2);

  // Stored, it loads as a rule of the dependency with the same shape.
  const int32_t id = rule->GetRecord()->GetID();
  // The reload replaces all objects, so the pointer to the rule is of no use after it. The ID read
  // just before is what leads to the rule's new object.
  ASSERT_TRUE(Reload());
  ASSERT_NE(Rule(id), nullptr);
  EXPECT_EQ(Rule(id)->GetMutualDep(), Dependency());
  EXPECT_EQ(CedentTypes(*Rule(id)), (std::vector<int32_t>{2, 3, 4}));
  EXPECT_NE(Rule(id)->FindLiteral(&Attribute(2), 3), nullptr);
}

// k2 is chosen by condition literals 1 and 4 and by both rules' literals;
// dependency 1 only names k1.
TEST_P(MutualDeps, RemovingACategoryTakesTheKnowledgeThatNamesIt) {
  auto* k2 = const_cast<CQZCategory*>(Category("k2"));
  ASSERT_TRUE(RemoveAndDestroy(k2));
  ASSERT_NE(Dependency(), nullptr);
  // Both cedents stay even though a literal was taken from one of them.
  EXPECT_EQ(Dependency()->Cedents().GetSize(), 2);
  // Literal 1 chose k1 and k2 and goes as a whole, although k1 still exists. Dropping k2 alone
  // would have left a literal with a different meaning.
  EXPECT_EQ(static_cast<CQZBKMICedent*>(Dependency()->Cedents().FindByID(1))->Literals().GetSize(), 1); // literal 2
  EXPECT_EQ(Rule(1)->FindLiteral(&Attribute(1), 2), nullptr);
  // The rule itself stays, and so does its column literal, which chose m1.
  EXPECT_NE(Rule(1)->FindLiteral(&Attribute(2), 3), nullptr);
  EXPECT_EQ(Rule(2)->FindLiteral(&Attribute(1), 3), nullptr);
  // Condition literals 1 and 4 chose k2 and are gone, which leaves two.
  EXPECT_EQ(Count("tbBKMILiteral"), 2);
  EXPECT_EQ(Count("tbBKMICoefficient", "CategoryID = 2"), 0);
  EXPECT_EQ(Count("tbFTAtomicAssociationCoefficient", "CategoryID = 2"), 0);

  // The row category takes its dependency and the dependency's rule.
  auto* k1 = const_cast<CQZCategory*>(Category("k1"));
  // Here the dependency itself goes, unlike with k2, because k1 is its row category and not just a
  // choice in one of its literals.
  ASSERT_TRUE(RemoveAndDestroy(k1));
  EXPECT_EQ(Dependency(), nullptr);
  EXPECT_EQ(Rule(1), nullptr);
  EXPECT_EQ(Count("tmQuantityMutualDep"), 1);
  // The load refuses a rule without its dependency, so its success also shows that no such rule
  // was left in the store.
  ASSERT_TRUE(Reload());
  EXPECT_EQ(Root().MutualDeps().GetSize(), 1);
}

// Every statement of a removal refused in turn: what was deleted before
// stays deleted, memory says what is stored, and no list keeps a removed
// object.
class MutualDepFaults : public MutualDeps {
protected:
  // The loop over the Remove of what `find` gives, from the start each run;
  // the number of runs.
  int RunRemovalLoop(const std::function<CDBWrap*()>& find, const std::function<void(bool, bool)>& check) {
    test::FaultLoopSteps steps;
    // A run starts from the full data, since the one before may have stopped with part of it
    // deleted.
    steps.arrange = [&] {
      Arrange();
      ASSERT_TRUE(Reload());
    };
    steps.operation = [&] {
      // The object is given as a function and not as a pointer because the load in the arrange
      // step makes new objects for the run.
      CDBWrap* object = find();
      const bool removed = RemoveAndDestroy(object);
      return removed;
    };
    steps.reload = [&] { return Reload(); };
    steps.tables = [&] {
      std::vector<CSortDBObjectArray*> tables;
      for (const char* name : kMutualDepTestTables)
        tables.push_back(Metabase().FindTableByName(name));
      // Added for the removal of a category, which deletes from this table too. It is not in the
      // shared list because that list must be empty once a2 is gone, while the categories of a1
      // remain.
      tables.push_back(Metabase().FindTableByName("tmCategory"));
      return tables;
    };
    steps.check = check;
    return test::RunFaultLoop([this]() -> CDBObjectDatabase& { return Metabase(); }, StatementKind::Any, steps);
  }
};

TEST_P(MutualDepFaults, RemovingADependencyLeavesMemoryAsStored) {
  const int runs = RunRemovalLoop([&] { return Dependency(); },
                                  [&](bool answered, bool refused) {
                                    // What is left after a refusal depends on the statement
                                    // refused, so the fixed expectations are for the run that went
                                    // through.
                                    if (refused)
                                      return;
                                    EXPECT_TRUE(answered);
                                    EXPECT_EQ(Dependency(), nullptr);
                                    EXPECT_TRUE(Attribute(2).ColMutualDeps().IsEmpty());
                                    // The rule of dependency 1 has gone with it and must have left
                                    // the root's list as well.
                                    EXPECT_EQ(Root().BKFTAARules().GetSize(), 1); // dependency 2's
                                  });
  // A lower limit proves that the removal took several statements and that the loop did not stop
  // early.
  EXPECT_GT(runs, 6);
}

// The same for a category's removal, with what names it.
TEST_P(MutualDepFaults, RemovingACategoryLeavesMemoryAsStored) {
  const int runs = RunRemovalLoop([&] { return const_cast<CQZCategory*>(Category("k2")); },
                                  [&](bool answered, bool refused) {
                                    if (!refused) {
                                      EXPECT_TRUE(answered);
                                      EXPECT_EQ(Attribute(1).Categories().FindByName("k2"), nullptr);
                                    }
                                    // Stands outside the condition on purpose: a removal stopped
                                    // halfway must not leave a literal with a category that its
                                    // attribute no longer lists.
                                    ExpectLiteralsChooseOnlyLiveCategories();
                                  });
  EXPECT_GT(runs, 4);
}

} // namespace

ZELKOR_ON_BOTH_DRIVERS(MutualDeps);
// The fault loops repeat a removal many times over and run on SQLite alone, while the tests above
// run on both drivers.
ZELKOR_ON_SQLITE(MutualDepFaults);

} // namespace zelkor
