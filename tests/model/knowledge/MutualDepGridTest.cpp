// Influence grids as a run loads them: rows and columns in display order,
// each listed by its attribute; removing a grid, or an attribute a grid
// shows, takes the lines out of the metabase and of every list.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "../ObjectModelFixture.h"
#include "core/process/LoadOptions.h"
#include "model/CQZMetabase.h"
#include "model/ObjectOwnership.h"
#include "model/description/CQZAttribute.h"
#include "model/knowledge/CQZMutualDepGridGroup.h"
#include "support/FaultLoop.h"

namespace zelkor {
namespace {

// Attributes a1..a3. Grid 1 "G": rows 1 (a1, Ord 30), 2 (a2, 10), 3 (a3,
// 20), 4 (no attribute, 20); columns 1 (a1, 0), 2 (a2, 0), 3 (a3, 1).
// Grid 2 "f": row 5 (a1, 0).
class MutualDepGrids : public test::ObjectModelTest {
protected:
  // Leaves the five rows and three columns stored and loaded, so that a test can start with its
  // checks at once.
  void SetUp() override {
    ObjectModelTest::SetUp();
    // A skip in the base SetUp returns from that function only, so without this check the inserts
    // would go on in a test that is already skipped.
    if (IsSkipped())
      return;
    Arrange();
    Reload();
  }
  // Starts by emptying the tables, because the fault test calls it again before its runs, when
  // rows of an earlier run may still be stored.
  void Arrange() {
    // Children come before what they refer to: grid lines before grids and quantities, quantities
    // before attributes, attributes before the matrix.
    for (const char* table :
         {"tmQuantityGridRow", "tmQuantityGridCol", "tmQuantityGridGroup", "tmQuantity", "tmAttribute", "tmMatrix"})
      Execute(std::string("DELETE FROM ") + table);
    Execute("INSERT INTO tmMatrix (MatrixID, Name, MatrixSubTypeID, Initialised, RecordCount, LocalDataCache, "
            "wSavedCountUsed) VALUES (1, 'm', 1, 0, 0, 0, 0)");
    Execute("INSERT INTO tmAttribute (AttributeID, Name, MatrixID, AttributeSubTypeID, ValueSubTypeID, "
            "wSavedCountUsed) VALUES (1, 'c', 1, 1, 1, 0)");
    for (int32_t id = 1; id <= 3; ++id)
      Execute("INSERT INTO tmQuantity (QuantityID, Name, AttributeID, ParentGroupID, UserID, DataCharacterTypeID, "
              "ActionTypeID, ItemShift, wSavedCountUsed, wUpdateVer) VALUES (" +
              std::to_string(id) + ", 'a" + std::to_string(id) + "', 1, 1, 1, 2, 1, 0, 0, 0)");
    Execute("INSERT INTO tmQuantityGridGroup (QuantityGridGroupID, Name) VALUES (1, 'G')");
    Execute("INSERT INTO tmQuantityGridGroup (QuantityGridGroupID, Name) VALUES (2, 'f')");
    // The attribute is kept as text so that a line without one can be written as the SQL word
    // NULL.
    const struct {
      const char* table;
      int32_t id, grid;
      const char* attribute;
      int32_t ord;
    } lines[] = {{"Row", 1, 1, "1", 30}, {"Row", 2, 1, "2", 10}, {"Row", 3, 1, "3", 20}, {"Row", 4, 1, "NULL", 20},
                 {"Row", 5, 2, "1", 0},  {"Col", 1, 1, "1", 0},  {"Col", 2, 1, "2", 0},  {"Col", 3, 1, "3", 1}};
    // The table name doubles as part of the ID column's name. The fourth entry becomes an insert
    // into tmQuantityGridRow with QuantityGridRowID 4, group 1, quantity NULL and Ord 20.
    for (const auto& line : lines)
      Execute(std::string("INSERT INTO tmQuantityGrid") + line.table + " (QuantityGrid" + line.table +
              "ID, QuantityGridGroupID, QuantityID, Ord) VALUES (" + std::to_string(line.id) + ", " +
              std::to_string(line.grid) + ", " + line.attribute + ", " + std::to_string(line.ord) + ")");
  }
  // Starts a new process and loads again, so pointers taken before the call must not be used after
  // it. The switches are set after StartProcess, since a new process does not keep those of the
  // last one.
  bool Reload() {
    StartProcess();
    LoadOptions::Current().SourceData = true;
    LoadOptions::Current().BackgroundKnowledge = true;
    return Root().LoadData();
  }
  // Looks the grid up anew at each call, which keeps it right after a reload; the answer is null
  // once the grid has been removed.
  CQZMutualDepGridGroup* Grid(const std::string& name) {
    return static_cast<CQZMutualDepGridGroup*>(Root().MutualDepGridGroups().FindByName(name));
  }
  // Dereferences what it finds, so the ID must be that of an attribute still loaded.
  CQZAttribute& Attribute(int32_t id) { return *static_cast<CQZAttribute*>(Root().Attributes().FindByID(id)); }
  // Keeps the order of the list, so comparing the result checks the sorting as well as the
  // contents.
  static std::vector<int32_t> IDs(const CSortDBWrapArray& array) {
    std::vector<int32_t> ids;
    for (const CDBWrap* element : array)
      ids.push_back(element->GetRecord()->GetID());
    return ids;
  }
};

TEST_P(MutualDepGrids, LoadOrdersLinesAndListsThemWithTheirAttributes) {
  ASSERT_EQ(Root().MutualDepGridGroups().GetSize(), 2);
  // By character code 'G' would come before 'f', so finding "f" first shows that the names are
  // compared without regard to case.
  EXPECT_EQ(Root().MutualDepGridGroups().GetAt(0)->GetName(), "f"); // case ignored
  CQZMutualDepGridGroup* grid = Grid("G");
  ASSERT_NE(grid, nullptr);
  // The Ords in this order are 10, 20, 20, 30. Rows 3 and 4 share Ord 20 and come in the order of
  // their IDs.
  EXPECT_EQ(IDs(grid->Rows()), (std::vector<int32_t>{2, 3, 4, 1}));
  EXPECT_EQ(IDs(grid->Cols()), (std::vector<int32_t>{1, 2, 3}));
  // Index 2 is row 4, stored with a NULL quantity. It is loaded and belongs to its grid like the
  // others, but has no attribute to be listed by.
  const auto* orphan = static_cast<const CQZMutualDepGridRow*>(grid->Rows().GetAt(2));
  EXPECT_EQ(orphan->GetAttribute(), nullptr);
  EXPECT_EQ(orphan->GetGrid(), grid);

  // An attribute lists its lines across all grids: a1 has row 1 of grid "G" and row 5 of grid "f".
  // Row 5 comes second although its Ord is 0 against 30, so this list does not follow Ord.
  const struct {
    int32_t attribute;
    std::vector<int32_t> rows, cols;
  } cases[] = {{1, {1, 5}, {1}}, {2, {2}, {2}}, {3, {3}, {3}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.attribute);
    EXPECT_EQ(IDs(Attribute(c.attribute).GridRows()), c.rows);
    EXPECT_EQ(IDs(Attribute(c.attribute).GridCols()), c.cols);
  }

  // Without the background-knowledge switch no grid is built.
  StartProcess();
  // Reload is not used here because it would turn on background knowledge too.
  LoadOptions::Current().SourceData = true;
  ASSERT_TRUE(Root().LoadData());
  EXPECT_TRUE(Root().MutualDepGridGroups().IsEmpty());
}

TEST_P(MutualDepGrids, RemovingAnAttributeTakesItsGridLines) {
  CQZAttribute* a1 = &Attribute(1);
  ASSERT_TRUE(RemoveAndDestroy(a1));
  // Row 1 is gone and the rest keep their order. Row 4, which has no attribute, is untouched.
  EXPECT_EQ(IDs(Grid("G")->Rows()), (std::vector<int32_t>{2, 3, 4}));
  EXPECT_EQ(IDs(Grid("G")->Cols()), (std::vector<int32_t>{2, 3}));
  // Row 5 was the only line of this grid. The grid itself stays, now empty.
  EXPECT_TRUE(Grid("f")->Rows().IsEmpty());
  EXPECT_EQ(Count("tmQuantityGridRow", "QuantityID=1"), 0);
  EXPECT_EQ(Count("tmQuantityGridCol", "QuantityID=1"), 0);
}

// A class of its own lets the fault loop be instantiated for fewer drivers than the tests above.
class MutualDepGridFaults : public MutualDepGrids {};

// Every statement of a grid's removal refused in turn: the lines deleted
// before the refusal stay deleted, the rest stay listed, and memory says
// what is stored; without a refusal the grid's five lines go before it.
TEST_P(MutualDepGridFaults, RemovingAGridLeavesMemoryAsStored) {
  test::FaultLoopSteps steps;
  // A refused removal can leave some lines deleted, so a run has to begin with the full set of
  // rows and a fresh load.
  steps.arrange = [&] {
    Arrange();
    ASSERT_TRUE(Reload());
  };
  steps.operation = [&] {
    // Looked up inside the step, because the load in the arrange step has replaced the objects of
    // the run before.
    CQZMutualDepGridGroup* grid = Grid("G");
    const bool removed = RemoveAndDestroy(grid);
    // Lines are removed one after another, so after a refusal an attribute may still list some of
    // them. Those must point at a grid that still has its record. Row 5 of grid "f" is listed by
    // a1 throughout.
    for (int32_t id = 1; id <= 3; ++id) // no attribute lists a line that is gone
      for (const CDBWrap* line : Attribute(id).GridRows())
        EXPECT_NE(static_cast<const CQZMutualDepGridRow*>(line)->GetGrid()->GetRecord(), nullptr);
    return removed;
  };
  steps.reload = [&] { return Reload(); };
  steps.tables = [&] {
    std::vector<CSortDBObjectArray*> tables;
    for (const char* name : {"tmQuantityGridGroup", "tmQuantityGridRow", "tmQuantityGridCol"})
      tables.push_back(Metabase().FindTableByName(name));
    return tables;
  };
  // After a refusal the contents depend on how far the removal got, so fixed numbers are expected
  // only of a run that went through.
  steps.check = [&](bool answered, bool refused) {
    if (!refused) {
      EXPECT_TRUE(answered);
      EXPECT_EQ(Grid("G"), nullptr);
      // Of the five stored rows only row 5, in grid "f", is left, while all three columns belonged
      // to grid "G".
      EXPECT_EQ(Count("tmQuantityGridRow"), 1);
      EXPECT_EQ(Count("tmQuantityGridCol"), 0);
      EXPECT_EQ(IDs(Attribute(1).GridRows()), (std::vector<int32_t>{5}));
    }
  };
  // Grid "G" has four rows and three columns, eight records with the grid itself, so more than
  // eight runs means the loop got past as many refusals. The lambda's return type is written out
  // because a deduced one would be a value and not a reference.
  EXPECT_GT(test::RunFaultLoop([this]() -> CDBObjectDatabase& { return Metabase(); }, StatementKind::Any, steps), 8);
}

} // namespace

ZELKOR_ON_BOTH_DRIVERS(MutualDepGrids);
// Instantiation goes by suite name, so the derived suite needs its own line and does not repeat
// the tests of its base.
ZELKOR_ON_SQLITE(MutualDepGridFaults);

} // namespace zelkor
