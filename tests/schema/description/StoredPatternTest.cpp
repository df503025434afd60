// Stored patterns and their cells over a real metabase: owner and use rules,
// cells taking fresh keys, copies of a pattern and of its cells, reloads.
#include <gtest/gtest.h>

#include <memory>

#include "core/process/LoadOptions.h"
#include "core/process/ModuleEnvironment.h"
#include "db/CDBMetabase.h"
#include "db/TableSchema.h"
#include "schema/description/CDBStoredPattern.h"
#include "schema/system/CDBUser.h"
#include "support/ErrorLogWatch.h"
#include "support/TestDatabases.h"

namespace zelkor {
namespace {

using test::TestDriver;

// Runs stored patterns and their cells against a real database on two drivers, with Alice as the
// logged-in user and Bob as the other owner. Rows are added through the objects, while some checks
// go around them with plain SQL to read or change the stored counters. A reload throws the loaded
// arrays away and reads them again, which shows what was really stored and how cells, patterns and
// owners find each other. Pointers to rows therefore last only until the next reload.
struct PatternTables {
  explicit PatternTables(CDBObjectDatabase& db) : users(&db), patterns(&db), cells(&db) {}
  // Loads in the order of reference: patterns name their owners and cells name their patterns. The
  // first failing load stops the rest.
  bool Load() { return users.Load() && patterns.Load() && cells.Load(); }

  CSortDBUserArray users;
  CSortDBStoredPatternArray patterns;
  CSortDBStoredPatternFrequencyArray cells;
};

class StoredPatterns : public testing::TestWithParam<TestDriver> {
protected:
  void SetUp() override {
    LoadOptions::Current().Quiet = true;
    m_fresh = test::MakeFreshDatabase(GetParam());
    ZELKOR_REQUIRE_DATABASE(*m_fresh);
    m_db.SetConnectString(m_fresh->ConnectString());
    m_db.SetSleeper([](std::chrono::milliseconds) {});
    ASSERT_TRUE(m_db.DBInit());
    SetGlobalMetabase(&m_db);
    ASSERT_TRUE(CreateTable<CDBUser>(m_db));
    ASSERT_TRUE(CreateTable<CDBStoredPattern>(m_db));
    ASSERT_TRUE(CreateTable<CDBStoredPatternFrequency>(m_db));
    // Both counters start at 0, so the values read by OwnedBy are exactly the patterns counted
    // during the test.
    Execute("INSERT INTO tpUser (UserID, Name, wSavedCountUsed) VALUES (1, 'alice', 0)");
    Execute("INSERT INTO tpUser (UserID, Name, wSavedCountUsed) VALUES (2, 'bob', 0)");
    ASSERT_TRUE(Reload());
  }
  // Googletest calls this even when SetUp stopped early, so m_tables may still be null here.
  void TearDown() override {
    // The current user is a row owned by m_tables, so it is cleared before the arrays are
    // destroyed.
    SetCurrentUser(nullptr);
    m_tables.reset();
    SetGlobalMetabase(nullptr);
    // These settings are shared by the whole process and are put back for the tests that follow.
    LoadOptions::Current().Quiet = false;
    ModuleEnvironment::Current().DatabaseAccessEnabled = true;
  }

  void Execute(const std::string& sql) { ASSERT_TRUE(m_db.ExecuteWithRetries(sql)) << sql; }
  [[nodiscard]] bool Reload() {
    // Destroys the old arrays before building the new ones; assignment alone would build the
    // second set while the first still existed on m_db.
    m_tables.reset();
    m_tables = std::make_unique<PatternTables>(m_db);
    if (!m_tables->Load())
      return false;
    m_alice = m_tables->users.FindRow(1);
    m_bob = m_tables->users.FindRow(2);
    // Alice is logged in.
    SetCurrentUser(m_alice);
    return m_alice != nullptr && m_bob != nullptr;
  }
  // Reads the counter from the stored row, not from the loaded user. The starting -1 cannot be
  // mistaken for a real count of 0.
  int32_t OwnedBy(const CDBUser* user) {
    int32_t count = -1;
    const std::string condition = "UserID = " + std::to_string(user->GetID());
    EXPECT_TRUE(m_db.SelectValue(&count, 4, "wSavedCountUsed", "tpUser", condition, ""));
    return count;
  }

