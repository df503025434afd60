// Mutual dependencies and influence grids over a new metabase on each
// driver: rows read back with their references and lists, owners counted,
// order changes and removal, and the rules hanging under dependencies.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/process/LoadOptions.h"
#include "db/CDBMetabase.h"
#include "schema/FreshMetabaseTest.h"
#include "schema/MetabaseSchema.h"
#include "schema/knowledge/CDBBKFTAARule.h"
#include "schema/knowledge/CDBBKMICedent.h"
#include "schema/knowledge/CDBMutualDep.h"
#include "schema/knowledge/CDBMutualInfluenceGridGroup.h"
#include "support/FaultLoop.h"

namespace zelkor {
namespace {

using test::TestDriver;

// Checks how mutual dependencies, influence grids and the rules and cedents under them are linked
// by a load and taken apart by a removal. Fill writes the rows as plain SQL and then loads them,
// so the tests work on objects the load built. They look rows up by key, compare pointers and
// lists in memory, and use Stored to compare with the database. The last test sends the same data
// through a fault loop, which empties the tables, reconnects and calls Fill again.
class MutualDeps : public test::FreshMetabaseTest {
protected:
  void SetUp() override {
    FreshMetabaseTest::SetUp();
    if (!Ready())
      return;
    Fill();
  }
  // The stored tables Fill writes.
  static constexpr const char* kFilledTables[] = {
      "tmQuantity",        "tmCategory",        "tmQuantityMutualDep",       "tmQuantityGridGroup",
      "tmQuantityGridRow", "tmQuantityGridCol", "tbFTAtomicAssociationRule", "tbFTAtomicAssociationCoefficient",
      "tiBKMICedent",      "tbBKMILiteral",     "tbBKMICoefficient",         "tpUser"};
  // Looks the tables up in the current m_db, so the pointers must be fetched again after a
  // Replace. A missing table is reported with EXPECT because gtest's ASSERT macros do not compile
  // in a function that returns a value.
  std::vector<CSortDBObjectArray*> FilledTables() const {
    std::vector<CSortDBObjectArray*> tables;
    for (const char* name : kFilledTables) {
      tables.push_back(m_db->FindTableByName(name));
      EXPECT_NE(tables.back(), nullptr) << name;
    }
    return tables;
  }
  // A new connection that loads the source data and background knowledge.
  [[nodiscard]] bool Reconnect() {
    // The current user is cleared before the connection is swapped, so that it cannot go on naming
    // a row of the database being replaced.
    SetCurrentUser(nullptr);
    Replace(Connect());
    return m_db->DBLoadData() && m_db->DBLoadGroup(MetabaseGroup::Source) &&
           m_db->DBLoadGroup(MetabaseGroup::BackgroundKnowledge);
  }
  void TearDown() override {
    SetCurrentUser(nullptr);
    FreshMetabaseTest::TearDown();
  }

