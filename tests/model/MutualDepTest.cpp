// Mutual dependencies as a run loads them, with their condition cedents
// and literals, registered with attributes and the row category; the
// category comparisons with which hypotheses are matched against them; and
// their removal.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "ObjectModelFixture.h"
#include "core/LoadOptions.h"
#include "model/BKHypothesisLiteral.h"
#include "model/CQZAttribute.h"
#include "model/CQZCategory.h"
#include "model/CQZMetabase.h"
#include "model/CQZMutualDep.h"
#include "support/FaultLoop.h"

namespace zelkor {
namespace {

// Answers with whatever attribute, categories and negation it was given, so a test can put any
// hypothesis literal to a dependency. The pointers are borrowed from the loaded model, so a
// literal must not be used after that model is closed.
class StandInHypothesisLiteral : public BKHypothesisLiteral {
public:
  StandInHypothesisLiteral(const CQZAttribute* attribute, std::vector<const CQZCategory*> categories, bool negated)
      : m_attribute(attribute), m_categories(std::move(categories)), m_negated(negated) {}
  const CQZAttribute* GetLiteralAttribute() const override { return m_attribute; }
  std::vector<const CQZCategory*> GetLiteralCategories() const override { return m_categories; }
  bool IsNegated() const override { return m_negated; }

private:
  const CQZAttribute* m_attribute;
  std::vector<const CQZCategory*> m_categories;
  bool m_negated;
};

// Attributes a1 (categories k1, k2, k3) and a2 (m1). Dependency 1: a1
// influences a2, row category k1. Cedent 1 (ConditionedBy): literal 1 on a1
// choosing k1, k2; literal 2 on a2 choosing none. Cedent 2
// (NotInfluencedBy): literal 3 on a1 choosing k3 and, by a coefficient
// naming a2's m1, nothing more.
class MutualDeps : public test::ObjectModelTest {
protected:
  void SetUp() override {
    ObjectModelTest::SetUp();
    // A skip in the base class only returns from the base SetUp, so it has to be asked for here
    // before the database is touched.
    if (IsSkipped())
      return;
    Arrange();
    ASSERT_TRUE(Reload());
  }
  // Can be run again on a filled database, since it clears the tables first. Rows that refer to
  // others are deleted before the rows they refer to, and the inserts go the opposite way, from
  // the matrix down to the coefficients.
  void Arrange() {
    for (const char* table : {"tbBKMICoefficient", "tbBKMILiteral", "tiBKMICedent", "tmQuantityMutualDep", "tmCategory",
                              "tmQuantity", "tmAttribute", "tmMatrix"})
      Execute(std::string("DELETE FROM ") + table);
    Execute("INSERT INTO tmMatrix (MatrixID, Name, MatrixSubTypeID, Initialised, RecordCount, LocalDataCache, "
            "wSavedCountUsed) VALUES (1, 'm', 1, 0, 0, 0, 0)");
    Execute("INSERT INTO tmAttribute (AttributeID, Name, MatrixID, AttributeSubTypeID, ValueSubTypeID, "
            "wSavedCountUsed) VALUES (1, 'c', 1, 1, 1, 0)");
    for (int32_t id = 1; id <= 2; ++id)
      Execute("INSERT INTO tmQuantity (QuantityID, Name, AttributeID, ParentGroupID, UserID, DataCharacterTypeID, "
              "ActionTypeID, ItemShift, wSavedCountUsed, wUpdateVer) VALUES (" +
              std::to_string(id) + ", 'a" + std::to_string(id) + "', 1, 1, 1, 2, 1, 0, 0, 0)");
    // The values are id, name, owning attribute and order, so m1 is category 4 and the first one
    // of a2.
    const char* categories[] = {"1, 'k1', 1, 1", "2, 'k2', 1, 2", "3, 'k3', 1, 3", "4, 'm1', 2, 1"};
    for (const char* category : categories)
      Execute(std::string("INSERT INTO tmCategory (CategoryID, Name, QuantityID, Ord, CategorySubTypeID) VALUES (") +
              category + ", 1)");
    Execute("INSERT INTO tmQuantityMutualDep (QuantityMutualDepID, Name, RowQuantityID, ColQuantityID, RowCategoryID, "
            "UserID, Ord) VALUES (1, 'd', 1, 2, 1, 1, 0)");
    Execute("INSERT INTO tiBKMICedent (BKMICedentID, MutualDepID, CedentTypeID) VALUES (1, 1, 15)");
    Execute("INSERT INTO tiBKMICedent (BKMICedentID, MutualDepID, CedentTypeID) VALUES (2, 1, 16)");
    for (const char* literal : {"1, 1, 1", "2, 1, 2", "3, 2, 1"})
      Execute(std::string("INSERT INTO tbBKMILiteral (BKMILiteralID, BKMICedentID, QuantityID) VALUES (") + literal +
              ")");
    // The values are coefficient, literal and category. Literal 2 gets none, and the last entry
    // deliberately pairs literal 3, which is on a1, with a2's m1.
    for (const char* coefficient : {"1, 1, 1", "2, 1, 2", "3, 3, 3", "4, 3, 4"})
      Execute(std::string("INSERT INTO tbBKMICoefficient (BKMICoefficientID, BKMILiteralID, CategoryID) VALUES (") +
              coefficient + ")");
  }
  // The switches are set after StartProcess because a new process starts without them. Pointers
  // into the earlier model must not be used after this call, which is why the helpers below look
  // their objects up each time.
  bool Reload() {
    StartProcess();
    LoadOptions::Current().SourceData = true;
    LoadOptions::Current().BackgroundKnowledge = true;
    return Root().LoadData();
  }
  // Gives null once dependency 1 is gone, which the removal tests rely on.
  CQZMutualDep* Dependency() { return static_cast<CQZMutualDep*>(Root().MutualDeps().FindByID(1)); }
  CQZAttribute& Attribute(int32_t id) { return *static_cast<CQZAttribute*>(Root().Attributes().FindByID(id)); }
  // Searches a1 and then a2, so category names must differ between the two. An unknown name marks
  // the test as failed but lets it go on with a null pointer.
  const CQZCategory* Category(const std::string& name) {
    for (int32_t id = 1; id <= 2; ++id)
      if (CDBWrap* category = Attribute(id).Categories().FindByName(name))
        return static_cast<const CQZCategory*>(category);
    ADD_FAILURE() << name;
    return nullptr;
  }
  // The cedent is found by its id but the literal by its position within the cedent, so Literal(2,
  // 0) is the literal with id 3.
  const CQZBKMILiteral& Literal(int32_t cedent, int32_t index) {
    auto* owner = static_cast<CQZBKMICedent*>(Dependency()->Cedents().FindByID(cedent));
    return *static_cast<const CQZBKMILiteral*>(owner->Literals().GetAt(index));
  }
  std::vector<const CQZCategory*> Categories(const std::vector<std::string>& names) {
    std::vector<const CQZCategory*> categories;
    for (const std::string& name : names)
      categories.push_back(Category(name));
    return categories;
  }
};

TEST_P(MutualDeps, LoadRegistersDependencyCedentsAndLiterals) {
  CQZMutualDep* dependency = Dependency();
  ASSERT_NE(dependency, nullptr);
  // Comparing addresses shows that the dependency points at the very objects the metabase lists,
  // not at copies.
  EXPECT_EQ(dependency->GetRowAttribute(), &Attribute(1));
  EXPECT_EQ(dependency->GetColAttribute(), &Attribute(2));
  EXPECT_EQ(dependency->GetRowCategory(), Category("k1"));
  EXPECT_NE(dependency->GetUser(), nullptr);
  // The dependency has to be listed from the other side too: under a1 as row, under a2 as column
  // and under its row category k1.
  EXPECT_EQ(Attribute(1).RowMutualDeps().IndexOfElement(dependency), 0);
  EXPECT_EQ(Attribute(2).ColMutualDeps().IndexOfElement(dependency), 0);
  EXPECT_TRUE(Attribute(1).ColMutualDeps().IsEmpty());
  EXPECT_EQ(const_cast<CQZCategory*>(Category("k1"))->MutualDeps().GetSize(), 1);
  ASSERT_EQ(dependency->Cedents().GetSize(), 2);
  EXPECT_EQ(dependency->ConditionedByCedents().GetSize(), 1);
  EXPECT_EQ(dependency->NotInfluencedByCedents().GetSize(), 1);

  EXPECT_EQ(Literal(1, 0).GetCategories(), Categories({"k1", "k2"}));
  EXPECT_TRUE(Literal(1, 1).GetCategories().empty());
  EXPECT_EQ(Literal(2, 0).GetCategories(), Categories({"k3"})); // m1 is not a1's: skipped

  // Without the background-knowledge switch no dependency is built.
  StartProcess();
  LoadOptions::Current().SourceData = true;
  ASSERT_TRUE(Root().LoadData());
  EXPECT_TRUE(Root().MutualDeps().IsEmpty());
}

// Literal 1: a1 choosing k1, k2.
TEST_P(MutualDeps, CategoryComparisonsFollowTheirModes) {
  const CQZBKMILiteral& literal = Literal(1, 0);
  // The five flags stand for equal, subset, superset, overlap and disjoint, in that order, and
  // describe the other list as seen from the literal. One satisfied mode is enough: k3 isn't equal
  // to k1, k2 but is disjoint from it, so the last case matches. Order doesn't matter, overlap
  // needs both a shared category and one beyond the literal, and an empty list counts as disjoint
  // but not as a subset.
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
    EXPECT_EQ(literal.MatchCategories(Categories(c.other), c.modes), c.expected);
  }
  // An empty literal is inside any non-empty list.
  EXPECT_TRUE(Literal(1, 1).IsInsideCategories(Categories({"m1"})));
  EXPECT_TRUE(literal.ContainsCategory(Category("k1")));
  EXPECT_FALSE(literal.ContainsCategory(Category("k3")));
}

// IsConditionedBy is answered from cedent 1 and IsNotInfluencedBy from cedent 2. With the equal
// mode, k3 on a1 differs from literal 1 (k1, k2) but equals literal 3, so only the second answer
// is true. That also depends on the load having skipped m1, as literal 3 would otherwise hold two
// categories.
TEST_P(MutualDeps, HypothesisLiteralsMatchOnlyUnnegatedOnTheSameAttribute) {
  const CQZAttribute* a1 = &Attribute(1);
  const CQZAttribute* a2 = &Attribute(2);
  const SBKMatchModes equal{1, 0, 0, 0, 0};
  // With every mode off no comparison of categories can succeed, so a match can come only from a
  // literal that chooses no category.
  const SBKMatchModes none{};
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

// Dependency 1 has a2 as its column attribute, so it can't outlive a2. The checks look at what
// remains, a1 and k1, which must have dropped the dependency from their lists, and at the four
// tables that stored it and its parts.
TEST_P(MutualDeps, RemovingAnAttributeTakesItsDependencies) {
  CQZAttribute* a2 = &Attribute(2);
  ASSERT_TRUE(a2->Remove());
  // Remove takes the object out of the model but leaves freeing it to the caller.
  delete a2;
  EXPECT_TRUE(Root().MutualDeps().IsEmpty());
  EXPECT_TRUE(Attribute(1).RowMutualDeps().IsEmpty());
  EXPECT_TRUE(const_cast<CQZCategory*>(Category("k1"))->MutualDeps().IsEmpty());
  for (const char* table : {"tmQuantityMutualDep", "tiBKMICedent", "tbBKMILiteral", "tbBKMICoefficient"})
    EXPECT_EQ(Count(table), 0) << table;
}

// A suite of its own, so that it can be instantiated for SQLite alone. The tests of MutualDeps are
// not repeated for it, since TEST_P ties each test to the suite it names.
class MutualDepFaults : public MutualDeps {};

// Every statement of a dependency's removal refused in turn: what was
// deleted before stays deleted, memory says what is stored, and no list
// keeps a removed object.
TEST_P(MutualDepFaults, RemovingADependencyLeavesMemoryAsStored) {
  test::FaultLoopSteps steps;
  // A refused removal may have deleted part of the rows, so both the rows and the model are built
  // afresh.
  steps.arrange = [&] {
    Arrange();
    ASSERT_TRUE(Reload());
  };
  steps.operation = [&] {
    CQZMutualDep* dependency = Dependency();
    const bool removed = dependency->Remove();
    // After a refusal the model may still list the dependency, so it is freed only when Remove
    // succeeded.
    if (removed)
      delete dependency;
    return removed;
  };
  steps.reload = [&] { return Reload(); };
  // The tables are looked up at each call, because a reload replaces the metabase object that owns
  // them.
  steps.tables = [&] {
    std::vector<CSortDBObjectArray*> tables;
    for (const char* name : {"tmQuantityMutualDep", "tiBKMICedent", "tbBKMILiteral", "tbBKMICoefficient"})
      tables.push_back(Metabase().FindTableByName(name));
    return tables;
  };
  steps.check = [&](bool answered, bool refused) {
    // Only a run without a refusal must end with the dependency gone; a refused one asserts
    // nothing here.
    if (!refused) {
      EXPECT_TRUE(answered);
      EXPECT_EQ(Dependency(), nullptr);
      EXPECT_TRUE(Attribute(2).ColMutualDeps().IsEmpty());
    }
  };
  // The metabase is passed as a function for the same reason: a reference taken now would dangle
  // after the first reload.
  EXPECT_GT(test::RunFaultLoop([this]() -> CDBObjectDatabase& { return Metabase(); }, StatementKind::Any, steps), 6);
}

} // namespace

ZELKOR_ON_BOTH_DRIVERS(MutualDeps);
ZELKOR_ON_SQLITE(MutualDepFaults);

} // namespace zelkor
