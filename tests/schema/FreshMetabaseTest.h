// A new metabase with every registered table on one driver, made the
// process-wide one and loaded with its base data; a test adds its rows by
// SQL and loads the groups it works on.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>

#include "core/LoadOptions.h"
#include "db/CDBMetabase.h"
#include "schema/MetabaseSchema.h"
#include "support/TestDatabases.h"

namespace zelkor::test {

class FreshMetabaseTest : public testing::TestWithParam<TestDriver> {
protected:
  // A derived SetUp goes on only when this one neither failed nor skipped.
  void SetUp() override {
    LoadOptions::Quiet = true;
    m_fresh = MakeFreshDatabase(GetParam());
    ZELKOR_REQUIRE_DATABASE(*m_fresh);
    m_db.SetConnectString(m_fresh->ConnectString());
    m_db.SetSleeper([](std::chrono::milliseconds) {});
    ASSERT_TRUE(m_db.DBInit());
    SetGlobalMetabase(&m_db);
    ASSERT_TRUE(CreateMetabaseSchema(m_db));
    ASSERT_TRUE(m_db.DBLoadData());
  }
  void TearDown() override {
    SetGlobalMetabase(nullptr);
    LoadOptions::Quiet = false;
  }
  bool Ready() const { return !IsSkipped() && !HasFailure(); }

  void Execute(const std::string& sql) { ASSERT_TRUE(m_db.ExecuteWithRetries(sql)) << sql; }
  int32_t Stored(const std::string& table, const std::string& column, const std::string& condition) {
    int32_t value = -99;
    EXPECT_TRUE(m_db.SelectValue(&value, 4, column, table, condition, ""));
    return value;
  }

  std::unique_ptr<FreshDatabase> m_fresh;
  CDBMetabase m_db;
};

} // namespace zelkor::test
