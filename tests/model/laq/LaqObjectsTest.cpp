// LAQ patterns and LAQs as a run loads them, in their group trees, with
// their maps and the pattern grid; the texts through the objects, adding
// patterns and LAQs, and removing a pattern with a cell two LAQs came from.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "../ObjectModelFixture.h"
#include "core/process/LoadOptions.h"
#include "model/CQZMetabase.h"
#include "model/CQZObjectArray.h"
#include "model/ObjectOwnership.h"
#include "model/description/CQZAttributeGroup.h"
#include "model/laq/CQZLaq.h"
#include "model/laq/CQZLaqGroup.h"
#include "model/laq/CQZLaqMap.h"
#include "model/laq/CQZLaqPattern.h"
#include "model/laq/CQZLaqPatternGridItem.h"
#include "model/laq/CQZLaqPatternGroup.h"
#include "model/laq/CQZLaqPatternMap.h"
#include "schema/laq/CDBLaq.h"
#include "schema/laq/CDBLaqMap.h"
#include "schema/laq/CDBLaqPattern.h"
#include "schema/laq/CDBLaqPatternGridItem.h"
#include "schema/laq/CDBLaqPatternGridLine.h"
#include "schema/laq/CDBLaqPatternMap.h"
#include "schema/system/CodeLists.h"
#include "support/FaultLoop.h"

