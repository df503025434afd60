// Whole loads of old metabases through both upgrade stages, as a program
// loads them: the schema reaches the current one, the data are migrated,
// the version is stamped, and loading again changes nothing.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "core/process/LoadOptions.h"
#include "core/process/ProcessContext.h"
#include "schema/MetabaseSchema.h"
#include "support/ErrorLogWatch.h"
#include "upgrade/MetabaseUpgrade.h"
#include "upgrade/UpgradeTestFixture.h"

namespace zelkor {
namespace {

// A row for the old schema, inserted where the version's tables have all
// its columns (the oldest versions lack some tables the migrations visit).
struct OldRow {
  std::string_view table;
  std::string_view columns;
  std::string_view values;
};

const OldRow kOldRows[] = {
    {"tmMatrix", "MatrixID, Name", "(1, 'Orders'), (2, 'Other')"},
    {"tmAttribute", "AttributeID, Name, MatrixID", "(1, 'Orders.Month', 1), (2, 'Age', 1), (3, 'Age', 2)"},
    {"tmQuantity", "QuantityID, Name, AttributeID", "(1, 'Age', 2), (2, 'AGE', 3)"},
    {"tmCategory", "CategoryID, Name, QuantityID", "(11, 'a', 1), (21, 'x', 2), (22, 'y', 2)"},
    {"tsQuantifierType", "QuantifierTypeID, Name", "(1, 'PIM'), (17, 'SUPP')"},
    // The first shape that fits is taken.
    {"taTask", "TaskID, Name, TaskSubTypeID, QuantifierTypeID, MissingsTypeID, Prolong100A, ParamP",
     "(1, 'FT', 1, 17, 2, 1, 0.9), (2, 'DAd', 3, 1, 1, 0, 0.8)"},
    {"taTask", "TaskID, Name, TaskSubTypeID", "(1, 'FT', 1), (2, 'DAd', 3)"},
    {"taTaskFT", "TaskFTID, TaskID", "(1, 1), (2, 2)"},
    {"tdFTQuantifier", "FTQuantifierID, TaskID, FTQuantifierTypeID", "(1, 1, 1)"},
    {"tdCedentD", "CedentDID, TaskID", "(1, 1)"},
    {"tdLiteralD", "LiteralDID, CedentDID, QuantityID", "(1, 1, 2)"},
    {"tiHypothesis", "HypothesisID, TaskID", "(1, 1)"},
    {"tiLiteralI", "LiteralIID, HypothesisID, LiteralDID", "(1, 1, 1)"},
    {"tiCoefficient", "CoefficientID, LiteralIID, CategoryID", "(1, 1, 22)"},
    {"tpWintab", "WintabID, WinType", "(4, 1), (5, 80402)"},
};

bool HasColumns(const test::SchemaCatalog& catalog, const OldRow& row) {
  const auto table = catalog.find(test::Lower(row.table));
  if (table == catalog.end())
    return false;
  std::string_view rest = row.columns;
  while (!rest.empty()) {
    const size_t comma = rest.find(", ");
    if (table->second.count(test::Lower(rest.substr(0, comma))) == 0)
      return false;
    rest = comma == std::string_view::npos ? std::string_view() : rest.substr(comma + 2);
  }
  return true;
}

class WholeUpgrade : public test::UpgradeTest {
protected:
  // Loads the database anew with both real stages; it becomes m_db.
  [[nodiscard]] bool LoadAsAProgram() {
    ProcessObjectMaker maker;
    ProcessContext context(maker);
    LoadOptions::Current().Quiet = true;
    context.SetUpgradeHook(MetabaseUpgradeStages());
    Replace(Connect());
    return m_db->DBLoadData();
  }

  // Every row, but the lock stamps of the parameters and the built-in code
  // rows, which each load sets anew (the upgrade's own text of task sub-type
  // 1 among them).
  std::string DumpStable() {
    Execute("UPDATE tpParamsDB SET doubleValue = 0 WHERE Name LIKE '%GenLock'");
    test::SchemaCatalog catalog = test::ReadCatalog(*m_db);
    catalog.erase("tstasksubtype");
    return test::DumpRows(*m_db, catalog);
  }

  // The tables and columns of the current schema.
  test::SchemaCatalog CurrentSchema() {
    auto fresh = test::MakeFreshDatabase(GetParam());
    CDBMetabase target;
    target.SetConnectString(fresh->ConnectString());
    EXPECT_TRUE(target.DBInit());
    EXPECT_TRUE(CreateMetabaseSchema(target));
    return test::ReadCatalog(target);
  }
};

TEST_P(WholeUpgrade, OldMetabasesLoadMigratedAndStampedAndLoadAgainUnchanged) {
  const test::SchemaCatalog current = CurrentSchema();
  for (int32_t version : {0, 26}) {
    SCOPED_TRACE(version);
    StartOver(version);
    const test::SchemaCatalog old = test::ReadCatalog(*m_db);
    ASSERT_FALSE(HasFatalFailure());
    for (const OldRow& row : kOldRows)
      if (HasColumns(old, row) && Count(std::string(row.table)) == 0)
        Execute("INSERT INTO " + std::string(row.table) + " (" + std::string(row.columns) + ") VALUES " +
                std::string(row.values));

    test::ErrorLogWatch upgradeLog;
    const bool loaded = LoadAsAProgram();
    test::SchemaCatalog upgradedSchema = test::ReadCatalog(*m_db);
    std::string missing;
    for (const auto& [table, columns] : current)
      for (const std::string& column : columns)
        if (upgradedSchema[table].count(column) == 0)
          missing += table + "." + column + " ";
    EXPECT_EQ(missing, "");
    ASSERT_TRUE(loaded) << upgradeLog.NewText();
    EXPECT_EQ(StoredVersion(), 157);
    for (int group = 0; group < kMetabaseGroupCount; ++group)
      EXPECT_TRUE(m_db->IsGroupLoaded(static_cast<MetabaseGroup>(group))) << group;
    // The migrations' marks on the rows every old shape has.
    EXPECT_EQ(Count("taTaskFT"), 2);
    EXPECT_EQ(Count("tdFTQuantifier", "FTQuantifierTypeID = 18"), Count("taTaskFT"));
    EXPECT_EQ(Count("tdFTCedentBagD"), 3 * Count("taTaskFT"));
    EXPECT_EQ(Count("tpWintab", "WintabID = 4"), 0);

    const std::string upgraded = DumpStable();
    test::ErrorLogWatch watch;
    ASSERT_TRUE(LoadAsAProgram());
    EXPECT_EQ(watch.NewText(), "");
    EXPECT_EQ(DumpStable(), upgraded);
  }
}

ZELKOR_ON_BOTH_DRIVERS(WholeUpgrade);

} // namespace
} // namespace zelkor
