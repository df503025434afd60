// Stored patterns in the object model: the load from their rows (sizes and
// cells that do not fit), writing a table back cell by cell, removal and
// copying, with every INSERT or DELETE refused in turn: a pattern is stored
// whole or not at all, and memory always says what is stored.
#include "model/description/CQZStoredPattern.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "../ObjectModelFixture.h"
#include "core/process/LoadOptions.h"
#include "db/CDBMetabase.h"
#include "db/StatementFault.h"
#include "model/CQZMetabase.h"
#include "model/ObjectOwnership.h"
#include "model/system/CQZUser.h"
#include "schema/description/CDBStoredPattern.h"
#include "support/ErrorLogWatch.h"
#include "support/FaultLoop.h"

namespace zelkor {
namespace {

using test::ObjectModelTest;

// A row that the loader must pass over.
class InvalidPattern : public CDBStoredPattern {
public:
  using CDBStoredPattern::CDBStoredPattern;
  // The row itself carries ordinary values (ID 7, size 1 x 1), so this answer alone is what makes
  // the loader pass it over.
  bool IsValid() const override { return false; }
};

// Serves both as input for InsertCell and as the expected result of CellsOf; the defaulted
// comparison lets whole vectors of cells be compared in one check.
struct Cell {
  int32_t row;
  int32_t col;
  int32_t frequency;
  bool operator==(const Cell&) const = default;
};

// Rows are put in by plain SQL and read back through the object model, so a test can store sizes
// and cells that do not fit and then watch what a load makes of them.
class StoredPatterns : public ObjectModelTest {
protected:
  // The sizes go into the row unchecked, so a test can store 0 or -1 rows. The name is pasted
  // between quotes and must hold none itself. User 2 is the default because it is also the current
  // user in these tests.
  void InsertPattern(int32_t id, const std::string& name, int32_t rows, int32_t cols, int32_t user = 2) {
    Execute("INSERT INTO tbStoredPattern (StoredPatternID, Name, Notice, Rows, Cols, UserID, wSavedCountUsed) "
            "VALUES (" +
            std::to_string(id) + ", '" + name + "', '-', " + std::to_string(rows) + ", " + std::to_string(cols) + ", " +
            std::to_string(user) + ", 0)");
  }
  // The caller picks the ID, which has to differ between cells of all patterns in the test. Row
  // and column are not compared with the size of the pattern.
  void InsertCell(int32_t id, int32_t pattern, const Cell& cell) {
    Execute("INSERT INTO tbStoredPatternFrequency (StoredPatternFrequencyID, StoredPatternID, Row, Col, Frequency) "
            "VALUES (" +
            std::to_string(id) + ", " + std::to_string(pattern) + ", " + std::to_string(cell.row) + ", " +
            std::to_string(cell.col) + ", " + std::to_string(cell.frequency) + ")");
  }
  // A new run with the source data loaded.
  void Load() {
    // The option is set after the process starts and before the data is read; the reload steps
    // below keep the same order. A failed assertion here returns from this helper only, not from
    // the calling test.
    StartProcess();
    LoadOptions::Current().SourceData = true;
    ASSERT_TRUE(Root().LoadData());
  }
  // A name that is not found stays null through the cast, so tests can use the result to ask
  // whether a pattern is listed at all.
  CQZStoredPattern* Pattern(const std::string& name) {
    return static_cast<CQZStoredPattern*>(Root().StoredPatterns().FindByName(name));
  }
  // The cells of a pattern in key order, as the metabase's table holds
  // them (after a load: as stored).
  std::vector<Cell> CellsOf(int32_t pattern) {
    // Callers compare the result with ordered lists, so the walk keeps the order of the table and
    // only filters it.
    std::vector<Cell> cells;
    const CSortDBObjectArray* table = Metabase().FindTableByName("tbStoredPatternFrequency");
    for (int32_t i = 0; i < table->GetSize(); ++i) {
      const auto* cell = static_cast<const CDBStoredPatternFrequency*>(table->GetAt(i));
      // A cell row without a pattern is passed over before its pattern's ID is read.
      if (cell->GetPattern() != nullptr && cell->GetPattern()->GetID() == pattern)
        cells.push_back(Cell{cell->GetRow(), cell->GetCol(), cell->GetFrequency()});
    }
    return cells;
  }
  // The two tables that adding, removing and cloning change; the fault loops get them as the
  // tables to look at.
  std::vector<CSortDBObjectArray*> PatternTables() {
    return {Metabase().FindTableByName("tbStoredPattern"), Metabase().FindTableByName("tbStoredPatternFrequency")};
  }
  // A new 2 x 3 pattern over a new row, not added.
  std::unique_ptr<CQZStoredPattern> NewPattern(const std::string& name, const std::vector<double>& cells) {
    // The row and the table must state the same size, so both are given 2 x 3 here. The caller
    // passes at least six numbers, row by row.
    auto pattern =
        std::make_unique<CQZStoredPattern>(std::make_unique<CDBStoredPattern>(CDBStoredPattern::NewID(), name, 2, 3));
    pattern->GetTable().SetSize(2, 3);
    // The flat index becomes row and column by division by the three columns: 4 gives row 1,
    // column 1, and 5 gives row 1, column 2.
    for (int32_t i = 0; i < 6; ++i)
      pattern->GetTable().SetCellValue(i / 3, i % 3, cells[static_cast<size_t>(i)]);
    return pattern;
  }
};

// The IDs run zeta, Alpha, beta, so the expected order cannot come from the order of insertion.
TEST_P(StoredPatterns, LoadFillsTablesInNameOrderAndSkipsWhatDoesNotFit) {
  ASSERT_TRUE(Ready());
  InsertPattern(1, "zeta", 2, 3);
  InsertCell(1, 1, {0, 0, 5});
  InsertCell(2, 1, {1, 2, -4});
  InsertCell(3, 1, {2, 0, 9});  // row past the table
  InsertCell(4, 1, {0, -1, 9}); // negative column
  InsertPattern(2, "Alpha", 0, 4);
  InsertPattern(3, "beta", -1, 2);
  InsertCell(5, 3, {0, 0, 1});
  // The watch is created before the load because the messages checked below are written during it.
  test::ErrorLogWatch log;
  Load();
  std::vector<std::string> names;
  for (const CDBWrap* pattern : Root().StoredPatterns())
    names.push_back(pattern->GetName());
  EXPECT_EQ(names, (std::vector<std::string>{"Alpha", "beta", "zeta"}));

  const CKLCetnost& zeta = Pattern("zeta")->GetTable();
  ASSERT_EQ(zeta.GetK(), 2);
  ASSERT_EQ(zeta.GetL(), 3);
  EXPECT_EQ(zeta.GetCellValue(0, 0), 5);
  EXPECT_EQ(zeta.GetCellValue(1, 2), -4);
  // 5 and -4 make 1; each stray cell carries a 9, so letting even one in would give 10.
  EXPECT_EQ(zeta.GetSum(), 1) << "the two cells outside add nothing";
  EXPECT_EQ(Pattern("Alpha")->GetTable().GetK(), -1) << "Rows 0 keeps an empty table";
  // A cell at row 0, column 0 is stored for beta as well, yet the negative size leaves the table
  // empty.
  EXPECT_EQ(Pattern("beta")->GetTable().GetK(), -1);
  const std::string text = log.NewText();
  EXPECT_NE(text.find("StoredPattern 'zeta': 2 frequency rows outside its 2 x 3 table are skipped."), std::string::npos)
      << text;
  EXPECT_NE(text.find("StoredPattern 'beta' has a negative size -1 x 2"), std::string::npos) << text;
  EXPECT_EQ(Pattern("zeta")->GetOwner(), Root().Users().FindByID(2));
  for (const CDBWrap* pattern : Root().StoredPatterns())
    EXPECT_TRUE(pattern->IsRegistered());
}

TEST_P(StoredPatterns, ARowThatIsNotValidGetsNoObject) {
  ASSERT_TRUE(Ready());
  InsertPattern(1, "kept", 1, 1);
  LoadOptions::Current().SourceData = true;
  // The load is split in two here: first the rows are read, then CreateFromDB makes objects of
  // them. The invalid row is slipped in between and exists in memory only.
  ASSERT_TRUE(Metabase().DBLoadData());
  CSortDBObjectArray* table = Metabase().FindTableByName("tbStoredPattern");
  auto invalid = std::make_unique<InvalidPattern>(7, "dropped", 1, 1);
  ASSERT_TRUE(table->AdoptSorted(invalid));
  ASSERT_TRUE(Root().CreateFromDB());
  ASSERT_EQ(Root().StoredPatterns().GetSize(), 1);
  EXPECT_EQ(Root().StoredPatterns().GetAt(0)->GetName(), "kept");
}

TEST_P(StoredPatterns, AddWritesEveryCellRoundedInRowOrderAndReloadsEqual) {
  ASSERT_TRUE(Ready());
  Load();
  // Halves round away from zero: 2.5 becomes 3, -2.5 becomes -3 and -0.5 becomes -1, while 0.49
  // drops to 0. 1e12 does not fit 32 bits and is stored as the largest value, 2147483647.
  std::unique_ptr<CQZStoredPattern> pattern = NewPattern("P", {2.5, -2.5, 0.49, 7, -0.5, 1e12});
  CQZStoredPattern* added = AddAndHandOver(std::move(pattern));
  ASSERT_NE(added, nullptr);
  EXPECT_EQ(Pattern("P"), added);
  // The ID is kept because the next load starts a new process; from then on the pattern is found
  // by ID or name, not through the old pointer.
  const int32_t id = added->GetRecord()->GetID();
  Load();
  // All six cells come back, the one that rounded to 0 included, so an added pattern stores its
  // zeros too.
  EXPECT_EQ(CellsOf(id),
            (std::vector<Cell>{{0, 0, 3}, {0, 1, -3}, {0, 2, 0}, {1, 0, 7}, {1, 1, -1}, {1, 2, 2147483647}}));
  ASSERT_NE(Pattern("P"), nullptr);
  EXPECT_EQ(Pattern("P")->GetTable().GetCellValue(0, 0), 3);
  EXPECT_EQ(Pattern("P")->GetTable().GetCellValue(1, 1), -1);

  // A pattern without rows writes nothing.
  auto empty =
      std::make_unique<CQZStoredPattern>(std::make_unique<CDBStoredPattern>(CDBStoredPattern::NewID(), "E", 0, 3));
  // A size of 0 x 3 leaves no cell to write, but the add still has to succeed and list the
  // pattern.
  const CQZStoredPattern* listed = AddAndHandOver(std::move(empty));
  ASSERT_NE(listed, nullptr);
  EXPECT_EQ(Count("tbStoredPatternFrequency", "StoredPatternID = " + std::to_string(listed->GetRecord()->GetID())), 0);
}

TEST_P(StoredPatterns, AFailedAddLeavesNothingStored) {
  ASSERT_TRUE(Ready());
  test::FaultLoopSteps steps;
  steps.arrange = [this] { Load(); };
  steps.operation = [this] {
    std::unique_ptr<CQZStoredPattern> pattern = NewPattern("P", {1, 2, 3, 4, 5, 6});
    // Add is called directly because its plain result is needed: tables and memory below must both
    // agree with it. The hand-over follows at once, so that a registered pattern passes to the
    // root, and the local pointer is not used again.
    const bool added = pattern->Add();
    // Read back through the root's array below.
    static_cast<void>(HandOverIfRegistered(std::move(pattern)));
    EXPECT_EQ(Count("tbStoredPattern", "Name = 'P'"), added ? 1 : 0);
    EXPECT_EQ(Count("tbStoredPatternFrequency", ""), added ? 6 : 0);
    EXPECT_EQ(Pattern("P") != nullptr, added);
    return added;
  };
  // Does the work of Load, but returns the result, which the loop needs and a helper with a fatal
  // assertion cannot give.
  steps.reload = [this] {
    StartProcess();
    LoadOptions::Current().SourceData = true;
    return Root().LoadData();
  };
  steps.tables = [this] { return PatternTables(); };
  // One pattern row and six cells make seven inserts; with each refused once and a last run that
  // goes through, that is 8. The metabase is passed as a function, so it is looked up when asked
  // for and not held across a new process.
  EXPECT_EQ(test::RunFaultLoop([this]() -> CDBObjectDatabase& { return Metabase(); }, StatementKind::Insert, steps), 8);
}

TEST_P(StoredPatterns, ARefusedDeleteStopsTheRemovalWithoutLoopingAndKeepsThePattern) {
  ASSERT_TRUE(Ready());
  test::FaultLoopSteps steps;
  // The tables are emptied first, cells before their patterns, so that the step can run again with
  // the same fixed IDs.
  steps.arrange = [this] {
    Execute("DELETE FROM tbStoredPatternFrequency");
    Execute("DELETE FROM tbStoredPattern");
    InsertPattern(1, "P", 1, 3);
    for (int32_t j = 0; j < 3; ++j)
      InsertCell(j + 1, 1, {0, j, j});
    Load();
  };
  steps.operation = [this] {
    CQZStoredPattern* pattern = Pattern("P");
    const bool removed = RemoveAndDestroy(pattern);
    // Asked by name, because after a successful removal the old pointer refers to a destroyed
    // object.
    EXPECT_EQ(Pattern("P") == nullptr, removed);
    EXPECT_EQ(Count("tbStoredPattern", ""), removed ? 0 : 1);
    return removed;
  };
  steps.reload = [this] {
    StartProcess();
    LoadOptions::Current().SourceData = true;
    return Root().LoadData();
  };
  steps.tables = [this] { return PatternTables(); };
  // Three cells and the pattern row take four deletes; the run in which none is refused makes 5.
  EXPECT_EQ(test::RunFaultLoop([this]() -> CDBObjectDatabase& { return Metabase(); }, StatementKind::Delete, steps), 5);
}

TEST_P(StoredPatterns, ACloneCopiesEveryCellOrLeavesNothingOfItself) {
  ASSERT_TRUE(Ready());
  test::FaultLoopSteps steps;
  steps.arrange = [this] {
    Execute("DELETE FROM tbStoredPatternFrequency");
    Execute("DELETE FROM tbStoredPattern");
    // Owned by user 1 on purpose: the current user is 2, so the owner of the copy shows that it
    // was not taken from the original.
    InsertPattern(1, "P", 2, 2, 1);
    InsertCell(1, 1, {0, 1, 4});
    InsertCell(2, 1, {1, 0, 6});
    Load();
  };
  steps.operation = [this] {
    CQZStoredPattern* clone = Pattern("P")->Clone(); // registered: the root owns it
    const bool cloned = clone != nullptr;
    if (cloned) {
      EXPECT_TRUE(clone->IsRegistered());
      EXPECT_EQ(clone->GetTable().GetCellValue(0, 1), 4);
      EXPECT_EQ(clone->GetTable().GetCellValue(1, 0), 6);
      EXPECT_EQ(clone->GetOwner(), Root().Users().FindByID(2)) << "the current user owns the copy";
      // Only two of the four cells have rows, and the copy gets just those two: zeros that were
      // not stored are not written for it either.
      EXPECT_EQ(CellsOf(clone->GetRecord()->GetID()), CellsOf(1));
    }
    // A refused insert has to leave the original with its one row and two cells, in the tables as
    // in the list of the root.
    EXPECT_EQ(Count("tbStoredPattern", ""), cloned ? 2 : 1);
    EXPECT_EQ(Count("tbStoredPatternFrequency", ""), cloned ? 4 : 2);
    EXPECT_EQ(Root().StoredPatterns().GetSize(), cloned ? 2 : 1);
    return cloned;
  };
  steps.reload = [this] {
    StartProcess();
    LoadOptions::Current().SourceData = true;
    return Root().LoadData();
  };
  steps.tables = [this] { return PatternTables(); };
  // One pattern row and two cells are three inserts, plus the run that succeeds.
  EXPECT_EQ(test::RunFaultLoop([this]() -> CDBObjectDatabase& { return Metabase(); }, StatementKind::Insert, steps), 4);
}

TEST_P(StoredPatterns, AddingCopyingAndRemovingAreLoggedAsGroup200Level2) {
  ASSERT_TRUE(Ready());
  Load();
  // Switched on after the load, so that the entries counted below come from the three operations
  // of this test.
  LoadOptions::Current().ActivityLog = true;
  CQZStoredPattern* added = AddAndHandOver(NewPattern("P", {1, 2, 3, 4, 5, 6}));
  ASSERT_NE(added, nullptr);
  CQZStoredPattern* copy = added->Clone();
  ASSERT_NE(copy, nullptr);
  // Taken before the removal, which destroys the copy; its log entries are still looked up by this
  // ID.
  const int32_t copyID = copy->GetRecord()->GetID();
  ASSERT_TRUE(RemoveAndDestroy(copy));
  const auto rows = [this](int32_t code, int32_t id) {
    return Count("tpActivityLog", "ActivityCode = " + std::to_string(code) + " AND DBObjectID = " + std::to_string(id) +
                                      " AND GroupType = 200 AND LogLevel = 2 AND Name = 'P'");
  };
  const int32_t id = added->GetRecord()->GetID();
  EXPECT_EQ(rows(101, id), 1) << "added";
  EXPECT_EQ(rows(104, copyID), 1) << "copied";
  EXPECT_EQ(rows(101, copyID), 0) << "a copy is not logged as added";
  EXPECT_EQ(rows(102, copyID), 1) << "removed";
  // The total rules out further entries, for instance one for each cell written or removed.
  EXPECT_EQ(Count("tpActivityLog", ""), 3);
}

// Supplies the driver parameter; without it the TEST_P bodies above would have nothing to run
// with.
ZELKOR_ON_BOTH_DRIVERS(StoredPatterns);

} // namespace
} // namespace zelkor
