// LAQ groups, LAQs, patterns with their grids and maps over a new metabase
// on each driver: the load links every row into its parents' lists, the
// group trees keep their root rows, rows refuse deletion by their rules,
// copies and counters, and a removed row leaves every list that held it.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "schema/FreshMetabaseTest.h"
#include "schema/laq/CDBLaq.h"
#include "schema/laq/CDBLaqMap.h"
#include "schema/laq/CDBLaqPatternGridItem.h"
#include "schema/laq/CDBLaqPatternGridLine.h"
#include "schema/laq/CDBLaqPatternMap.h"
#include "schema/system/CodeLists.h"
#include "support/ErrorLogWatch.h"

namespace zelkor {
namespace {

using test::TestDriver;

// Loads a small set of LAQ groups, LAQs, patterns, grids and maps and checks how they link, refuse
// deletion, count their attribute groups, are copied and are removed. SetUp writes the rows as
// SQL, some of them naming parents or groups that do not exist, and then loads them. The counters
// of the attribute groups are stored as 0 whatever the rows use, so a test reads GroupCount as the
// movement since then. Links are checked in memory, counters and saved texts through Stored.
class Laqs : public test::FreshMetabaseTest {
protected:
  void SetUp() override {
    FreshMetabaseTest::SetUp();
    if (!Ready())
      return;
    // The text for a true value is asked of the connection, since databases differ in how they
    // write it.
    const std::string yes = m_db->GetTrueLiteral();
    // Attribute groups 2 and 3 fill the grid.
    Execute("INSERT INTO tmQuantityGroup (QuantityGroupID, Name, ParentGroupID, wSavedCountUsed) "
            "VALUES (2, 'Rows', 1, 0)");
    // Both groups start at 0 although the grid and some maps below name them. The load links such
    // rows without counting them, so one use added by a test is seen as exactly 1.
    Execute("INSERT INTO tmQuantityGroup (QuantityGroupID, Name, ParentGroupID, wSavedCountUsed) "
            "VALUES (3, 'Cols', 1, 0)");
    // Pattern groups: 2 under the root holds only group 3, which holds
    // pattern 1; 4 names a parent that is not there. Row 1 is left to the
    // load.
    Execute("INSERT INTO tqLaqPatternGroup (LaqPatternGroupID, Name, ParentGroupID) VALUES (2, 'B', 1)");
    Execute("INSERT INTO tqLaqPatternGroup (LaqPatternGroupID, Name, ParentGroupID) VALUES (3, 'a', 2)");
    Execute("INSERT INTO tqLaqPatternGroup (LaqPatternGroupID, Name, ParentGroupID) VALUES (4, 'Lost', 77)");
    Execute("INSERT INTO tqLaqPattern (LaqPatternID, Name, LaqTaskTypeID, ParentGroupID, SourceText, "
            "wSavedCountUsed) VALUES (1, 'P', 1, 3, 'source', 0)");
    // Maps of types 1 to 3 without a group, one of type 2 naming group 2
    // and one whose group is not there.
    Execute("INSERT INTO tqLaqPatternMap (LaqPatternMapID, LaqPatternID, LaqMapTypeID) VALUES (1, 1, 1)");
    Execute("INSERT INTO tqLaqPatternMap (LaqPatternMapID, LaqPatternID, LaqMapTypeID) VALUES (2, 1, 2)");
    Execute("INSERT INTO tqLaqPatternMap (LaqPatternMapID, LaqPatternID, LaqMapTypeID) VALUES (3, 1, 3)");
    // Map 4 names group 2 itself, while its type 2 would take the column group of a cell. The test
    // of new LAQ maps needs the two to differ.
    Execute("INSERT INTO tqLaqPatternMap (LaqPatternMapID, LaqPatternID, LaqMapTypeID, QuantityGroupID, "
            "UseTextForMapping, TextAlias) VALUES (4, 1, 2, 2, " +
            yes + ", 'alias')");
    Execute("INSERT INTO tqLaqPatternMap (LaqPatternMapID, LaqPatternID, LaqMapTypeID, QuantityGroupID) "
            "VALUES (5, 1, 1, 99)");
    // Grid row, column and cell 1 share their key; cell 2 has group 2 twice.
    Execute("INSERT INTO tqLaqPatternGridRow (LaqPatternGridRowID, LaqPatternID, QuantityGroupID, Ord) "
            "VALUES (1, 1, 2, 1)");
    Execute("INSERT INTO tqLaqPatternGridCol (LaqPatternGridColID, LaqPatternID, QuantityGroupID, Ord) "
            "VALUES (1, 1, 3, 1)");
    // Cell 1 has different groups for its row and its column, so a mix-up of the two sides would
    // show.
    Execute("INSERT INTO tqLaqPatternGridItem (LaqPatternGridItemID, LaqPatternID, QuantityGroupRowID, "
            "QuantityGroupColID, LaqPatternGridFlagTypeID) VALUES (1, 1, 2, 3, 3)");
    Execute("INSERT INTO tqLaqPatternGridItem (LaqPatternGridItemID, LaqPatternID, QuantityGroupRowID, "
            "QuantityGroupColID, LaqPatternGridFlagTypeID) VALUES (2, 1, 2, 2, 1)");
    // A stored root row with other texts; LAQ group 2 holds LAQ 1 of cell 1;
    // group 3 names a parent that is not there.
    Execute("INSERT INTO tqLaqGroup (LaqGroupID, Name, ShortName, Notice, ParentGroupID) "
            "VALUES (1, 'edited', 'Root', 'edited', -1)");
    Execute("INSERT INTO tqLaqGroup (LaqGroupID, Name, ParentGroupID) VALUES (2, 'G', 1)");
    Execute("INSERT INTO tqLaqGroup (LaqGroupID, Name, ParentGroupID) VALUES (3, 'Lost', 77)");
    // LAQ 1 belongs to two lists, those of group 2 and of cell 1. Its source text is not that of
    // its pattern, so the copy test can tell which one was taken.
    Execute("INSERT INTO tqLaq (LaqID, Name, LaqTaskTypeID, ShortName, ParentGroupID, LaqPatternGridItemID, "
            "SourceText, wSavedCountUsed) VALUES (1, 'L', 1, 'short', 2, 1, 'laq source', 0)");
    Execute("INSERT INTO tqLaqMap (LaqMapID, LaqID, LaqMapTypeID, QuantityGroupID, UseTextForMapping) "
            "VALUES (1, 1, 1, 2, " +
            yes + ")");
    // LAQ rows point at attribute groups, so Source has to be loaded first for those pointers to
    // be found.
    ASSERT_TRUE(m_db->DBLoadGroup(MetabaseGroup::Source));
    ASSERT_TRUE(m_db->DBLoadGroup(MetabaseGroup::Laq));
  }
  // Reads the counter from the database, so it shows what was written and not what an object in
  // memory holds.
  int32_t GroupCount(int32_t id) {
    return Stored("tmQuantityGroup", "wSavedCountUsed", "QuantityGroupID=" + std::to_string(id));
  }
  template <class Row>
  Row* Find(int32_t id) {
    return FindDBRow<Row>(id, m_db.get());
  }
  // The address of a char serves as a window that is not null; nothing may dereference it.
  const WindowContext* Window() const { return reinterpret_cast<const WindowContext*>(&m_window); }

