/*
 * Checks the table and column lists that a database gives through its catalog calls, and the row
 * texts made from them. The tests of CatalogOnDriver run on each driver: they create tables, read
 * them back through LoadTablesArray, CTableSet or CColumnSet, and compare with names passed
 * through Folded. The plain tests need something else: a schema, a connection that is cut, or no
 * connection at all. The offline and in-use switches are shared by the whole process, so the test
 * that turns them also turns them back.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>

#include "core/process/LoadOptions.h"
#include "db/CColumnSet.h"
#include "db/CDBDataMiningDatabase.h"
#include "db/CTableSet.h"
#include "db/DatabaseSwitches.h"
#include "schema/system/ValueSubTypes.h"
#include "support/DatabaseFixture.h"
#include "support/ErrorLogWatch.h"

namespace zelkor {
namespace {

using test::TestDriver;

// An analysed-data database on each driver, reached as the programs reach it.
class CatalogOnDriver : public test::DatabaseFixture<CDBDataMiningDatabase> {
protected:
  void SetUp() override {
    DatabaseFixture::SetUp();
    if (!Ready())
      return;
  }

  // Unquoted names fold to lower case on PostgreSQL.
  std::string Folded(std::string name) const {
    // Only PostgreSQL changes the case here, so "Patients" is expected as "patients" there and
    // unchanged on the other driver. The cast to unsigned char is needed because tolower is
    // undefined for negative char values.
    if (OnPostgres())
      for (char& c : name)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return name;
  }

  // PostgreSQL has no type called DOUBLE, hence the choice of name. PatientID is the only NOT NULL
  // column, which is why the insert can name it alone.
  void CreatePatients() {
    Execute(std::string("CREATE TABLE Patients (PatientID INTEGER NOT NULL, Weight ") +
            (OnPostgres() ? "DOUBLE PRECISION" : "DOUBLE") +
            ", Height REAL, Name VARCHAR(40), Note TEXT, Smoker BOOLEAN, Visited TIMESTAMP, Born DATE, "
            "AtTime TIME, Big BIGINT, Small SMALLINT, Amount NUMERIC(10,2))");
    Execute("INSERT INTO Patients (PatientID) VALUES (1)"); // every other column NULL
  }

  // The loop copies each row before moving on, because Current gives just the row the set stands
  // on. A failed open does not end the method; the loop then relies on IsEOF being true, which
  // ClosedConnectionGivesNoCatalog checks.
  std::vector<CColumnSet::Fields> ColumnsOf(const std::string& table) {
    std::vector<CColumnSet::Fields> columns;
    CColumnSet set(*m_db);
    set.SetTableFilter(table);
    EXPECT_TRUE(set.OpenCatalog()) << table;
    OdbcError error;
    while (!set.IsEOF()) {
      columns.push_back(set.Current());
      EXPECT_TRUE(set.MoveNext(error)) << error.message;
    }
    return columns;
  }
};

TEST_P(CatalogOnDriver, ListsTablesAndViewsWithValidNamesOnly) {
  CreatePatients();
  Execute("CREATE TABLE a_b (x INTEGER)");
  Execute("CREATE VIEW Adults AS SELECT PatientID FROM Patients");
  Execute("CREATE TABLE \"SELECT\" (x INTEGER)");    // a reserved word
  Execute("CREATE TABLE \"two words\" (x INTEGER)"); // not a valid SQL name
  std::vector<std::string> names{"kept"};
  ASSERT_TRUE(m_db->LoadTablesArray(names));
  ASSERT_FALSE(names.empty());
  EXPECT_EQ(names.front(), "kept"); // appended to, not emptied
  // The first element is the seed, so the range starts after it; the ASSERT above makes begin() +
  // 1 valid. Both lists are sorted because folding changes the order: Adults, Patients, a_b by
  // character code on one driver, but a_b, adults, patients on PostgreSQL.
  std::vector<std::string> listed(names.begin() + 1, names.end());
  std::vector<std::string> expected{Folded("Adults"), Folded("Patients"), "a_b"};
  std::sort(listed.begin(), listed.end());
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(listed, expected);
}

TEST_P(CatalogOnDriver, ListsColumnsWithTheirValueSubTypes) {
  CreatePatients();
  Execute("CREATE TABLE PatientsXOld (Other INTEGER)"); // "_" in a name below must not match X
  Execute("CREATE TABLE Patients_Old (Kept INTEGER)");
  struct Expected {
    const char* column;
    ValueSubType valueSubType;
    bool supported;
    bool nullable;
  };
  // The entries follow the column order of CREATE TABLE, since they are compared by index. Big and
  // Amount are expected as Float, not Integer, and AtTime is reported as unsupported while the
  // value sub type still reads String.
  static constexpr Expected kExpected[] = {
      {"PatientID", ValueSubType::Integer, true, false}, {"Weight", ValueSubType::Float, true, true},
      {"Height", ValueSubType::Float, true, true},       {"Name", ValueSubType::String, true, true},
      {"Note", ValueSubType::String, true, true},        {"Smoker", ValueSubType::Boolean, true, true},
      {"Visited", ValueSubType::DateTime, true, true},   {"Born", ValueSubType::DateTime, true, true},
      {"AtTime", ValueSubType::String, false, true},     {"Big", ValueSubType::Float, true, true},
      {"Small", ValueSubType::Integer, true, true},      {"Amount", ValueSubType::Float, true, true},
  };
  const auto columns = ColumnsOf(Folded("Patients"));
  ASSERT_EQ(columns.size(), std::size(kExpected));
  for (size_t i = 0; i < columns.size(); ++i) {
    SCOPED_TRACE(kExpected[i].column);
    EXPECT_EQ(columns[i].tableName, Folded("Patients"));
    EXPECT_EQ(columns[i].columnName, Folded(kExpected[i].column));
    ValueSubType valueSubType{};
    EXPECT_EQ(ValueSubTypeFromSQLType(columns[i].dataType, valueSubType), kExpected[i].supported)
        << columns[i].dataType;
    EXPECT_EQ(valueSubType, kExpected[i].valueSubType);
    EXPECT_EQ(columns[i].nullable != 0, kExpected[i].nullable);
  }

  // In a catalog pattern "_" stands for any one character, so Patients_Old would also bring in the
  // column Other of PatientsXOld. A single row, Kept, shows that the filter is taken as a literal
  // name.
  const auto old = ColumnsOf(Folded("Patients_Old"));
  ASSERT_EQ(old.size(), 1u);
  EXPECT_EQ(old[0].columnName, Folded("Kept"));
}

TEST_P(CatalogOnDriver, RowTextsJoinTheirFieldsWithCodeOne) {
  Execute("CREATE TABLE People (Age INTEGER, Tag VARCHAR(5) NOT NULL)");
  CColumnSet columns(*m_db);
  columns.SetTableFilter(Folded("People"));
  ASSERT_TRUE(columns.OpenCatalog());
  // The type name is the driver's own: PostgreSQL answers int4 for INTEGER and drops the length of
  // VARCHAR(5), while the other driver gives back the declared text.
  const std::string integerName = OnPostgres() ? "int4" : "INTEGER";
  std::string text;
  ASSERT_TRUE(columns.GetRowText(text));
  // A hex escape swallows every hex digit after it, so text placed right behind \x01 in one
  // literal must not begin with 0-9 or a-f. The Y, N and T used here end the escape.
  EXPECT_EQ(text, Folded("Age") + "\x01" + integerName + "\x01Yes");
  OdbcError error;
  ASSERT_TRUE(columns.MoveNext(error));
  ASSERT_TRUE(columns.GetRowText(text));
  EXPECT_EQ(text, Folded("Tag") + "\x01" + (OnPostgres() ? "varchar" : "VARCHAR(5)") + "\x01No");

  CTableSet tables(*m_db);
  tables.SetTypeFilter("TABLE");
  ASSERT_TRUE(tables.OpenCatalog());
  ASSERT_TRUE(tables.GetRowText(text));
  EXPECT_EQ(text, Folded("People") + "\x01TABLE");
  // The base form: every column of the catalog row, NULLs empty.
  std::string all;
  // The qualified call goes past the shorter form of CTableSet. The search text has a separator on
  // both sides, so the name and type must be whole fields with others around them.
  ASSERT_TRUE(tables.CBaseRecordset::GetRowText(all));
  EXPECT_NE(all.find("\x01" + Folded("People") + "\x01TABLE\x01"), std::string::npos) << all;
}

TEST_P(CatalogOnDriver, RefusesWhileTheAnalysedDataAreOfflineOrUnused) {
  CreatePatients();
  test::ErrorLogWatch log;
  // Between turning a switch and turning it back the test uses EXPECT, never ASSERT: an ASSERT
  // that fails returns at once and would leave the switch set for the tests that follow.
  SetDataOfflineMode(true);
  std::vector<std::string> names;
  EXPECT_FALSE(m_db->LoadTablesArray(names));
  EXPECT_TRUE(names.empty());
  EXPECT_NE(log.NewText().find("Error reading tables meta-data from database!"), std::string::npos);
  SetDataOfflineMode(false);

  SetDataDatabaseInUse(false);
  CColumnSet columns(*m_db);
  columns.SetTableFilter(Folded("Patients"));
  EXPECT_FALSE(columns.OpenCatalog());
  std::string text;
  EXPECT_FALSE(columns.CBaseRecordset::GetRowText(text));
  SetDataDatabaseInUse(true);
  // The same set that was refused opens once the switch is back, so a refusal must not leave it
  // unusable.
  EXPECT_TRUE(columns.OpenCatalog());
}

TEST(Catalog, SystemOwnersAreLeftOut) {
  test::FreshPostgresDatabase fresh;
  ZELKOR_REQUIRE_DATABASE(fresh);
  CDBDataMiningDatabase db;
  db.SetConnectString(fresh.ConnectString());
  ASSERT_TRUE(db.DBInit());
  // The unquoted name is stored as sys, so the owner has to be recognised in lower case too. The
  // new database holds no other table, and the list must therefore be empty.
  ASSERT_TRUE(db.ExecuteWithRetries("CREATE SCHEMA SYS"));
  ASSERT_TRUE(db.ExecuteWithRetries("CREATE TABLE SYS.Hidden (x INTEGER)"));
  std::vector<std::string> names;
  ASSERT_TRUE(db.LoadTablesArray(names));
  // The message is evaluated only when the check fails, that is when names has a first element to
  // show.
  EXPECT_TRUE(names.empty()) << names.front();
}

TEST(Catalog, ALostConnectionIsReportedWithTheFilters) {
  LoadOptions::Current().Quiet = true;
  test::FreshPostgresDatabase fresh;
  ZELKOR_REQUIRE_DATABASE(fresh);
  CDBDataMiningDatabase db;
  db.SetConnectString(fresh.ConnectString());
  ASSERT_TRUE(db.DBInit());
  OdbcConnection killer;
  OdbcError error;
  ASSERT_TRUE(killer.Open(fresh.ConnectString(), error)) << error.message;
  // The second connection ends every other session on this database, sparing its own by
  // pg_backend_pid. The object db is told nothing and still takes itself for connected, so the
  // next catalog call is the first to notice.
  ASSERT_TRUE(killer.Execute("SELECT pg_terminate_backend(pid) FROM pg_stat_activity WHERE datname = '" + fresh.Name() +
                                 "' AND pid <> pg_backend_pid()",
                             error))
      << error.message;
  killer.Close();

  test::ErrorLogWatch log;
  std::vector<std::string> names;
  EXPECT_FALSE(db.LoadTablesArray(names));
  CColumnSet columns(db);
  EXPECT_FALSE(columns.Open(std::nullopt, std::nullopt, "patients", std::nullopt));
  const std::string text = log.NewText();
  // The -1 is ODBC's SQL_ERROR. After it come the filters in call order, with (null) for each one
  // not given, as the SQLColumns line shows for "patients" in third place.
  EXPECT_NE(text.find("SQLTables error (-1, (null), (null), (null), 'TABLE','VIEW','ALIAS','SYNONYM')"),
            std::string::npos)
      << text;
  EXPECT_NE(text.find("CTableSet::Open error ((null), (null), (null), 'TABLE','VIEW','ALIAS','SYNONYM')"),
            std::string::npos);
  EXPECT_NE(text.find("Error reading tables meta-data from database!"), std::string::npos);
  EXPECT_NE(text.find("SQLColumns error (-1, (null), (null), patients, (null))"), std::string::npos);
  EXPECT_TRUE(names.empty());
}

TEST(Catalog, ClosedConnectionGivesNoCatalog) {
  LoadOptions::Current().Quiet = true;
  CDBDataMiningDatabase db;
  CTableSet tables(db);
  EXPECT_FALSE(tables.OpenCatalog());
  CColumnSet columns(db);
  columns.SetTableFilter("Patients");
  EXPECT_FALSE(columns.OpenCatalog());
  // A set that failed to open must stand at its end, or a loop over its rows would read rows that
  // do not exist.
  EXPECT_TRUE(columns.IsEOF());
}

ZELKOR_ON_BOTH_DRIVERS(CatalogOnDriver);

} // namespace
} // namespace zelkor