namespace zelkor {
namespace {

// Fills the tables by SQL, loads them into objects and checks the links, order, texts and stored
// rows that follow. Arrange writes the rows and Reload starts a new process and builds the objects
// from them, so Arrange has to come first. Tests that add an object build it as a unique_ptr and
// pass it to AddAndHandOver, then work with the pointer it returns. The fault test runs the same
// two steps through a loop that refuses statements, and hands that loop the tables named here.
constexpr const char* kLaqObjectsTestTables[] = {
    "tqLaqPattern",         "tqLaqPatternMap", "tqLaqPatternGridRow", "tqLaqPatternGridCol",
    "tqLaqPatternGridItem", "tqLaq",           "tqLaqMap"};

// Attribute groups Age (2) and Income (3) under the root group. Pattern 1
// (4ft, in pattern group 2) maps a quantifier (map 1), an antecedent
// without a group (map 2) and a succedent on Income (map 3); grid rows Age
// (Ord 30) and Income (Ord 10), column Income; cell 1 (Age x Income), from
// which LAQs 1 and 2 (in LAQ group 2) were made; LAQ 1 maps Age.
class LaqObjects : public test::ObjectModelTest {
protected:
  void SetUp() override {
    ObjectModelTest::SetUp();
    // A skip in the base SetUp returns only from that method, so this one has to ask before it
    // touches the tables.
    if (IsSkipped())
      return;
    Arrange();
    ASSERT_TRUE(Reload());
  }
  void Arrange() {
    // Rows go before the rows they point at: LAQs name grid cells, and cells, lines and maps name
    // a pattern. In another order a delete would leave rows pointing at nothing, or be refused
    // where the database enforces the keys.
    for (const char* table : {"tqLaqMap", "tqLaq", "tqLaqGroup", "tqLaqPatternGridItem", "tqLaqPatternGridCol",
                              "tqLaqPatternGridRow", "tqLaqPatternMap", "tqLaqPattern", "tqLaqPatternGroup"})
      Execute(std::string("DELETE FROM ") + table);
    // Attribute group 1 stays, because the two groups inserted next take it as their parent.
    // Together they make the three groups that the new-pattern test counts on.
    Execute("DELETE FROM tmQuantityGroup WHERE QuantityGroupID > 1");
    for (const char* group : {"2, 'Age'", "3, 'Income'"})
      Execute(std::string("INSERT INTO tmQuantityGroup (QuantityGroupID, Name, ParentGroupID, wSavedCountUsed) "
                          "VALUES (") +
              group + ", 1, 0)");
    // Parent -1 marks the top of the tree. Group 2 names group 1 as its parent, so the root is
    // inserted first.
    Execute("INSERT INTO tqLaqPatternGroup (LaqPatternGroupID, Name, ParentGroupID) VALUES (1, 'Root', -1)");
    Execute("INSERT INTO tqLaqPatternGroup (LaqPatternGroupID, Name, ParentGroupID) VALUES (2, 'B', 1)");
    // The true literal comes from the connection because these tests run on both drivers. With
    // ShortNameDefault true, the short name 'P' is expected to give way to a generated one in the
    // texts test.
    Execute("INSERT INTO tqLaqPattern (LaqPatternID, Name, LaqTaskTypeID, ShortName, ShortNameDefault, "
            "ParentGroupID, SourceText, wSavedCountUsed) VALUES (1, 'P', 1, 'P', " +
            m_db->GetTrueLiteral() + ", 2, 'If <#Antecedent#> then <#Succedent#>', 0)");
    // The values are map ID, pattern, map type and attribute group. The IDs run against the order
    // of the types (6, 1, 2), so a list sorted by ID would differ from the expected 2, 3, 1.
    for (const char* map : {"1, 1, 6, NULL", "2, 1, 1, NULL", "3, 1, 2, 3"})
      Execute(std::string("INSERT INTO tqLaqPatternMap (LaqPatternMapID, LaqPatternID, LaqMapTypeID, "
                          "QuantityGroupID) VALUES (") +
              map + ")");
    Execute("INSERT INTO tqLaqPatternGridRow (LaqPatternGridRowID, LaqPatternID, QuantityGroupID, Ord) "
            "VALUES (1, 1, 2, 30)");
    Execute("INSERT INTO tqLaqPatternGridRow (LaqPatternGridRowID, LaqPatternID, QuantityGroupID, Ord) "
            "VALUES (2, 1, 3, 10)");
    Execute("INSERT INTO tqLaqPatternGridCol (LaqPatternGridColID, LaqPatternID, QuantityGroupID, Ord) "
            "VALUES (1, 1, 3, 0)");
    // The row and column of a cell are stored as attribute group IDs, here 2 and 3, not as the IDs
    // of the grid lines.
    Execute("INSERT INTO tqLaqPatternGridItem (LaqPatternGridItemID, LaqPatternID, QuantityGroupRowID, "
            "QuantityGroupColID, LaqPatternGridFlagTypeID) VALUES (1, 1, 2, 3, 3)");
    Execute("INSERT INTO tqLaqGroup (LaqGroupID, Name, ParentGroupID) VALUES (1, 'Root', -1)");
    Execute("INSERT INTO tqLaqGroup (LaqGroupID, Name, ParentGroupID) VALUES (2, 'G', 1)");
    // The first row becomes (1, 'L', 1, 'short', 2, 1, 'laq', 0): task type 1, LAQ group 2, made
    // from cell 1.
    for (const char* laq : {"1, 'L'", "2, 'M'"})
      Execute(std::string("INSERT INTO tqLaq (LaqID, Name, LaqTaskTypeID, ShortName, ParentGroupID, "
                          "LaqPatternGridItemID, SourceText, wSavedCountUsed) VALUES (") +
              laq + ", 1, 'short', 2, 1, 'laq', 0)");
    // LAQ 2 gets no map, so tqLaqMap starts with a single row; the counts in the later tests build
    // on that.
    Execute("INSERT INTO tqLaqMap (LaqMapID, LaqID, LaqMapTypeID, QuantityGroupID) VALUES (1, 1, 1, 2)");
  }
  bool Reload() {
    // The switches are set after StartProcess, since a new process starts without them: the load
    // test sets only SourceData there and expects no patterns. Objects fetched before a reload
    // belong to the earlier run and have to be looked up again.
    StartProcess();
    LoadOptions::Current().SourceData = true;
    LoadOptions::Current().LaqData = true;
    return Root().LoadData();
  }
  // The result is null when no pattern has the ID, which the fault test uses to see that the
  // pattern is gone.
  CQZLaqPattern* Pattern(int32_t id) { return static_cast<CQZLaqPattern*>(Root().LaqPatterns().FindByID(id)); }
  CQZLaq* Laq(int32_t id) { return static_cast<CQZLaq*>(Root().Laqs().FindByID(id)); }
  CQZAttributeGroup* Group(int32_t id) {
    return static_cast<CQZAttributeGroup*>(Root().AttributeGroups().FindByID(id));
  }
  // The IDs keep the order of the list, so comparing the result checks the sorting as well as the
  // contents.
  static std::vector<int32_t> IDs(const CSortDBWrapArray& array) {
    std::vector<int32_t> ids;
    for (const CDBWrap* element : array)
      ids.push_back(element->GetRecord()->GetID());
    return ids;
  }
  // Rows and columns of the grid are different classes in lists of one common element type. The
  // caller names the class the list really holds, because the cast is not checked at run time.
  template <class Line>
  static std::vector<int32_t> Ords(const CSortDBWrapArray& lines) {
    std::vector<int32_t> ords;
    for (const CDBWrap* line : lines)
      ords.push_back(static_cast<const Line*>(line)->GetLineRecord()->GetOrd());
    return ords;
  }
  // Map types of a map list, in order.
  template <class Map>
  static std::vector<int32_t> MapTypes(const CSortDBWrapArray& maps) {
    std::vector<int32_t> types;
    for (const CDBWrap* map : maps)
      types.push_back(static_cast<const Map*>(map)->GetMapTypeID());
    return types;
  }
  // A new pattern record takes the row of its parent group, not the group object. Group 2 has to
  // be loaded, since the lookup result is used without a null test.
  CDBLaqPatternGroup* PatternGroupRow() {
    return static_cast<CDBLaqPatternGroup*>(Root().LaqPatternGroups().FindByID(2)->GetRecord());
  }
};

TEST_P(LaqObjects, LoadBuildsTheTreesPatternsCellsAndLaqs) {
  ASSERT_NE(Root().TopLaqPatternGroup(), nullptr);
  EXPECT_EQ(Root().TopLaqPatternGroup()->GetRecord()->GetID(), 1);
  // Group 2 is the one child of the root.
  EXPECT_EQ(Root().TopLaqPatternGroup()->ChildGroups().GetSize(), 1);
  CQZLaqPattern* pattern = Pattern(1);
  ASSERT_NE(pattern, nullptr);
  ASSERT_NE(pattern->GetGroup(), nullptr);
  EXPECT_EQ(pattern->GetGroup()->Members().IndexOfElement(pattern), 0);
  EXPECT_EQ(IDs(pattern->Maps()), (std::vector<int32_t>{2, 3, 1})); // by the types' Ord, not by ID
  EXPECT_EQ(IDs(pattern->GridRows()), (std::vector<int32_t>{2, 1}));
  EXPECT_EQ(IDs(pattern->GridCols()), (std::vector<int32_t>{1}));
  ASSERT_EQ(pattern->GridItems().GetSize(), 1);
  auto* cell = static_cast<CQZLaqPatternGridItem*>(pattern->GridItems().GetAt(0));
  EXPECT_EQ(cell->GetRowGroup(), Group(2));
  EXPECT_EQ(cell->GetColGroup(), Group(3));
  // Both LAQs store cell 1 as their origin, and the load links this in both directions: the cell
  // lists the LAQs and each LAQ returns the cell.
  EXPECT_EQ(cell->Laqs().GetSize(), 2);

  ASSERT_NE(Laq(1), nullptr);
  EXPECT_EQ(Laq(1)->GetGridItem(), cell);
  ASSERT_NE(Laq(1)->GetGroup(), nullptr);
  EXPECT_EQ(Laq(1)->GetGroup()->Members().GetSize(), 2);
  ASSERT_NE(Root().TopLaqGroup(), nullptr);
  EXPECT_EQ(Laq(1)->Maps().GetSize(), 1);

  // The second run leaves the LAQ switch off. The pattern and cell pointers taken above belong to
  // the first run and are not used from here on.
  StartProcess();
  LoadOptions::Current().SourceData = true;
  ASSERT_TRUE(Root().LoadData());
  EXPECT_TRUE(Root().LaqPatterns().IsEmpty()) << "built only with the LAQ switch";
  EXPECT_EQ(Root().TopLaqPatternGroup(), nullptr);
}

TEST_P(LaqObjects, TextsFollowTheMaps) {
  CQZLaqPattern* pattern = Pattern(1);
  EXPECT_TRUE(pattern->UpdateTexts());
  // The antecedent map has no attribute group, so its tag keeps the type name, while the succedent
  // map turns its tag into Income.
  EXPECT_EQ(pattern->GetTextRecord()->GetMappedText(), "If <#Antecedent#> then <#Income#>");
  // The pattern has no condition map, so the name has no C part, and its quantifier map is not
  // set, which gives Quant followed by the task type.
  EXPECT_EQ(pattern->GetTextRecord()->GetShortName(), "LAQ_4ft_Quant4ft");
  // A LAQ whose short name is its own keeps it; a tag without maps
  // leaves its error in the mapped text.
  Laq(1)->GetTextRecord()->SetSourceText("<#Antecedent#> <#Condition#>");
  // LAQ 1 has one map, an antecedent on Age. That would serve the first tag, but a single tag
  // without a map replaces the whole text by the error and makes the call return false.
  EXPECT_FALSE(Laq(1)->UpdateTexts());
  EXPECT_EQ(Laq(1)->GetTextRecord()->GetMappedText(), "ERROR:  No mapping found for tag 'Condition'!");
  EXPECT_EQ(Laq(1)->GetTextRecord()->GetShortName(), "short");
}

TEST_P(LaqObjects, ANewPatternGetsDefaultMapsAndAGridOfEveryAttributeGroup) {
  const int32_t groups = Root().AttributeGroups().GetSize();
  // The Ord lists expected below, 0 to 2, hold only for three attribute groups: the root, Age and
  // Income.
  ASSERT_EQ(groups, 3);
  // Task type 4 gets the same maps as type 1 plus types 4 and 5. Both include a condition map
  // (type 3), which puts the C into the short name even though no group is set on it.
  const struct {
    int32_t taskType;
    std::vector<int32_t> mapTypes;
    const char* shortName;
  } cases[] = {
      {1, {1, 2, 3, 6}, "LAQ_4ft_C_Quant4ft"},
      {4, {1, 2, 3, 4, 5, 6}, "LAQ_SD4ft_C_QuantSD4ft"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.taskType);
    // The record is made first, with a new ID, the task type row and the parent group row, and the
    // object then takes ownership of it.
    auto made = std::make_unique<CQZLaqPattern>(std::make_unique<CDBLaqPattern>(
        CDBLaqPattern::NewID(), "N" + std::to_string(c.taskType),
        FindDBRow<CDBLaqTaskType>(c.taskType, GetGlobalMetabaseTables()), PatternGroupRow()));
    // Ownership moves into the call, so from here the returned pointer is the one to use; made is
    // empty.
    CQZLaqPattern* pattern = AddAndHandOver(std::move(made));
    ASSERT_NE(pattern, nullptr);
    EXPECT_EQ(MapTypes<CQZLaqPatternMap>(pattern->Maps()), c.mapTypes);
    // The grid gets one row and one column for each attribute group, numbered from 0.
    EXPECT_EQ(Ords<CQZLaqPatternGridRow>(pattern->GridRows()), (std::vector<int32_t>{0, 1, 2}));
    EXPECT_EQ(Ords<CQZLaqPatternGridCol>(pattern->GridCols()), (std::vector<int32_t>{0, 1, 2}));
    EXPECT_EQ(pattern->GetTextRecord()->GetShortName(), c.shortName);
    EXPECT_EQ(Stored("tqLaqPattern", "COUNT(*)", "ShortName = '" + std::string(c.shortName) + "'"), 1);
  }
  // A line added with Ord -1 goes after the last one.
  auto line = std::make_unique<CQZLaqPatternGridRow>(*Pattern(1), Group(2), -1);
  // The rows of pattern 1 have Ord 10 and 30, so the next is 30 + 1. The line is only constructed
  // and never added, which shows that the constructor already settles the Ord.
  EXPECT_EQ(line->GetLineRecord()->GetOrd(), 31);
}

TEST_P(LaqObjects, ALaqFromACellCopiesThePatternMapsAndFillsTheAntecedent) {
  auto* cell = static_cast<CQZLaqPatternGridItem*>(Pattern(1)->GridItems().GetAt(0));
  auto* group = static_cast<CQZLaqGroup*>(Root().LaqGroups().FindByID(2));
  // Passing the cell is what makes the LAQ take over the maps of the cell's pattern; the bare LAQ
  // further down passes null instead.
  auto made = std::make_unique<CQZLaq>("fromCell", 1, group, cell);
  CQZLaq* laq = AddAndHandOver(std::move(made));
  ASSERT_NE(laq, nullptr);
  // The pattern has maps of types 1, 2 and 6 and no condition, and the LAQ gets just these.
  EXPECT_EQ(MapTypes<CQZLaqMap>(laq->Maps()), (std::vector<int32_t>{1, 2, 6}));
  EXPECT_EQ(static_cast<CQZLaqMap*>(laq->Maps().GetAt(0))->GetAttributeGroup(), Group(2)); // the cell's row
  // The pattern's succedent map already names Income, which is also the column of the cell. Only
  // the antecedent map came without a group.
  EXPECT_EQ(static_cast<CQZLaqMap*>(laq->Maps().GetAt(1))->GetAttributeGroup(), Group(3));
  // Two LAQs were loaded for this cell and the new one makes three.
  EXPECT_EQ(cell->Laqs().GetSize(), 3);
  EXPECT_EQ(laq->GetTextRecord()->GetMappedText(), "If <#Age#> then <#Income#>");
  EXPECT_EQ(laq->GetTextRecord()->GetShortName(), "LAQ_4ft_Quant4ft");

  // Without a cell only the default maps; SD4ft adds the two sets.
  auto bare = std::make_unique<CQZLaq>("bare", 4, group, nullptr);
  CQZLaq* bareLaq = AddAndHandOver(std::move(bare));
  ASSERT_NE(bareLaq, nullptr);
  // Type 3 is absent: a LAQ without a cell gets no condition map, while a new pattern of the same
  // task type does.
  EXPECT_EQ(MapTypes<CQZLaqMap>(bareLaq->Maps()), (std::vector<int32_t>{1, 2, 4, 5, 6}));
  // One map was loaded for LAQ 1, three were copied from the pattern and five are the defaults of
  // the bare LAQ.
  EXPECT_EQ(Count("tqLaqMap"), 1 + 3 + 5);
}

TEST_P(LaqObjects, ClonesCarryTheirMapsAndAPatternItsGridButNoCells) {
  // Clone returns an object that is already registered and stored, so it needs no AddAndHandOver.
  CQZLaq* laq = Laq(1)->Clone();
  ASSERT_NE(laq, nullptr);
  EXPECT_NE(Root().Laqs().IndexOfElement(laq), -1);
  EXPECT_EQ(laq->Maps().GetSize(), 1);
  EXPECT_EQ(laq->GetGridItem(), Laq(1)->GetGridItem());
  // The clone keeps the origin of its source and is therefore listed by the cell too, next to LAQs
  // 1 and 2.
  EXPECT_EQ(laq->GetGridItem()->Laqs().GetSize(), 3);

  CQZLaqPattern* pattern = Pattern(1)->Clone();
  ASSERT_NE(pattern, nullptr);
  EXPECT_EQ(MapTypes<CQZLaqPatternMap>(pattern->Maps()), (std::vector<int32_t>{1, 2, 6}));
  // The lines keep the Ord values of the source, 10 and 30, and are not numbered anew from 0 as in
  // a new pattern.
  EXPECT_EQ(Ords<CQZLaqPatternGridRow>(pattern->GridRows()), (std::vector<int32_t>{10, 30}));
  EXPECT_EQ(Ords<CQZLaqPatternGridCol>(pattern->GridCols()), (std::vector<int32_t>{0}));
  EXPECT_TRUE(pattern->GridItems().IsEmpty());
  // Two rows belong to pattern 1 and two to its clone.
  EXPECT_EQ(Count("tqLaqPatternGridRow"), 4);
  // The loaded map and its copy for the cloned LAQ; cloning the pattern adds nothing to this
  // table.
  EXPECT_EQ(Count("tqLaqMap"), 2);
}

TEST_P(LaqObjects, CopiesGoToAnotherParentAndMapsAreCollectedByType) {
  CQZLaqPattern* target = Pattern(1)->Clone();
  ASSERT_NE(target, nullptr);
  // A pattern map: a new row for the other pattern, same type and group.
  auto* succedent = static_cast<CQZLaqPatternMap*>(Pattern(1)->Maps().GetAt(1));
  // The list order is antecedent, succedent, quantifier, so index 1 has to be the succedent, the
  // one map of the pattern that has a group.
  ASSERT_EQ(succedent->GetMapTypeID(), 2);
  std::unique_ptr<CQZLaqPatternMap> mapCopy = succedent->CopyTo(*target);
  EXPECT_NE(mapCopy->GetRecord()->GetID(), succedent->GetRecord()->GetID());
  // The owner is compared by record: the copy has to point at the target's row, not at the row of
  // pattern 1.
  EXPECT_EQ(mapCopy->GetMapRecord()->GetOwner(), target->GetTextRecord());
  EXPECT_EQ(mapCopy->GetAttributeGroup(), Group(3));
  EXPECT_FALSE(mapCopy->IsRegistered()) << "not added";

  // A LAQ map the same way.
  auto* laqMap = static_cast<CQZLaqMap*>(Laq(1)->Maps().GetAt(0));
  // LAQ 2 has no maps of its own. The copy is not added either and goes away with its unique_ptr.
  std::unique_ptr<CQZLaqMap> laqMapCopy = laqMap->CopyTo(*Laq(2));
  EXPECT_EQ(laqMapCopy->GetMapRecord()->GetOwner(), Laq(2)->GetTextRecord());
  EXPECT_EQ(laqMapCopy->GetAttributeGroup(), Group(2));

  // A cell: the new row group, the column group, flag and texts kept.
  auto* cell = static_cast<CQZLaqPatternGridItem*>(Pattern(1)->GridItems().GetAt(0));
  // The caller chooses the row group, while the column group comes from the source cell. The
  // result is Income x Income instead of Age x Income.
  std::unique_ptr<CQZLaqPatternGridItem> cellCopy = cell->CopyTo(*target, Group(3));
  EXPECT_EQ(cellCopy->GetRowGroup(), Group(3));
  EXPECT_EQ(cellCopy->GetColGroup(), cell->GetColGroup());
  EXPECT_EQ(cellCopy->GetItemRecord()->GetPattern(), target->GetTextRecord());
  EXPECT_TRUE(cellCopy->Laqs().IsEmpty());
  ASSERT_NE(AddAndHandOver(std::move(cellCopy)), nullptr);
  // A cloned pattern starts without cells, so the added copy is the one row this condition can
  // find.
  EXPECT_EQ(Count("tqLaqPatternGridItem", "LaqPatternID = " + std::to_string(target->GetRecord()->GetID()) +
                                              " AND QuantityGroupRowID = 3 AND QuantityGroupColID = 3"),
            1);

  // Maps of a type, in list order; none of a type the list lacks.
  const auto* quantifierType = static_cast<const CQZLaqPatternMap*>(Pattern(1)->Maps().GetAt(2))
                                   ->GetMapRecord()
                                   ->GetMapType();
  CQZObjectArray quantifiers;
  EXPECT_TRUE(CQZLaqPatternMap::CollectByType(Pattern(1)->Maps(), quantifierType, quantifiers));
  ASSERT_EQ(quantifiers.GetSize(), 1);
  EXPECT_EQ(quantifiers.GetAt(0), Pattern(1)->Maps().GetAt(2));
  CQZObjectArray none;
  // LAQ 1 has only an antecedent map, so nothing is collected and the answer is false.
  EXPECT_FALSE(CQZLaqMap::CollectByType(Laq(1)->Maps(), quantifierType, none));
}

// A fixture of its own lets the fault loop run on SQLite alone, while the tests above run on both
// drivers.
class LaqObjectFaults : public LaqObjects {};

// Every statement of a pattern's removal refused in turn (its cell with
// two LAQs, grid lines and maps): memory says what is stored and nothing
// points at a removed row.
TEST_P(LaqObjectFaults, RemovingAPatternLeavesMemoryAsStored) {
  test::FaultLoopSteps steps;
  // Each round needs the full set of rows again, because the round before may have deleted some of
  // them.
  steps.arrange = [&] {
    Arrange();
    ASSERT_TRUE(Reload());
  };
  steps.operation = [&] {
    // The pattern is looked up inside the step, since a reload builds new objects and an older
    // pointer would be stale.
    CQZLaqPattern* pattern = Pattern(1);
    const bool removed = RemoveAndDestroy(pattern);
    return removed;
  };
  steps.reload = [&] { return Reload(); };
  // The tables are also fetched anew on each call, because they belong to the metabase of the
  // current process.
  steps.tables = [&] {
    std::vector<CSortDBObjectArray*> tables;
    for (const char* name : kLaqObjectsTestTables)
      tables.push_back(Metabase().FindTableByName(name));
    return tables;
  };
  steps.check = [&](bool answered, bool refused) {
    // With no statement refused, the removal has to succeed completely. The LAQs themselves stay,
    // and only their link to the removed cell is cleared.
    if (!refused) {
      EXPECT_TRUE(answered);
      EXPECT_EQ(Pattern(1), nullptr);
      EXPECT_EQ(Laq(1)->GetGridItem(), nullptr);
      EXPECT_EQ(Laq(2)->GetGridItem(), nullptr);
    }
  };
  // The metabase is passed as a function, so the loop asks for the current one after a reload. The
  // lower bound keeps the test from passing on a loop that hardly ran.
  EXPECT_GT(test::RunFaultLoop([this]() -> CDBObjectDatabase& { return Metabase(); }, StatementKind::Any, steps), 6);
}

} // namespace

ZELKOR_ON_BOTH_DRIVERS(LaqObjects);
ZELKOR_ON_SQLITE(LaqObjectFaults);

} // namespace zelkor