  // A new pattern, made while `owner` is logged in.
  CDBStoredPattern* AddPattern(const std::string& name, int32_t rows, int32_t cols, CDBUser* owner) {
    // The constructor takes the owner from the current user, so the switch is needed only while
    // the object is made. Alice is back before the row is added, and a null owner gives a pattern
    // that belongs to nobody.
    SetCurrentUser(owner);
    auto pattern = std::make_unique<CDBStoredPattern>(CDBStoredPattern::NewID(), name, rows, cols);
    SetCurrentUser(m_alice);
    return AddNewRow(std::move(pattern));
  }
  // One cell per (row, column) pair with frequency 10 * row + col.
  void FillCells(CDBStoredPattern* pattern) {
    // A 2 by 3 pattern gets 0, 1, 2, 10, 11, 12, so a frequency tells which cell it came from.
    for (int32_t row = 0; row < pattern->GetRows(); ++row)
      for (int32_t col = 0; col < pattern->GetCols(); ++col)
        ASSERT_NE(AddNewRow(std::make_unique<CDBStoredPatternFrequency>(pattern, row, col, 10 * row + col)), nullptr);
  }

  // Members are destroyed in reverse order: the arrays go first, then the metabase they point to,
  // then the database beneath it.
  std::unique_ptr<test::FreshDatabase> m_fresh;
  CDBMetabase m_db;
  std::unique_ptr<PatternTables> m_tables;
  CDBUser* m_alice = nullptr;
  CDBUser* m_bob = nullptr;
};

TEST_P(StoredPatterns, CellsTakeFreshKeysAndComeBackWithTheirPatternAfterALoad) {
  CDBStoredPattern* pattern = AddPattern("Diagonal", 2, 3, m_alice);
  ASSERT_NE(pattern, nullptr);
  EXPECT_EQ(pattern->GetNotice(), "-");
  EXPECT_EQ(pattern->GetRowLabel(), "");
  auto cell = std::make_unique<CDBStoredPatternFrequency>(pattern, 0, 0, 4);
  // A key set by hand does not survive adding: the row gets 1, the first key of an empty table.
  cell->SetID(12);
  CDBStoredPatternFrequency* added = AddNewRow(std::move(cell));
  ASSERT_NE(added, nullptr);
  EXPECT_EQ(added->GetID(), 1);
  EXPECT_TRUE(pattern->Cells().Contains(added));

  ASSERT_TRUE(added->Remove());
  EXPECT_TRUE(pattern->Cells().IsEmpty());
  FillCells(pattern);
  // The key is kept because the reload destroys the pattern object.
  const int32_t patternID = pattern->GetID();
  ASSERT_TRUE(Reload());
  CDBStoredPattern* loaded = m_tables->patterns.FindRow(patternID);
  ASSERT_NE(loaded, nullptr);
  EXPECT_EQ(loaded->GetOwner(), m_alice);
  ASSERT_EQ(loaded->Cells().GetSize(), 6u);
  // Cells come in row and column order, so index 5 of 2 by 3 is row 1, column 2, with frequency 10
  // * 1 + 2 = 12.
  const CDBStoredPatternFrequency* last = loaded->Cells().GetAt(5);
  EXPECT_EQ(last->GetRow(), 1);
  EXPECT_EQ(last->GetCol(), 2);
  EXPECT_EQ(last->GetFrequency(), 12);
}

TEST_P(StoredPatterns, ACellWithoutItsPatternLoadsUnlinkedAndInvalid) {
  // No pattern 77 exists. The load still succeeds and keeps the cell, which can be recognised by
  // its null pattern.
  Execute("INSERT INTO tbStoredPatternFrequency (StoredPatternFrequencyID, StoredPatternID, Row, Col, Frequency) "
          "VALUES (5, 77, 0, 0, 1)");
  ASSERT_TRUE(Reload());
  const CDBStoredPatternFrequency* orphan = m_tables->cells.FindRow(5);
  ASSERT_NE(orphan, nullptr);
  EXPECT_EQ(orphan->GetPattern(), nullptr);
  EXPECT_FALSE(orphan->IsValid());
}

TEST_P(StoredPatterns, OnlyTheOwnerDeletesAndOnlyWhileNothingUsesThePattern) {
  CDBStoredPattern* mine = AddPattern("Mine", 2, 2, m_alice);
  CDBStoredPattern* others = AddPattern("Others", 2, 2, m_bob);
  CDBStoredPattern* nobodys = AddPattern("Nobody's", 2, 2, nullptr);
  ASSERT_NE(mine, nullptr);
  ASSERT_NE(others, nullptr);
  ASSERT_NE(nobodys, nullptr);
  // Any handle stands for a window that can show the reason.
  const char window = 0;
  const auto* context = reinterpret_cast<const WindowContext*>(&window);
  test::ErrorLogWatch log;
  EXPECT_TRUE(mine->CanDelete(context));
  EXPECT_FALSE(others->CanDelete(context));
  EXPECT_FALSE(nobodys->CanDelete(context));

  // A quantifier elsewhere counted the pattern: the stored counter decides.
  Execute("UPDATE tbStoredPattern SET wSavedCountUsed = 1 WHERE StoredPatternID = " + std::to_string(mine->GetID()));
  // The update went past the loaded object, so this refusal shows that the counter is read from
  // the database. The same answer is expected without a window, and neither call writes to the
  // error log.
  EXPECT_FALSE(mine->CanDelete(context));
  EXPECT_FALSE(mine->CanDelete(nullptr));
  EXPECT_EQ(log.NewText(), "");

  // Removing a pattern gives its owner's count back.
  EXPECT_EQ(OwnedBy(m_bob), 1);
  // Remove does not ask CanDelete: Alice was refused above, yet the removal succeeds and lowers
  // the count of Bob, the owner.
  ASSERT_TRUE(others->Remove());
  EXPECT_EQ(OwnedBy(m_bob), 0);
}

TEST_P(StoredPatterns, ACloneBelongsToTheCurrentUserAndCopiesTheCellsOnRequest) {
  CDBStoredPattern* source = AddPattern("Source", 2, 2, m_bob);
  ASSERT_NE(source, nullptr);
  source->SetLabels("rows", "cols", "r1,r2", "c1,c2");
  source->SetNotice("kept apart");
  FillCells(source);

  EXPECT_EQ(OwnedBy(m_bob), 1);
  // The clone has its own key but is not yet a row of the table. Labels are copied, while the
  // notice returns to the "-" of a new pattern and the cells stay behind.
  std::unique_ptr<CDBStoredPattern> clone = source->Clone();
  EXPECT_NE(clone->GetID(), source->GetID());
  EXPECT_EQ(clone->GetOwner(), m_alice);
  EXPECT_EQ(OwnedBy(m_alice), 0) << "counted when added";
  EXPECT_EQ(clone->GetNotice(), "-");
  EXPECT_EQ(clone->GetColItemsNames(), "c1,c2");
  EXPECT_TRUE(clone->Cells().IsEmpty());
  CDBStoredPattern* copy = AddNewRow(std::move(clone));
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(OwnedBy(m_alice), 1);
  EXPECT_EQ(OwnedBy(m_bob), 1);
  ASSERT_TRUE(copy->CopyFrequenciesFrom(*source));
  ASSERT_EQ(copy->Cells().GetSize(), 4u);
  // Index 3 of a 2 by 2 pattern is row 1, column 1, so 10 * 1 + 1 = 11.
  EXPECT_EQ(copy->Cells().GetAt(3)->GetFrequency(), 11);
  EXPECT_EQ(source->Cells().GetSize(), 4u);

  CDBStoredPattern* empty = AddPattern("Empty", 0, 0, m_alice);
  ASSERT_NE(empty, nullptr);
  // A source without cells counts as success, and the four cells already in the copy stay.
  EXPECT_TRUE(copy->CopyFrequenciesFrom(*empty));
  EXPECT_EQ(copy->Cells().GetSize(), 4u);
}

// Each test runs once per driver, and the lambda puts the driver's name into the test name in
// place of an index.
INSTANTIATE_TEST_SUITE_P(Drivers, StoredPatterns, testing::Values(TestDriver::SQLite, TestDriver::PostgreSQL),
                         [](const auto& info) { return test::TestDriverName(info.param); });

} // namespace
} // namespace zelkor
