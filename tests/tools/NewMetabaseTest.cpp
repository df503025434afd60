#include "tools/NewMetabase.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <limits>
#include <string>
#include <vector>

#include "core/process/LoadOptions.h"
#include "db/CDBDatabase.h"
#include "db/CDBMetabase.h"
#include "db/ConnectionText.h"
#include "db/SqlDialect.h"
#include "db/StatementFault.h"
#include "support/TempDir.h"
#include "support/TestDatabases.h"

namespace zelkor {
namespace {

namespace fs = std::filesystem;
using test::TestDriver;

// The tables a database holds; none for a file that does not exist (opening
// it would make it).
std::vector<std::string> TablesIn(const std::string& connect) {
  const std::string file = FindConnectAttribute(connect, "Database");
  if (GuessDriverKindFromConnectString(connect) == DriverKind::SQLite && !fs::exists(file))
    return {};
  CDBDatabase database;
  database.SetConnectString(connect);
  std::vector<std::string> tables;
  EXPECT_TRUE(database.DBInit());
  EXPECT_TRUE(database.LoadTablesArray(tables));
  return tables;
}

void RunStatement(const std::string& sql, const std::string& connect) {
  CDBDatabase database;
  database.SetConnectString(connect);
  ASSERT_TRUE(database.DBInit());
  ASSERT_TRUE(database.ExecuteWithRetries(sql)) << sql;
}

// Where a run makes its metabase: a new SQLite file given by its path, or a
// new PostgreSQL database given by its connection string.
class NewMetabaseOnDriver : public testing::TestWithParam<TestDriver> {
protected:
  void SetUp() override {
    LoadOptions::Current().Quiet = true;
    m_fresh = test::MakeFreshDatabase(GetParam());
    ZELKOR_REQUIRE_DATABASE(*m_fresh);
  }
  void TearDown() override { LoadOptions::Current().Quiet = false; }

  static std::string TargetOf(const test::FreshDatabase& fresh) {
    return fresh.Driver() == TestDriver::SQLite ? static_cast<const test::FreshSQLiteDatabase&>(fresh).FilePath()
                                                : fresh.ConnectString();
  }

  // A run whose `refused`th statement is refused, after `onRefusal` has run;
  // `statements` receives how many it ran.
  static NewMetabaseResult Make(const std::string& target, int refused = std::numeric_limits<int>::max(),
                                StatementFault::OnRefusal onRefusal = {}, int* statements = nullptr) {
    CDBMetabase metabase;
    metabase.SetSleeper([](std::chrono::milliseconds) {});
    metabase.SetStatementFault(StatementKind::Any, refused, std::move(onRefusal));
    const NewMetabaseResult result = MakeNewMetabase(target, metabase);
    if (statements != nullptr)
      *statements = metabase.GetStatementFault()->Seen();
    return result;
  }

  // How many statements a whole run takes, counted on another new database.
  int StatementsOfAWholeRun() const {
    const std::unique_ptr<test::FreshDatabase> other = test::MakeFreshDatabase(GetParam());
    int count = 0;
    EXPECT_EQ(Make(TargetOf(*other), std::numeric_limits<int>::max(), {}, &count), NewMetabaseResult::Made);
    return count;
  }

  std::unique_ptr<test::FreshDatabase> m_fresh;
};

// A run killed, or failing, at any statement leaves nothing where it was
// pointed, so the next run makes the metabase there.
TEST_P(NewMetabaseOnDriver, AKilledOrFailedRunLeavesNothingHalfMade) {
  GTEST_FLAG_SET(death_test_style, "fast");
  const std::string target = TargetOf(*m_fresh);
  const int total = StatementsOfAWholeRun();
  ASSERT_GT(total, 200);
  for (int stopAt : {1, total / 2, total}) {
    SCOPED_TRACE("statement " + std::to_string(stopAt) + " of " + std::to_string(total));
    EXPECT_EXIT((void)Make(target, stopAt, [] { std::raise(SIGKILL); }), testing::KilledBySignal(SIGKILL), "");
    EXPECT_EQ(TablesIn(m_fresh->ConnectString()), std::vector<std::string>{});
    EXPECT_EQ(Make(target, stopAt), NewMetabaseResult::Failed);
    EXPECT_EQ(TablesIn(m_fresh->ConnectString()), std::vector<std::string>{});
  }
  if (GetParam() == TestDriver::SQLite) {
    EXPECT_FALSE(fs::exists(target));
  }
  EXPECT_EQ(Make(target), NewMetabaseResult::Made);
  EXPECT_GT(TablesIn(m_fresh->ConnectString()).size(), 150u);
}

// A database that holds any table, the metabase's own or not, is refused by
// name and left as it was.
TEST_P(NewMetabaseOnDriver, ADatabaseHoldingATableIsRefusedByItsName) {
  RunStatement("CREATE TABLE customers (id INTEGER)", m_fresh->ConnectString());
  testing::internal::CaptureStderr();
  EXPECT_EQ(Make(m_fresh->ConnectString()), NewMetabaseResult::Refused);
  const std::string message = testing::internal::GetCapturedStderr();
  EXPECT_NE(message.find("already holds the table 'customers'"), std::string::npos) << message;
  EXPECT_EQ(TablesIn(m_fresh->ConnectString()), std::vector<std::string>{"customers"});
}

INSTANTIATE_TEST_SUITE_P(Drivers, NewMetabaseOnDriver, testing::Values(TestDriver::SQLite, TestDriver::PostgreSQL),
                         [](const auto& info) { return test::TestDriverName(info.param); });

// A file name is the file opened: one holding ';' is refused rather than cut
// short into another file's name, and one holding '=' is a file name.
TEST(NewMetabaseFile, TheFileCheckedIsTheFileMade) {
  LoadOptions::Current().Quiet = true;
  test::UsePrivateOdbcConfig();
  test::TempDir dir;
  const std::string existing = dir.File("v.db");
  // An empty file, which the driver would take for a new database.
  std::ofstream(existing).close();
  CDBMetabase refused;
  EXPECT_EQ(MakeNewMetabase(existing + ";x", refused), NewMetabaseResult::Refused);
  EXPECT_EQ(fs::file_size(existing), 0u);

  const std::string withEquals = dir.File("a=b.db");
  CDBMetabase made;
  EXPECT_EQ(MakeNewMetabase(withEquals, made), NewMetabaseResult::Made);
  EXPECT_GT(TablesIn("Driver={SQLite3};Database=" + withEquals + ";").size(), 150u);
  std::vector<std::string> names;
  for (const fs::directory_entry& entry : fs::directory_iterator(dir.Path()))
    names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"a=b.db", "v.db"}));
  LoadOptions::Current().Quiet = false;
}

} // namespace
} // namespace zelkor