  // All keys are fixed, so Fill expects its tables to be empty; the fault loop deletes the rows
  // before it calls Fill again. Plain INSERTs go past the objects that move the use counters,
  // hence the wSavedCountUsed values written by hand.
  void Fill() {
    // Attributes 1 and 2 with a category of attribute 1, owned by user 1.
    Execute("INSERT INTO tmQuantity (QuantityID, Name, UserID) VALUES (1, 'Age', 1)");
    Execute("INSERT INTO tmQuantity (QuantityID, Name, UserID) VALUES (2, 'Weight', 1)");
    Execute("INSERT INTO tmCategory (CategoryID, Name, QuantityID, Ord) VALUES (1, 'young', 1, 1)");
    // Dependency 1: Age -> Weight naming the category, owned; 2: Age -> Age
    // without category or owner; 3: an unknown row attribute.
    Execute("INSERT INTO tmQuantityMutualDep (QuantityMutualDepID, Name, RowQuantityID, ColQuantityID, "
            "RowCategoryID, UserID, Ord) VALUES (1, 'd1', 1, 2, 1, 1, 5)");
    Execute("INSERT INTO tmQuantityMutualDep (QuantityMutualDepID, Name, RowQuantityID, ColQuantityID, Ord) "
            "VALUES (2, 'd2', 1, 1, 7)");
    Execute("INSERT INTO tmQuantityGridGroup (QuantityGridGroupID, Name) VALUES (1, 'grid')");
    Execute("INSERT INTO tmQuantityGridRow (QuantityGridRowID, QuantityGridGroupID, QuantityID, Ord) "
            "VALUES (1, 1, 1, 2)");
    // Group 99 has no row. The load must keep this grid row with a null grid and a linked
    // attribute, and leave it out of the rows of group 1.
    Execute("INSERT INTO tmQuantityGridRow (QuantityGridRowID, QuantityGridGroupID, QuantityID, Ord) "
            "VALUES (2, 99, 2, 1)");
    Execute("INSERT INTO tmQuantityGridCol (QuantityGridColID, QuantityGridGroupID, QuantityID, Ord) "
            "VALUES (1, 1, 2, 1)");
    // A rule of d1 with two succedent coefficients on Weight and a condition
    // coefficient on Height.
    Execute("INSERT INTO tmQuantity (QuantityID, Name, UserID) VALUES (3, 'Height', 1)");
    Execute("INSERT INTO tmCategory (CategoryID, Name, QuantityID, Ord) VALUES (2, 'light', 2, 1)");
    Execute("INSERT INTO tmCategory (CategoryID, Name, QuantityID, Ord) VALUES (3, 'heavy', 2, 2)");
    Execute("INSERT INTO tmCategory (CategoryID, Name, QuantityID, Ord, wSavedCountUsed) VALUES (4, 'tall', 3, 1, 1)");
    // Categories 2, 3 and 4 are named by one coefficient each, so each starts at 1. Without these
    // counts a removal would have nothing to give back.
    Execute("UPDATE tmCategory SET wSavedCountUsed = 1 WHERE CategoryID IN (2, 3)");
    // The rule's cedents and literals get no INSERT; the load has to make them from the dependency
    // and the coefficients.
    Execute("INSERT INTO tbFTAtomicAssociationRule (FTAtomicAssociationRuleID, QuantityMutualDepID) VALUES (1, 1)");
    Execute("INSERT INTO tbFTAtomicAssociationCoefficient (FTAtomicAssociationCoefficientID, "
            "FTAtomicAssociationRuleID, CedentTypeID, CategoryID) VALUES (1, 1, 3, 2)");
    Execute("INSERT INTO tbFTAtomicAssociationCoefficient (FTAtomicAssociationCoefficientID, "
            "FTAtomicAssociationRuleID, CedentTypeID, CategoryID) VALUES (2, 1, 3, 3)");
    Execute("INSERT INTO tbFTAtomicAssociationCoefficient (FTAtomicAssociationCoefficientID, "
            "FTAtomicAssociationRuleID, CedentTypeID, CategoryID) VALUES (3, 1, 4, 4)");
    // The 1 stands for d1, the one dependency with a UserID. It must stay at 1 when d2 is removed
    // and drop to 0 with d1.
    Execute("UPDATE tpUser SET wSavedCountUsed = 1 WHERE UserID = 1");
    // Mutual-influence cedents of d1: cedent 1 (ConditionedBy) with a
    // literal on Weight and one on Height, three counted categories each;
    // cedent 2 (NotInfluencedBy) empty; literal 3 under an unknown cedent.
    Execute("INSERT INTO tiBKMICedent (BKMICedentID, MutualDepID, CedentTypeID) VALUES (1, 1, 15)");
    Execute("INSERT INTO tiBKMICedent (BKMICedentID, MutualDepID, CedentTypeID) VALUES (2, 1, 16)");
    Execute("INSERT INTO tbBKMILiteral (BKMILiteralID, BKMICedentID, QuantityID) VALUES (1, 1, 2)");
    Execute("INSERT INTO tbBKMILiteral (BKMILiteralID, BKMICedentID, QuantityID) VALUES (2, 1, 3)");
    Execute("INSERT INTO tbBKMILiteral (BKMILiteralID, BKMICedentID, QuantityID) VALUES (3, 99, 1)");
    // One number is the key and order of a category and the key of the coefficient that names it.
    // Ids 5 to 7 belong to attribute 2 and literal 1, ids 8 to 10 to attribute 3 and literal 2: id
    // 8 makes category 'c8' of attribute 3 and coefficient 8 under literal 2.
    for (int id = 5; id <= 10; ++id) {
      const std::string key = std::to_string(id);
      const std::string attribute = id <= 7 ? "2" : "3";
      Execute("INSERT INTO tmCategory (CategoryID, Name, QuantityID, Ord, wSavedCountUsed) VALUES (" + key + ", 'c" +
              key + "', " + attribute + ", " + key + ", 1)");
      Execute("INSERT INTO tbBKMICoefficient (BKMICoefficientID, BKMILiteralID, CategoryID) VALUES (" + key + ", " +
              (id <= 7 ? "1" : "2") + ", " + key + ")");
    }
    // Source goes first, because the dependencies loaded with the second group refer to its
    // attributes and categories.
    ASSERT_TRUE(m_db->DBLoadGroup(MetabaseGroup::Source));
    ASSERT_TRUE(m_db->DBLoadGroup(MetabaseGroup::BackgroundKnowledge));
  }
};

TEST_P(MutualDeps, LoadLinksDependenciesIntoTheirAttributesCategoryAndGrids) {
  CDBMutualDep* d1 = CDBMutualDep::FindDB(1);
  CDBMutualDep* d2 = CDBMutualDep::FindDB(2);
  ASSERT_NE(d1, nullptr);
  ASSERT_NE(d2, nullptr);
  CDBAttribute* age = d1->GetRowAttribute();
  CDBAttribute* weight = d1->GetColAttribute();
  ASSERT_NE(age, nullptr);
  ASSERT_NE(weight, nullptr);
  EXPECT_EQ(d1->GetRowCategory(), CDBCategory::FindDB(1));
  EXPECT_TRUE(CDBCategory::FindDB(1)->MutualDeps().Contains(d1));
  // Age is both sides of d2: it sits in both of Age's lists.
  EXPECT_EQ(age->RowMutualDeps().GetSize(), 2u);
  EXPECT_TRUE(age->ColMutualDeps().Contains(d2));
  EXPECT_TRUE(weight->ColMutualDeps().Contains(d1));
  EXPECT_FALSE(age->CanDelete()) << "named by a dependency";

  auto* grid = FindDBRow<CDBMutualInfluenceGridGroup>(1, m_db.get());
  ASSERT_NE(grid, nullptr);
  EXPECT_EQ(grid->Rows().GetSize(), 1u);
  EXPECT_EQ(grid->Cols().GetSize(), 1u);
  auto* lost = FindDBRow<CDBMutualInfluenceGridRow>(2, m_db.get());
  ASSERT_NE(lost, nullptr);
  EXPECT_EQ(lost->GetGrid(), nullptr) << "an unknown grid loads as null";
  EXPECT_EQ(lost->GetAttribute(), weight);
}

// Removes d2 before d1, so that the owner's counter is seen first unmoved and then lowered. The
// lists of d1 are still read after its removal, so Remove must leave the object itself alive.
TEST_P(MutualDeps, SetOrdRelinksOnlyOnChangeAndRemoveGivesBackTheOwnerCount) {
  CDBMutualDep* d1 = CDBMutualDep::FindDB(1);
  CDBMutualDep* d2 = CDBMutualDep::FindDB(2);
  // 7 is the order Fill stored for d2, so this call changes nothing and the row must stay in its
  // list.
  d2->SetOrd(7);
  EXPECT_TRUE(d2->GetRowAttribute()->RowMutualDeps().Contains(d2));
  // Going from 7 to 2 takes d2 past d1's order of 5. A relink that took it out without putting it
  // back would lose it from Age's lists.
  d2->SetOrd(2);
  EXPECT_EQ(d2->GetOrd(), 2);
  EXPECT_TRUE(d2->GetRowAttribute()->ColMutualDeps().Contains(d2));

  // A dependency without owner moves no counter.
  ASSERT_TRUE(d2->Remove());
  EXPECT_EQ(Stored("tpUser", "wSavedCountUsed", "UserID = 1"), 1);
  EXPECT_EQ(CDBMutualDep::FindDB(2), nullptr);

  // Both rows are fetched before d1 goes, because the last checks look at the far ends of the
  // links that the removal undoes.
  CDBAttribute* age = d1->GetRowAttribute();
  CDBCategory* young = d1->GetRowCategory();
  ASSERT_EQ(d1->Rules().GetSize(), 1u);
  ASSERT_TRUE(d1->Remove());
  EXPECT_TRUE(d1->Rules().IsEmpty());
  EXPECT_EQ(Stored("tbFTAtomicAssociationRule", "COUNT(*)", ""), 0);
  EXPECT_EQ(Stored("tbFTAtomicAssociationCoefficient", "COUNT(*)", ""), 0);
  // Counts the categories that still show a use. All three went in with 1, so 0 means that every
  // coefficient of the rule gave its count back.
  EXPECT_EQ(Stored("tmCategory", "COUNT(*)", "CategoryID IN (2, 3, 4) AND wSavedCountUsed <> 0"), 0)
      << "each coefficient gives back its category's count";
  // The rule's cedents and literals live in memory alone, so their tables are checked through m_db
  // and not through Stored.
  EXPECT_EQ(m_db->FindTable(kTiBKFTAACedent.typeCode)->GetSize(), 0u);
  EXPECT_EQ(m_db->FindTable(kTbFTAALiteral.typeCode)->GetSize(), 0u);
  EXPECT_TRUE(d1->BKMICedents().IsEmpty());
  EXPECT_EQ(Stored("tiBKMICedent", "COUNT(*)", ""), 0);
  EXPECT_EQ(Stored("tbBKMICoefficient", "COUNT(*)", ""), 0);
  EXPECT_EQ(Stored("tpUser", "wSavedCountUsed", "UserID = 1"), 0);
  EXPECT_EQ(Stored("tmQuantityMutualDep", "COUNT(*)", ""), 0);
  EXPECT_TRUE(age->RowMutualDeps().IsEmpty());
  // d2 was the only dependency with Age as its column, so the first removal had already emptied
  // this list.
  EXPECT_TRUE(age->ColMutualDeps().IsEmpty());
  EXPECT_TRUE(young->MutualDeps().IsEmpty());
}

// The load builds the levels between a rule and its coefficients. The dependency supplies one
// literal each for its row and column attributes, and a coefficient joins the literal of its
// category's attribute, which is made if the cedent of its type has none.
TEST_P(MutualDeps, RulesRebuildTheirCedentsAndLiteralsAtLoad) {
  auto* rule = FindDBRow<CDBBKFTAARule>(1, m_db.get());
  ASSERT_NE(rule, nullptr);
  CDBMutualDep* d1 = CDBMutualDep::FindDB(1);
  EXPECT_TRUE(d1->Rules().Contains(rule));
  // One cedent of each type, made in type order.
  ASSERT_EQ(rule->Cedents().GetSize(), 3u);
  for (int32_t type : {kAntecedentType, kSuccedentType, kConditionType}) {
    SCOPED_TRACE(type);
    ASSERT_EQ(rule->GetCedentArray(type).GetSize(), 1u);
    EXPECT_EQ(rule->GetCedentArray(type).GetAt(0)->GetCedentTypeID(), type);
  }
  // Antecedent literal on Age and succedent literal on Weight from the
  // dependency; the two Weight coefficients share the succedent literal;
  // the Height coefficient made a condition literal.
  ASSERT_EQ(rule->Literals().GetSize(), 3u);
  CDBBKFTAACedent* antecedent = rule->GetCedentArray(kAntecedentType).GetAt(0);
  CDBBKFTAACedent* succedent = rule->GetCedentArray(kSuccedentType).GetAt(0);
  CDBBKFTAACedent* condition = rule->GetCedentArray(kConditionType).GetAt(0);
  ASSERT_EQ(antecedent->Literals().GetSize(), 1u);
  EXPECT_EQ(antecedent->Literals().GetAt(0)->GetAttribute(), d1->GetRowAttribute());
  // No stored coefficient has the antecedent type, so this literal comes from the dependency alone
  // and its list is empty.
  EXPECT_TRUE(antecedent->Literals().GetAt(0)->Coefficients().IsEmpty());
  ASSERT_EQ(succedent->Literals().GetSize(), 1u);
  CDBBKFTAALiteral* weight = succedent->Literals().GetAt(0);
  EXPECT_EQ(weight->GetAttribute(), d1->GetColAttribute());
  EXPECT_EQ(weight->Coefficients().GetSize(), 2u);
  ASSERT_EQ(condition->Literals().GetSize(), 1u);
  EXPECT_EQ(condition->Literals().GetAt(0)->GetAttribute(), CDBAttribute::FindDB(3));
  // Coefficient 2 names category 3. The two keys differ, so a lookup that took one for the other
  // would show here.
  EXPECT_EQ(CSortDBBKFTAACoefficientArray::FindByCategory(weight->Coefficients(), CDBCategory::FindDB(3)),
            FindDBRow<CDBBKFTAACoefficient>(2, m_db.get()));
  EXPECT_EQ(Stored("tiBKFTAACedent", "COUNT(*)", ""), 0) << "never written";
}

TEST_P(MutualDeps, MutualInfluenceRowsLinkUnderTheirParentsAtLoad) {
  CDBMutualDep* d1 = CDBMutualDep::FindDB(1);
  auto* conditioned = FindDBRow<CDBBKMICedent>(1, m_db.get());
  auto* notInfluenced = FindDBRow<CDBBKMICedent>(2, m_db.get());
  ASSERT_NE(conditioned, nullptr);
  ASSERT_NE(notInfluenced, nullptr);
  EXPECT_EQ(conditioned->GetMutualDep(), d1);
  EXPECT_EQ(conditioned->GetCedentType()->GetID(), 15);
  ASSERT_EQ(d1->BKMICedents().GetSize(), 2u);
  EXPECT_TRUE(d1->BKMICedents().Contains(notInfluenced));
  EXPECT_TRUE(notInfluenced->Literals().IsEmpty());

  ASSERT_EQ(conditioned->Literals().GetSize(), 2u);
  // Each literal has three categories with consecutive keys, so the first one is enough: {1, 2, 5}
  // means literal 1 on attribute 2 with categories 5, 6 and 7, and {2, 3, 8} means literal 2 on
  // attribute 3 with 8, 9 and 10.
  const struct {
    int32_t literal;
    int32_t attribute;
    int32_t firstCategory;
  } literals[] = {{1, 2, 5}, {2, 3, 8}};
  for (const auto& expected : literals) {
    SCOPED_TRACE(expected.literal);
    auto* literal = FindDBRow<CDBBKMILiteral>(expected.literal, m_db.get());
    ASSERT_NE(literal, nullptr);
    // Keys start at 1 and positions at 0, so literal 2 is expected at position 1; this checks the
    // order of the list as well.
    EXPECT_EQ(conditioned->Literals().GetAt(static_cast<size_t>(expected.literal - 1)), literal);
    EXPECT_EQ(literal->GetAttribute(), CDBAttribute::FindDB(expected.attribute));
    ASSERT_EQ(literal->Coefficients().GetSize(), 3u);
    for (size_t i = 0; i < 3; ++i)
      EXPECT_EQ(literal->Coefficients().GetAt(i)->GetCategory(),
                CDBCategory::FindDB(expected.firstCategory + static_cast<int32_t>(i)));
  }

  auto* stray = FindDBRow<CDBBKMILiteral>(3, m_db.get());
  ASSERT_NE(stray, nullptr) << "kept in its table";
  EXPECT_EQ(stray->GetCedent(), nullptr);
  EXPECT_FALSE(conditioned->Literals().Contains(stray));
}

// Removes a cedent but keeps its dependency, so the neighbours must survive: cedent 2, and literal
// 3, which was never linked to a cedent.
TEST_P(MutualDeps, RemovingAMutualInfluenceCedentTakesItsLiteralsAndCoefficients) {
  CDBMutualDep* d1 = CDBMutualDep::FindDB(1);
  auto* conditioned = FindDBRow<CDBBKMICedent>(1, m_db.get());
  ASSERT_NE(conditioned, nullptr);
  ASSERT_TRUE(conditioned->Remove());
  // Six coefficients, two literals and the cedent: nine records.
  EXPECT_EQ(Stored("tbBKMICoefficient", "COUNT(*)", ""), 0);
  EXPECT_EQ(Stored("tbBKMILiteral", "COUNT(*)", ""), 1) << "only the stray literal";
  EXPECT_EQ(Stored("tiBKMICedent", "COUNT(*)", ""), 1);
  // Categories 5 to 10 went in with a count of 1 and one coefficient each. Counting the zeros, not
  // the rest, also shows that all 6 categories are still stored.
  EXPECT_EQ(Stored("tmCategory", "COUNT(*)", "CategoryID BETWEEN 5 AND 10 AND wSavedCountUsed = 0"), 6)
      << "each coefficient gives back its category's count";
  EXPECT_EQ(m_db->FindTable(kTbBKMICoefficient.typeCode)->GetSize(), 0u);
  EXPECT_EQ(m_db->FindTable(kTbBKMILiteral.typeCode)->GetSize(), 1u);
  EXPECT_TRUE(conditioned->Literals().IsEmpty());
  ASSERT_EQ(d1->BKMICedents().GetSize(), 1u);
  EXPECT_EQ(d1->BKMICedents().GetAt(0), FindDBRow<CDBBKMICedent>(2, m_db.get()));
}

// Removing a dependency refused at any of its statements: whatever it
// answers, no row in memory is left linked to a removed one, and memory
// says what is stored.
TEST_P(MutualDeps, ARemovalRefusedAtAnyStatementLeavesNoHalfLinkedRows) {
  test::FaultLoopSteps steps;
  // Brings the database back to the state of Fill, whatever an earlier refused removal left
  // behind: a new connection, with the rows written and loaded again.
  steps.arrange = [&] {
    // The stored rows go first: the users are loaded with the data and
    // must be read with the count Fill stores.
    for (const char* table : kFilledTables)
      if (std::string_view(table) != "tpUser")
        Execute(std::string("DELETE FROM ") + table);
    // The user row is kept, as d1 needs its owner, but a removal that went through has lowered its
    // counter, so that is put back.
    Execute("UPDATE tpUser SET wSavedCountUsed = 1 WHERE UserID = 1");
    SetCurrentUser(nullptr);
    Replace(Connect());
    ASSERT_TRUE(m_db->DBLoadData());
    Fill();
  };
  // The row is looked up on each call, because arrange has replaced the database that an earlier
  // pointer would belong to.
  steps.operation = [&] { return CDBMutualDep::FindDB(1)->Remove(); };
  steps.reload = [&] { return Reconnect(); };
  steps.tables = [&] { return FilledTables(); };
  // The database is passed as a function because arrange and reload replace m_db; a reference
  // taken once would still mean the former connection.
  EXPECT_GT(test::RunFaultLoop([this]() -> CDBObjectDatabase& { return *m_db; }, StatementKind::Any, steps), 10);
}

// TEST_P only defines the tests. gtest runs them once the suite is instantiated with its
// parameters, which are the drivers here.
ZELKOR_ON_BOTH_DRIVERS(MutualDeps);

} // namespace
} // namespace zelkor