  char m_window = 0;
};

TEST_P(Laqs, LoadLinksEveryRowIntoItsParentsLists) {
  CDBLaqPattern* pattern = Find<CDBLaqPattern>(1);
  ASSERT_NE(pattern, nullptr);
  EXPECT_EQ(pattern->GetGroup(), Find<CDBLaqPatternGroup>(3));
  EXPECT_TRUE(Find<CDBLaqPatternGroup>(3)->Members().Contains(pattern));
  EXPECT_EQ(pattern->GetTaskType()->GetID(), 1);
  EXPECT_EQ(pattern->Maps().GetSize(), 5u);
  EXPECT_EQ(pattern->GridRows().GetSize(), 1u);
  EXPECT_EQ(pattern->GridCols().GetSize(), 1u);
  EXPECT_EQ(pattern->GridItems().GetSize(), 2u);
  EXPECT_EQ(Find<CDBLaqPatternMap>(5)->GetPart(), nullptr) << "a group that is not there loads as null";
  EXPECT_TRUE(Find<CDBLaqPatternMap>(4)->UsesTextForMapping());

  // Grid columns and cells share their type code but not their table.
  auto* col = Find<CDBLaqPatternGridCol>(1);
  // Key 1 exists in both tables under the same type code, 257, so the two lookups must tell the
  // rows apart by something other than code and key.
  auto* item = Find<CDBLaqPatternGridItem>(1);
  ASSERT_NE(col, nullptr);
  ASSERT_NE(item, nullptr);
  EXPECT_NE(static_cast<CDBObject*>(col), static_cast<CDBObject*>(item));
  EXPECT_EQ(col->GetObjectType(), 257);
  EXPECT_EQ(item->GetObjectType(), 257);
  EXPECT_EQ(Find<CDBLaqPatternGridRow>(1)->GetObjectType(), 256);
  EXPECT_EQ(col->GetAttributeGroup(), Find<CDBAttributeGroup>(3));
  EXPECT_EQ(item->GetRowGroup(), Find<CDBAttributeGroup>(2));
  EXPECT_EQ(item->GetState()->GetID(), 3);

  CDBLaq* laq = Find<CDBLaq>(1);
  ASSERT_NE(laq, nullptr);
  EXPECT_EQ(laq->GetGridItem(), item);
  EXPECT_TRUE(item->Laqs().Contains(laq)) << "the cells load before the LAQs";
  EXPECT_TRUE(Find<CDBLaqGroup>(2)->Members().Contains(laq));
  ASSERT_EQ(laq->Maps().GetSize(), 1u);
  EXPECT_EQ(laq->Maps().GetAt(0)->GetPart(), Find<CDBAttributeGroup>(2));

  // Only -1 means no parent: LAQ group 3 stays an orphan and, linked last
  // without a parent, is the root pointer.
  auto* lost = Find<CDBLaqGroup>(3);
  // Group 3 is the root pointer without being the root row: IsRootRow is false while GetRoot
  // returns it. Code that starts from GetRoot must not take the two for the same.
  EXPECT_FALSE(lost->IsRootRow());
  EXPECT_EQ(lost->GetParentGroupID(), 77) << "neither moved nor saved";
  EXPECT_EQ(lost->GetLevel(), 0);
  EXPECT_EQ(static_cast<CSortDBLaqGroupArray*>(lost->GetTable())->GetRoot(), lost);
  EXPECT_EQ(Stored("tqLaqGroup", "ParentGroupID", "LaqGroupID=3"), 77);
  // The pattern groups' root row was made by the load: it is the root and
  // holds the group linked while it was missing.
  auto* patternRoot = Find<CDBLaqPatternGroup>(1);
  EXPECT_EQ(static_cast<CSortDBLaqPatternGroupArray*>(patternRoot->GetTable())->GetRoot(), patternRoot);
  EXPECT_TRUE(patternRoot->ChildGroups().Contains(Find<CDBLaqPatternGroup>(2)));

  // Tree order: the roots first by name, then each group after its parent.
  CSortDBLaqPatternGroupLevelNameArray order;
  // The groups are added neither by key nor in tree order, so the order read back below comes from
  // the array's own sorting.
  for (int32_t id : {3, 1, 4, 2})
    order.Add(Find<CDBLaqPatternGroup>(id));
  std::vector<int32_t> ids;
  for (const CDBLaqPatternGroup* group : order)
    ids.push_back(group->GetID());
  // Groups 4 'Lost' and 1 'Root LAQ Pattern group' have no parent and go by name, L before R.
  // Group 2 follows as the child of 1, and group 3 as the child of 2.
  EXPECT_THAT(ids, testing::ElementsAre(4, 1, 2, 3));
}

// The two root rows get here by different ways. LAQ group 1 was stored with edited texts, which
// the load had to replace and save; pattern group 1 was not stored and had to be made.
TEST_P(Laqs, GroupTreesHoldTheirBuiltInRootRow) {
  struct Case {
    CDBObjectGroup* root;
    const char* name;
    const char* table;
  };
  const Case cases[] = {
      {Find<CDBLaqGroup>(1), "Root LAQ group", "tqLaqGroup"},
      {Find<CDBLaqPatternGroup>(1), "Root LAQ Pattern group", "tqLaqPatternGroup"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.table);
    ASSERT_NE(c.root, nullptr);
    EXPECT_EQ(c.root->GetName(), c.name);
    EXPECT_EQ(c.root->GetShortName(), "Root");
    EXPECT_EQ(c.root->GetNotice(), "Root group of LAQ cannot be deleted!");
    EXPECT_TRUE(c.root->IsRootRow());
    const std::string table = c.table;
    // Without its first two letters the table name gives the key column: tqLaqGroup becomes
    // LaqGroupID=1.
    const std::string key = table.substr(2) + "ID=1";
    EXPECT_EQ(Stored(table, "ParentGroupID", key), -1);
    // Searches by the built-in name, so a text put right in memory alone would be counted as 0.
    EXPECT_EQ(Stored(table, "COUNT(*)", key + " AND Name='" + c.name + "'"), 1) << "saved";
  }
  EXPECT_TRUE(Find<CDBLaqGroup>(1)->ChildGroups().Contains(Find<CDBLaqGroup>(2)));
}

// A group is empty when it has no members, whatever child groups it has. Pattern group 2 holds
// group 3 but no pattern and may go, while group 3 holds pattern 1 and may not.
TEST_P(Laqs, GroupsRefuseOnlyTheRootRowAndGroupsWithMembers) {
  struct Case {
    CDBObjectGroup* group;
    const char* box; // empty: deletable
  };
  const Case cases[] = {
      {Find<CDBLaqGroup>(1), "Default item cannot be deleted!"},
      {Find<CDBLaqGroup>(2), "Group of LAQ cannot be deleted because it is not empty!"},
      {Find<CDBLaqPatternGroup>(1), "Default item cannot be deleted!"},
      {Find<CDBLaqPatternGroup>(2), ""}, // holds only a group
      {Find<CDBLaqPatternGroup>(3), "Group of LAQ Patterns cannot be deleted because it is not empty!"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.group->GetName());
    test::ErrorLogWatch log;
    testing::internal::CaptureStderr();
    // Asked with a window and then without one: the answer must be the same, but only the first
    // call may show the box.
    EXPECT_EQ(c.group->CanDelete(Window()), *c.box == '\0');
    EXPECT_EQ(c.group->CanDelete(nullptr), *c.box == '\0');
    const std::string shown = testing::internal::GetCapturedStderr();
    EXPECT_THAT(shown, testing::HasSubstr(c.box)) << "shown under Quiet as well";
    // Equal first and last positions mean a single occurrence of the text.
    EXPECT_EQ(shown.find(c.box), shown.rfind(c.box)) << "shown once: not without a window";
    EXPECT_EQ(log.NewText(), "") << "never logged";
  }
}

TEST_P(Laqs, LaqsAndPatternsRefuseDeletionWhileTheDatabaseCountsThemUsed) {
  struct Case {
    CDBObjectName* row;
    const char* update;
    const char* box;
  };
  const Case cases[] = {
      {Find<CDBLaq>(1), "UPDATE tqLaq SET wSavedCountUsed=1", "Laq 'L' cannot be deleted because it is used!"},
      {Find<CDBLaqPattern>(1), "UPDATE tqLaqPattern SET wSavedCountUsed=2",
       "Laq Pattern 'P' cannot be deleted because it is used!"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.row->GetName());
    EXPECT_TRUE(c.row->CanDelete(Window()));
    // Changes the counter in the database and not in the object. CanDelete has to ask the
    // database, as a value kept from the load would still be 0.
    Execute(c.update);
    test::ErrorLogWatch log;
    testing::internal::CaptureStderr();
    EXPECT_FALSE(c.row->CanDelete(Window()));
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "") << "Quiet silences it";
    // With Quiet off the next two calls differ in the window alone, so the single box must come
    // from the second one.
    LoadOptions::Current().Quiet = false;
    testing::internal::CaptureStderr();
    EXPECT_FALSE(c.row->CanDelete(nullptr));
    EXPECT_FALSE(c.row->CanDelete(Window()));
    const std::string shown = testing::internal::GetCapturedStderr();
    // Set back before the checks, so that the next case starts under Quiet again.
    LoadOptions::Current().Quiet = true;
    EXPECT_THAT(shown, testing::HasSubstr(c.box));
    EXPECT_EQ(shown.find(c.box), shown.rfind(c.box)) << "nothing without a window";
    EXPECT_EQ(log.NewText(), "");
  }
}

// Each part adds a row and removes it again, so the counter of group 2 is back at 0 before the
// next part starts.
TEST_P(Laqs, GridLinesCellsAndMapsMoveTheirGroupsCounters) {
  CDBLaqPattern* pattern = Find<CDBLaqPattern>(1);
  CDBAttributeGroup* rows = Find<CDBAttributeGroup>(2);

  // Group 2 is passed as both row and column group, so one cell counts it twice: 0 + 2 = 2. The
  // removal has to take both uses back.
  auto* cell = AddNewRow(std::make_unique<CDBLaqPatternGridItem>(CDBLaqPatternGridItem::NewID(), pattern, rows, rows));
  ASSERT_NE(cell, nullptr);
  EXPECT_EQ(cell->GetID(), 3);
  EXPECT_EQ(cell->GetState()->GetID(), 1) << "NotSet";
  EXPECT_EQ(GroupCount(2), 2) << "row and column group alike";
  EXPECT_TRUE(pattern->GridItems().Contains(cell));
  ASSERT_TRUE(cell->Remove());
  EXPECT_EQ(GroupCount(2), 0);
  EXPECT_FALSE(pattern->GridItems().Contains(cell));
  // The cell is read after Remove, so the row must be out of its table but not yet destroyed.
  EXPECT_FALSE(cell->IsAttached());

  auto* line = AddNewRow(std::make_unique<CDBLaqPatternGridCol>(CDBLaqPatternGridCol::NewID(), pattern, rows, 4));
  ASSERT_NE(line, nullptr);
  EXPECT_EQ(line->GetID(), 2) << "keys of the column table, not of the cells";
  EXPECT_EQ(GroupCount(2), 1);
  ASSERT_TRUE(line->Remove());
  EXPECT_EQ(GroupCount(2), 0);

  // A map without a group moves no counter; its defaults.
  auto* map = AddNewRow(
      std::make_unique<CDBLaqPatternMap>(CDBLaqPatternMap::NewID(), pattern, FindDBLaqMapType(7, m_db.get())));
  ASSERT_NE(map, nullptr);
  EXPECT_EQ(map->GetTextAlias(), "-");
  EXPECT_FALSE(map->UsesTextForMapping());
  EXPECT_TRUE(map->FiltersScopeBackground() && map->FiltersScopeDataSpecific() && map->FiltersValidityProven() &&
              map->FiltersValidityRejected());
  EXPECT_EQ(GroupCount(2), 0);
  ASSERT_TRUE(map->Remove());
  EXPECT_EQ(GroupCount(2), 0);
}

// A copy takes two steps: Clone gives a row with the settings but no maps, and CopyMapsFrom adds
// the maps once the copy is in its table.
TEST_P(Laqs, ClonesKeepTheirSourcesSettingsAndCopyTheirMaps) {
  CDBLaq* laq = Find<CDBLaq>(1);
  auto* laqCopy = AddNewRow(laq->Clone());
  ASSERT_NE(laqCopy, nullptr);
  EXPECT_EQ(laqCopy->GetID(), 2);
  EXPECT_EQ(laqCopy->GetName(), "L");
  EXPECT_EQ(laqCopy->GetShortName(), "short");
  EXPECT_EQ(laqCopy->GetSourceText(), "laq source") << "its own text, not the pattern's";
  EXPECT_EQ(laqCopy->GetGroup(), laq->GetGroup());
  EXPECT_TRUE(laq->GetGroup()->Members().Contains(laqCopy));
  EXPECT_TRUE(laq->GetGridItem()->Laqs().Contains(laqCopy));
  EXPECT_TRUE(laqCopy->Maps().IsEmpty());
  ASSERT_TRUE(laqCopy->CopyMapsFrom(*laq));
  ASSERT_EQ(laqCopy->Maps().GetSize(), 1u);
  EXPECT_TRUE(laqCopy->Maps().GetAt(0)->UsesTextForMapping());
  EXPECT_EQ(GroupCount(2), 1) << "the copied map counts its group";

  CDBLaqPattern* pattern = Find<CDBLaqPattern>(1);
  auto* patternCopy = AddNewRow(pattern->Clone());
  ASSERT_NE(patternCopy, nullptr);
  EXPECT_EQ(patternCopy->GetSourceText(), "source");
  EXPECT_TRUE(Find<CDBLaqPatternGroup>(3)->Members().Contains(patternCopy));
  ASSERT_TRUE(patternCopy->CopyMapsFrom(*pattern));
  ASSERT_EQ(patternCopy->Maps().GetSize(), 5u);
  // Position 3 holds the copy of map 4, the one with an alias, so the copies keep the order of
  // their sources.
  EXPECT_EQ(patternCopy->Maps().GetAt(3)->GetTextAlias(), "alias");
  EXPECT_TRUE(patternCopy->GridItems().IsEmpty()) << "the grid is not copied";
  // 1 from the LAQ's copied map and 1 from the copy of map 4. The other four pattern maps have no
  // group, map 5 because its group was not found, and count nothing.
  EXPECT_EQ(GroupCount(2), 2);
  // Here the list being read is also the one that grows. The copy must stop at the maps present at
  // the start, which gives 5 + 5 = 10.
  EXPECT_TRUE(patternCopy->CopyMapsFrom(*patternCopy)) << "a copy onto itself ends";
  EXPECT_EQ(patternCopy->Maps().GetSize(), 10u);
}

// The LAQ is made without a short name or a source text: the first falls back to its name, the
// second to the text of the cell's pattern.
TEST_P(Laqs, NewLaqsTakeTheirCellsPatternAndMapsTheCellsGroups) {
  CDBLaqPatternGridItem* cell = Find<CDBLaqPatternGridItem>(1);
  auto* laq = AddNewRow(std::make_unique<CDBLaq>(CDBLaq::NewID(), "N", FindDBRow<CDBLaqTaskType>(1, m_db.get()),
                                                 Find<CDBLaqGroup>(2), cell));
  ASSERT_NE(laq, nullptr);
  EXPECT_EQ(laq->GetShortName(), "N");
  EXPECT_TRUE(laq->IsShortNameDefault());
  EXPECT_EQ(laq->GetSourceText(), "source");
  EXPECT_EQ(laq->GetDescription(), "-");

  struct Case {
    int32_t patternMap;
    const CDBLaqPatternGridItem* cell;
    CDBAttributeGroup* part;
  };
  CDBAttributeGroup* rows = Find<CDBAttributeGroup>(2);
  CDBAttributeGroup* cols = Find<CDBAttributeGroup>(3);
  // Cell 1 has row group 2 and column group 3. Map 4 is of type 2 and would give group 3, so the
  // expected group 2 can only be the map's own.
  const Case cases[] = {
      {1, cell, rows},    // antecedent: the cell's row group
      {2, cell, cols},    // succedent: its column group
      {3, cell, nullptr}, // condition: none
      {4, cell, rows},    // the map's own group wins
      {1, nullptr, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.patternMap);
    const CDBLaqPatternMap& from = *Find<CDBLaqPatternMap>(c.patternMap);
    // The map is a local object that is not added to a table, so the checks show what the
    // constructor alone has chosen.
    CDBLaqMap map(CDBLaqMap::NewID(), laq, from, c.cell);
    EXPECT_EQ(map.GetPart(), c.part);
    EXPECT_EQ(map.GetMapType(), from.GetMapType());
    EXPECT_EQ(map.UsesTextForMapping(), from.UsesTextForMapping());
    EXPECT_EQ(map.GetOwner(), laq);
  }

  // Moving between cells, then to none.
  CDBLaqPatternGridItem* other = Find<CDBLaqPatternGridItem>(2);
  // The setter has to keep both sides in step: the former cell's list drops the LAQ and the new
  // cell's list takes it.
  laq->SetGridItem(other);
  EXPECT_FALSE(cell->Laqs().Contains(laq));
  EXPECT_TRUE(other->Laqs().Contains(laq));
  laq->SetGridItem(nullptr);
  EXPECT_EQ(laq->GetGridItem(), nullptr);
  EXPECT_TRUE(other->Laqs().IsEmpty());
}

TEST_P(Laqs, RemovedRowsLeaveEveryListThatHeldThem) {
  CDBLaq* laq = Find<CDBLaq>(1);
  CDBLaqMap* map = laq->Maps().GetAt(0);
  // The loaded map was never counted, so its use is written here by hand; the removal then takes
  // the counter from 1 to 0.
  Execute("UPDATE tmQuantityGroup SET wSavedCountUsed=1 WHERE QuantityGroupID=2");
  ASSERT_TRUE(map->Remove());
  EXPECT_TRUE(laq->Maps().IsEmpty());
  EXPECT_EQ(GroupCount(2), 0);
  ASSERT_TRUE(laq->Remove());
  EXPECT_FALSE(Find<CDBLaqGroup>(2)->Members().Contains(laq));
  EXPECT_FALSE(Find<CDBLaqPatternGridItem>(1)->Laqs().Contains(laq));
  EXPECT_EQ(Find<CDBLaq>(1), nullptr);
  EXPECT_EQ(Stored("tqLaq", "COUNT(*)", ""), 0);
  // This group is refused while it holds LAQ 1; with its member list empty it may go.
  EXPECT_TRUE(Find<CDBLaqGroup>(2)->CanDelete(Window()));

  // The root pointer goes with its group.
  auto* lost = Find<CDBLaqGroup>(3);
  auto* tree = static_cast<CSortDBLaqGroupArray*>(lost->GetTable());
  ASSERT_TRUE(lost->Remove());
  // Group 1 is still in the table, but the pointer is cleared and not handed on to it.
  EXPECT_EQ(tree->GetRoot(), nullptr);

  // A group whose DELETE fails stays in its table and its parent's list.
  auto* group = Find<CDBLaqPatternGroup>(2);
  // Makes the DELETE of the next Remove fail. The table is gone for the rest of this test, so this
  // has to stay its last part.
  Execute("DROP TABLE tqLaqPatternGroup");
  EXPECT_FALSE(group->Remove());
  EXPECT_TRUE(group->IsAttached());
  EXPECT_TRUE(Find<CDBLaqPatternGroup>(1)->ChildGroups().Contains(group));
}

ZELKOR_ON_BOTH_DRIVERS(Laqs);

} // namespace
} // namespace zelkor
