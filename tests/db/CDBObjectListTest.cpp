// Named, listed, grouped and ordered rows and their indexes.
#include "db/CDBObjectList.h"

#include <algorithm>

#include <gtest/gtest.h>

#include "core/process/ModuleEnvironment.h"
#include "db/CDBMetabase.h"
#include "db/CDBObjectGroup.h"
#include "db/CDBObjectOrder.h"
#include "db/CSortDBObjectListArray.h"
#include "db/CSortDBObjectNameArray.h"
#include "db/CSortDBObjectOrderOrderArray.h"
#include "db/DBTableUnit.h"
#include "db/DatabaseSwitches.h"

namespace zelkor {
namespace {

// The ID column's name is built from the table's name: tsShape loses its two-letter prefix and
// gives ShapeID.
inline constexpr DBTableInfo kTsShape{"tsShape", 190, -1, TableKind::Code};
class CDBShape : public DBTableRow<CDBShape, CDBObjectList> {
public:
  static constexpr const DBTableInfo& kTable = kTsShape;
};
class CSortDBShapeArray : public DBTableArray<CDBShape, CSortDBObjectListArray> {
public:
  using DBTableArray::DBTableArray;
};

class CDBTeam : public DBTableRow<CDBTeam, CDBObjectGroup> {
public:
  static constexpr DBTableInfo kTable{"tpTeam", 290, -1, TableKind::System};
  using DBTableRow::DBTableRow;
  // Records the call instead of doing any work, so a test can see whether the array asked for a
  // root.
  void MakeRoot() override { madeRoot = true; }
  bool madeRoot = false;
};
class CSortDBTeamArray : public DBTableArray<CDBTeam, CSortDBObjectGroupArray> {
public:
  using DBTableArray::DBTableArray;
};

// A named row that counts its links.
class LinkedName : public CDBObjectName {
public:
  LinkedName(int32_t id, std::string name) : CDBObjectName(id, std::move(name)) {}
  // Neither override calls the base class, so a row of this type counts its relinking without
  // touching an index.
  void LinkToParent() override { ++links; }
  void UnlinkFromParent() override { ++unlinks; }
  int links = 0;
  int unlinks = 0;
};

// Gives the tests a metabase that lives in memory: with database access off no SQL is run. The
// global pointer is cleared in TearDown, before m_db is destroyed with the fixture.
class ListedRows : public testing::Test {
protected:
  void SetUp() override {
    ModuleEnvironment::Current().DatabaseAccessEnabled = false;
    SetGlobalMetabase(&m_db);
  }
  void TearDown() override {
    SetGlobalMetabase(nullptr);
    ModuleEnvironment::Current().DatabaseAccessEnabled = true;
  }
  CDBMetabase m_db;
};

TEST_F(ListedRows, ColumnsFollowTheRowBases) {
  const struct {
    const char* name;
    // AppendColumns is static, so the four row classes can be tested through one plain function
    // pointer without making a row.
    void (*append)(CDBColumnArray&);
    const char* columns;
  } cases[] = {
      {"named", &CDBObjectName::AppendColumns, "ID, Name, Notice"},
      {"listed", &CDBShape::AppendColumns, "ShapeID, Name, Notice, ShortName, KeyName, Ord"},
      {"grouped", &CDBTeam::AppendColumns, "TeamID, Name, Notice, ShortName"},
      {"ordered", &CDBObjectOrder::AppendColumns, "ID, Ord"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    CDBColumnArray columns(nullptr);
    c.append(columns);
    EXPECT_EQ(columns.GetNameList(), c.columns);
    ASSERT_NE(columns.GetIDColumn(), nullptr);
    // The ID column has to be the first one in the list for all four kinds of row.
    EXPECT_EQ(columns.GetIDColumn(), &columns.GetAt(0));
  }
  CDBColumnArray columns(nullptr);
  CDBShape::AppendColumns(columns);
  EXPECT_EQ(columns.GetTableName(), "tsShape");
  EXPECT_EQ(columns.GetAt(2).GetTypeCode(), 997);
  EXPECT_EQ(CDBShape::ColumnIDName(), "ShapeID");
}

// The id decides which row is meant. The second call for id 2 returns the same object with its key
// name and order corrected, adds no row and leaves row 7 alone.
TEST_F(ListedRows, SetDefaultRowCreatesAndCorrectsOnlyItsOwnRow) {
  CSortDBShapeArray shapes(&m_db);
  CDBObjectList* made = shapes.SetDefaultRow(2, "Round", "Circle", "C", 20, "A round shape");
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->GetDatabase(), &m_db);
  EXPECT_EQ(shapes.FindByID(2), made);
  ASSERT_NE(shapes.SetDefaultRow(7, "Other", "Other", "O", 70, "-"), nullptr);
  EXPECT_EQ(shapes.SetDefaultRow(2, "round", "Circle", "C", 25, "A round shape"), made);
  EXPECT_EQ(made->GetKeyName(), "round") << "a change of letter case counts";
  EXPECT_EQ(made->GetOrd(), 25);
  EXPECT_EQ(shapes.GetSize(), 2);
  EXPECT_EQ(shapes.FindByID(7)->GetDisplayName(), "Other");
}

// Letter case is ignored and the rows are tried in order. "SQ" meets the short name "sq" of row 1
// before the name "SQ" of row 2, so row 1 wins.
TEST_F(ListedRows, FindByNameTestsKeyNameShortNameAndNamePerRowInOrder) {
  CSortDBShapeArray shapes(&m_db);
  (void)shapes.SetDefaultRow(1, "Square", "Box", "sq", 10, "-");
  (void)shapes.SetDefaultRow(2, "Cube", "SQ", "cu", 20, "-");
  EXPECT_EQ(shapes.FindByName("SQ"), shapes.FindByID(1)) << "ShortName of an earlier row first";
  EXPECT_EQ(shapes.FindByName("cube"), shapes.FindByID(2));
  EXPECT_EQ(shapes.FindByName("box"), shapes.FindByID(1));
  EXPECT_EQ(shapes.FindByName("Ball"), nullptr);
}

// The register sorts by class key, which can differ from the table name. tsQuantifierType has the
// key FTQuantifierType and so comes before tsMutualDepType with MutualInfluenceType, although by
// table name it would come after.
TEST_F(ListedRows, RegisterOfCodeListsSortsByClassKey) {
  const char* tables[] = {"tsQuantifierType", "tsMatrixSubType", "tsBoolType", "tsMutualDepType", "tsCedentType"};
  const CSortDBObjectListArrayArray& codeLists = m_db.GetCodeListArrays();
  const size_t ownLists = codeLists.GetSize(); // the metabase's own code lists
  std::vector<std::unique_ptr<CSortDBObjectListArray>> arrays;
  for (int i = 0; i < 5; ++i) {
    arrays.push_back(std::make_unique<CSortDBObjectListArray>());
    // The table name is set before attaching, because the register's sort key is made from it.
    arrays.back()->SetTableInfo(100 + i, tables[i]);
    arrays.back()->AttachDatabase(&m_db);
  }
  std::vector<std::string> keys;
  // Walks the register in its own order and keeps the lists made here, so the keys show the
  // register's sorting and not one done by the test.
  for (size_t i = 0; i < codeLists.GetSize(); ++i)
    if (std::any_of(arrays.begin(), arrays.end(), [&](const auto& made) { return made.get() == codeLists.GetAt(i); }))
      keys.push_back(CSortDBObjectListArrayArray::ClassKey(codeLists.GetAt(i)->GetTableName()));
  EXPECT_EQ(keys, (std::vector<std::string>{"BoolType", "CedentType", "DataTableSubType", "FTQuantifierType",
                                            "MutualInfluenceType"}));
  arrays.erase(arrays.begin());
  EXPECT_EQ(codeLists.GetSize(), ownLists + 4) << "a destroyed table leaves the register";
}

// Row 1 is refused with and without a window, while row 5 may go. A row made from an id and a name
// has "-" as its short name and notice.
TEST_F(ListedRows, DefaultGroupCannotBeDeleted) {
  // Any handle stands for a window that can show the reason.
  const char window = 0;
  const auto* context = reinterpret_cast<const WindowContext*>(&window);
  CDBTeam root(1, "Everyone");
  CDBTeam other(5, "Some");
  EXPECT_FALSE(root.CanDelete(context));
  EXPECT_FALSE(root.CanDelete());
  EXPECT_TRUE(other.CanDelete(context));
  EXPECT_EQ(other.GetShortName(), "-");
  EXPECT_EQ(other.GetNotice(), "-");
}

// Unlike the listed rows, a group's SetDefaultRow returns the row only when it was created. For an
// existing row it returns null even though it has corrected it, so null does not mean failure
// here.
TEST_F(ListedRows, GroupDefaultRowIsMadeRootOnceAndCorrectedLater) {
  CSortDBTeamArray teams(&m_db);
  CDBObjectGroup* made = teams.SetDefaultRow(1, "Default", "Default", "Built-in group");
  ASSERT_NE(made, nullptr);
  EXPECT_TRUE(static_cast<CDBTeam*>(made)->madeRoot);
  EXPECT_EQ(teams.SetDefaultRow(1, "Default", "DEFAULT", "Built-in group"), nullptr);
  EXPECT_EQ(made->GetShortName(), "DEFAULT");
  EXPECT_EQ(teams.GetSize(), 1);
  EXPECT_TRUE(teams.IsSystemTable());
  EXPECT_FALSE(teams.IsUserDataTable());
}

// Setting an equal name does nothing. A change of case alone is a change: the row is unlinked once
// and linked once, since an index sorted by name has to take it out and put it back.
TEST_F(ListedRows, NameAndOrderChangesRelinkOnlyWhenTheValueDiffers) {
  LinkedName row(3, "Alpha");
  row.SetName("Alpha");
  EXPECT_EQ(row.unlinks, 0);
  row.SetName("alpha");
  EXPECT_EQ(row.unlinks, 1);
  EXPECT_EQ(row.links, 1);
  EXPECT_EQ(row.GetName(), "alpha");
  CDBObjectOrder ordered(4);
  EXPECT_EQ(ordered.GetOrd(), -1);
}

// Names compare without regard to case and ties go by key, so "alpha" with key 4 comes before
// "Alpha" with key 9, and "beta" is last despite its key 2. Adding a row again returns -1.
TEST_F(ListedRows, IndexesSortByNameOrOrdThenByKey) {
  CDBObjectName b(2, "beta");
  CDBObjectName a2(9, "Alpha");
  CDBObjectName a1(4, "alpha");
  CSortDBObjectNameArray byName;
  for (CDBObjectName* row : {&b, &a2, &a1})
    ASSERT_GE(byName.Add(row), 0);
  EXPECT_EQ(byName.Add(&b), -1) << "no duplicates";
  EXPECT_EQ(byName.GetAt(0), &a1);
  EXPECT_EQ(byName.GetAt(1), &a2);
  EXPECT_EQ(byName.GetAt(2), &b);
  int32_t index = 9;
  EXPECT_TRUE(byName.BinarySearchByName("ALPHA", index));
  EXPECT_EQ(index, 0);
  EXPECT_FALSE(byName.BinarySearchByName("gamma", index));
  // When nothing is found, the index tells where the name would be inserted: "gamma" belongs after
  // all three rows.
  EXPECT_EQ(index, 3);
  EXPECT_EQ(byName.FindByName("Beta"), &b);

  CDBObjectOrder late(1, 30);
  CDBObjectOrder early(8, 10);
  CDBObjectOrder tie(2, 10);
  CSortDBObjectOrderOrderArray byOrd;
  for (CDBObjectOrder* row : {&late, &early, &tie})
    ASSERT_GE(byOrd.Add(row), 0);
  // Two rows share order 10, so key 2 comes before key 8. The row with order 30 is last although
  // its key is the lowest.
  EXPECT_EQ(byOrd.GetAt(0), &tie);
  EXPECT_EQ(byOrd.GetAt(1), &early);
  EXPECT_EQ(byOrd.GetAt(2), &late);
}

} // namespace
} // namespace zelkor
