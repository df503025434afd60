// One test body on both drivers: each test gets a fresh database on the
// driver it is instantiated with (ZELKOR_ON_BOTH_DRIVERS), connected through
// a database object of the given class, quiet and without retry pauses. A
// metabase is made the process-wide one for the test.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <fstream>
#include <memory>
#include <string>
#include <type_traits>

#include "core/process/LoadOptions.h"
#include "db/CDBDataMiningDatabase.h"
#include "db/CDBMetabase.h"
#include "support/TestDatabases.h"

namespace zelkor::test {

template <class Database>
class DatabaseFixture : public testing::TestWithParam<TestDriver> {
protected:
  DatabaseFixture() : m_db(Unconnected()) {}

  // Connects m_db, as a derived SetUp may have set it up (parameters,
  // sleeper). A derived SetUp goes on only when Ready().
  void SetUp() override {
    LoadOptions::Current().Quiet = true;
    m_fresh = MakeFreshDatabase(GetParam());
    ZELKOR_REQUIRE_DATABASE(*m_fresh);
    // The analysed data are never made by the system: their file is there
    // before the first connection, as a user's is.
    if constexpr (std::is_base_of_v<CDBDataMiningDatabase, Database>)
      if (const auto* sqlite = dynamic_cast<const FreshSQLiteDatabase*>(m_fresh.get()))
        std::ofstream(sqlite->FilePath()).close();
    m_db->SetConnectString(m_fresh->ConnectString());
    ASSERT_TRUE(m_db->DBInit());
    MakeProcessWide(m_db.get());
  }
  // The process-wide switches are put back after the test by the test
  // main's guard.
  void TearDown() override {
    if constexpr (std::is_base_of_v<CDBMetabase, Database>)
      SetGlobalMetabase(nullptr);
  }

  bool Ready() const { return !IsSkipped() && !HasFailure(); }
  bool OnPostgres() const { return GetParam() == TestDriver::PostgreSQL; }

  // Another connection to the test's database, as a second run would make.
  std::unique_ptr<Database> Connect() {
    std::unique_ptr<Database> db = Unconnected();
    db->SetConnectString(m_fresh->ConnectString());
    EXPECT_TRUE(db->DBInit());
    return db;
  }
  // Makes `db` the test's database (and the process-wide metabase).
  void Replace(std::unique_ptr<Database> db) {
    MakeProcessWide(db.get());
    m_db = std::move(db);
  }

  void Execute(const std::string& sql) { ASSERT_TRUE(m_db->ExecuteWithRetries(sql)) << sql; }
  // The stored number, or -99 when there is no such row.
  int32_t Stored(const std::string& table, const std::string& column, const std::string& condition) {
    int32_t value = -99;
    EXPECT_TRUE(m_db->SelectValue(&value, 4, column, table, condition, "")) << table << " " << condition;
    return value;
  }
  int32_t Count(const std::string& table, const std::string& condition = "") {
    return Stored(table, "COUNT(*)", condition);
  }

  std::unique_ptr<FreshDatabase> m_fresh;
  // Made with the fixture, so that members may borrow it; connected by SetUp.
  std::unique_ptr<Database> m_db;

private:
  // Retries go on without pauses.
  static std::unique_ptr<Database> Unconnected() {
    auto db = std::make_unique<Database>();
    db->SetSleeper([](std::chrono::milliseconds) {});
    return db;
  }
  static void MakeProcessWide(Database* db) {
    if constexpr (std::is_base_of_v<CDBMetabase, Database>)
      SetGlobalMetabase(db);
  }
};

using MetabaseFixture = DatabaseFixture<CDBMetabase>;

} // namespace zelkor::test

#define ZELKOR_INSTANTIATE_ON(Suite, ...)                                                                              \
  INSTANTIATE_TEST_SUITE_P(Drivers, Suite, testing::Values(__VA_ARGS__),                                               \
                           [](const testing::TestParamInfo<::zelkor::test::TestDriver>& info) {                        \
                             return ::zelkor::test::TestDriverName(info.param);                                        \
                           })

// Runs every test of a DatabaseFixture suite on SQLite and on PostgreSQL.
#define ZELKOR_ON_BOTH_DRIVERS(Suite)                                                                                  \
  ZELKOR_INSTANTIATE_ON(Suite, ::zelkor::test::TestDriver::SQLite, ::zelkor::test::TestDriver::PostgreSQL)
// For a suite whose SQL only SQLite takes (its trigger syntax, say).
#define ZELKOR_ON_SQLITE(Suite) ZELKOR_INSTANTIATE_ON(Suite, ::zelkor::test::TestDriver::SQLite)
