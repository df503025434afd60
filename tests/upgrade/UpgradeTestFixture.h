// A metabase of an older structure version on one driver, with its
// parameter rows loaded, ready for the before-load ladder.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <map>
#include <memory>
#include <string>

#include "db/CSortDBParamsMBArray.h"
#include "support/DatabaseFixture.h"
#include "upgrade/BeforeLoadLadder.h"
#include "upgrade/support/OldSchema.h"

namespace zelkor::test {

class UpgradeTest : public MetabaseFixture {
protected:
  // Starts on a new database of the test's driver with the schema of the
  // version; the caller adds rows, then LoadParams.
  void StartOver(int32_t version) {
    auto fresh = MakeFreshDatabase(GetParam());
    ZELKOR_REQUIRE_DATABASE(*fresh);
    // SQLite makes an old schema slowly: a version made once is copied.
    auto* file = dynamic_cast<FreshSQLiteDatabase*>(fresh.get());
    const auto made = SQLiteSchemaFiles().find(version);
    const bool copied = file != nullptr && made != SQLiteSchemaFiles().end();
    if (copied)
      std::ofstream(file->FilePath(), std::ios::binary | std::ios::trunc) << made->second;
    auto db = std::make_unique<CDBMetabase>();
    db->SetSleeper([](std::chrono::milliseconds) {});
    db->SetConnectString(fresh->ConnectString());
    ASSERT_TRUE(db->DBInit());
    Replace(std::move(db));
    m_fresh = std::move(fresh);
    // Each structure statement commits on its own; the file need not
    // survive a crash of the machine.
    if (!OnPostgres())
      Execute("PRAGMA synchronous = OFF");
    if (copied)
      return;
    ASSERT_TRUE(CreateSchemaOfVersion(*m_db, version));
    if (file != nullptr)
      SQLiteSchemaFiles()[version] = ReadFileText(file->FilePath());
  }
  // The file of each version's schema, with its VersionDB row.
  static std::map<int32_t, std::string>& SQLiteSchemaFiles() {
    static std::map<int32_t, std::string> files;
    return files;
  }

  void LoadParams() { ASSERT_TRUE(m_db->GetParams().Load()); }

  [[nodiscard]] bool RunLadder() {
    BeforeLoadLadder ladder(*m_db);
    return ladder.Run();
  }
  int32_t StoredVersion() { return Stored("tpParamsDB", "longValue", "Name = 'VersionDB'"); }
  // In storage and in memory, as a new load would find it.
  void SetStoredVersion(int32_t version) {
    Execute("UPDATE tpParamsDB SET longValue = " + std::to_string(version) + " WHERE Name = 'VersionDB'");
    m_db->GetParams().GetVersionRow()->longValue = version;
  }
  void SetSendCommit(bool on) {
    Execute(std::string("UPDATE tpParamsDB SET boolValue = ") + (on ? "1" : "0") + " WHERE Name = 'SendCommit'");
    m_db->GetParams().FindByName("SendCommit")->boolValue = on;
  }
  double StoredDouble(const std::string& table, const std::string& column, const std::string& condition) {
    double value = -99;
    EXPECT_TRUE(m_db->SelectValue(&value, 6, column, table, condition, "")) << table << " " << condition;
    return value;
  }
};

} // namespace zelkor::test
