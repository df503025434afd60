// The metabase through the text dump: every registered table written from a
// stored SQLite metabase and read back in memory, and the task-description
// load without database access.
#include "db/CDBMetabase.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>

#include "core/CExtStdioFile.h"
#include "core/LoadOptions.h"
#include "core/ModuleEnvironment.h"
#include "db/CDBColumnArray.h"
#include "db/CDBObjectName.h"
#include "db/CSortDBParamsMBArray.h"
#include "db/ColumnValues.h"
#include "db/DBTableUnit.h"
#include "db/TextDump.h"
#include "schema/MetabaseSchema.h"
#include "schema/MetabaseTables.h"
#include "schema/system/CDBUser.h"
#include "support/ErrorLogWatch.h"
#include "support/TempDir.h"
#include "support/TestDatabases.h"

namespace zelkor {
namespace {

// The dump texts of every column of a row, with the column's type code.
struct ColumnText {
  std::string name;
  int typeCode;
  std::string text;
};

size_t Rows(const CSortDBObjectArray& table) { return static_cast<size_t>(table.GetSize()); }

std::vector<ColumnText> RowTexts(CDBObject& row) {
  CDBColumnArray columns(row.GetDatabase());
  row.DeclareColumns(columns);
  size_t index = 0;
  row.BindColumns(columns, index);
  std::vector<ColumnText> texts;
  for (size_t at = 0; at < columns.GetSize(); ++at) {
    const CDBColumn& column = columns.GetAt(at);
    texts.push_back({column.GetName(), column.GetTypeCode(), column.GetValueText(nullptr, true)});
  }
  return texts;
}

// What the dump gives back for a written value: dates and times become the
// moment of reading (not compared); texts get ';' for ',' and "||" for line
// breaks, and a text "NULL" becomes empty. Nothing else may change.
bool IsKeptExactly(int typeCode) {
  return typeCode != ToCode(DBColumnType::DateTime) && typeCode != ToCode(DBColumnType::Date);
}
std::string ExpectedBack(const ColumnText& written) {
  std::string text = DumpFieldText(written.text);
  const bool isText = written.typeCode == ToCode(DBColumnType::Text) || written.typeCode == ToCode(DBColumnType::Memo);
  return isText && IsNullField(text) ? std::string() : text;
}

class MetabaseDump : public testing::Test {
protected:
  void SetUp() override { LoadOptions::Quiet = true; }
  void TearDown() override {
    SetGlobalMetabase(nullptr);
    ModuleEnvironment::DatabaseAccessEnabled = true;
    LoadOptions::SharedOpen = false;
  }
  test::TempDir m_dir;
};

TEST_F(MetabaseDump, EveryRegisteredTableRoundTripsFromSQLite) {
  auto fresh = test::MakeFreshDatabase(test::TestDriver::SQLite);
  ZELKOR_REQUIRE_DATABASE(*fresh);
  auto stored = std::make_unique<CDBMetabase>();
  stored->SetConnectString(fresh->ConnectString());
  stored->SetSleeper([](std::chrono::milliseconds) {});
  ASSERT_TRUE(stored->DBInit());
  SetGlobalMetabase(stored.get());
  ASSERT_TRUE(CreateMetabaseSchema(*stored));
  // An account whose texts hold commas, line breaks of every kind, Czech
  // letters and the text "NULL".
  ASSERT_TRUE(stored->ExecuteWithRetries(
      "INSERT INTO tpUser (UserID, Name, Notice, Password, ReadOnly, UserGroupID, wSavedCountUsed) VALUES "
      "(4, 'Jiří, Čermák', 'řádek 1||řádek 2' || char(10) || 'ó' || char(13) || 'konec', 'NULL', 1, 1, -3)"));
  ASSERT_TRUE(stored->DBLoadData());

  const std::string path = m_dir.File("metabase.txt");
  std::vector<std::vector<std::vector<ColumnText>>> written;
  {
    CExtStdioFile file;
    ASSERT_TRUE(file.Open(path, CExtStdioFile::Mode::CreateWrite));
    for (const TableUnit& unit : RegisteredTableUnits()) {
      CSortDBObjectArray* table = stored->FindTableByName(unit.tableName);
      ASSERT_NE(table, nullptr) << unit.tableName;
      ASSERT_GT(Rows(*table), 0u) << unit.tableName;
      written.emplace_back();
      for (size_t at = 0; at < Rows(*table); ++at)
        written.back().push_back(RowTexts(*table->GetAt(static_cast<int32_t>(at))));
      ASSERT_TRUE(table->ExportText(file)) << unit.tableName;
    }
    ASSERT_TRUE(file.Close());
  }
  SetGlobalMetabase(nullptr);
  stored.reset();

  ModuleEnvironment::DatabaseAccessEnabled = false;
  CDBMetabase read;
  SetGlobalMetabase(&read);
  CExtStdioFile file;
  ASSERT_TRUE(file.Open(path, CExtStdioFile::Mode::Read));
  size_t unitIndex = 0;
  for (const TableUnit& unit : RegisteredTableUnits()) {
    SCOPED_TRACE(unit.tableName);
    CSortDBObjectArray* table = read.FindTableByName(unit.tableName);
    test::ErrorLogWatch watch;
    ASSERT_TRUE(table->ImportText(file)) << watch.NewText();
    const auto& rows = written[unitIndex++];
    ASSERT_EQ(Rows(*table), rows.size());
    for (size_t at = 0; at < rows.size(); ++at) {
      const std::vector<ColumnText> back = RowTexts(*table->GetAt(static_cast<int32_t>(at)));
      ASSERT_EQ(back.size(), rows[at].size());
      for (size_t column = 0; column < back.size(); ++column) {
        SCOPED_TRACE(back[column].name);
        if (IsKeptExactly(back[column].typeCode)) {
          EXPECT_EQ(back[column].text, ExpectedBack(rows[at][column]));
        }
      }
    }
  }
  const CDBUser* user = FindDBRow<CDBUser>(4, &read);
  ASSERT_NE(user, nullptr);
  EXPECT_EQ(user->GetName(), "Jiří; Čermák");
  EXPECT_EQ(user->GetNotice(), "řádek 1||řádek 2||ó||konec");
  EXPECT_EQ(user->GetPassword(), "");
  EXPECT_TRUE(user->IsReadOnly());
  EXPECT_EQ(user->GetUserGroup(), FindDBRow<CDBUserGroup>(1, &read));
  EXPECT_EQ(user->GetSavedCountUsed(), -3);
}

// Stand-ins for section tables of each reader that are not built yet; the
// readers find them by name in the metabase.
class CDBTestMatrix : public DBTableRow<CDBTestMatrix, CDBObjectName> {
public:
  static constexpr DBTableInfo kTable{"tmMatrix", 9101, 1};
};
class CDBTestAttribute : public DBTableRow<CDBTestAttribute, CDBObjectName> {
public:
  static constexpr DBTableInfo kTable{"tmAttribute", 9102, 1};
  static std::span<const ColumnSpec> OwnColumns() {
    static constexpr ColumnSpec kColumns[] = {
        RefCol<&CDBTestAttribute::matrix>("MatrixID", [](CDBObjectDatabase* database) -> const RowKeyLookup* {
          return database->FindTable(CDBTestMatrix::kTable.typeCode);
        }),
    };
    return kColumns;
  }
  CDBTestMatrix* matrix = nullptr;
};
class CDBTestTaskGroup : public DBTableRow<CDBTestTaskGroup, CDBObjectName> {
public:
  static constexpr DBTableInfo kTable{"taTaskGroup", 9103, 3};
};
class CDBTestCedent : public DBTableRow<CDBTestCedent, CDBObjectName> {
public:
  static constexpr DBTableInfo kTable{"tdCedentD", 9104, 5};
};

class TaskDescriptionImport : public MetabaseDump {
protected:
  void SetUp() override {
    MetabaseDump::SetUp();
    ModuleEnvironment::DatabaseAccessEnabled = false;
    SetGlobalMetabase(&m_metabase);
  }
  void Write(const std::string& path, const std::string& text) {
    CExtStdioFile file;
    ASSERT_TRUE(file.Open(path, CExtStdioFile::Mode::CreateWrite));
    ASSERT_TRUE(file.WriteString(text));
    ASSERT_TRUE(file.Close());
  }

  CDBMetabase m_metabase;
  DBTableArray<CDBTestMatrix> m_matrices{&m_metabase};
  DBTableArray<CDBTestAttribute> m_attributes{&m_metabase};
  DBTableArray<CDBTestTaskGroup> m_taskGroups{&m_metabase};
  DBTableArray<CDBTestCedent> m_cedents{&m_metabase};
};

constexpr const char* kTaskDescription = "tmMatrix: 1\n7,Loans,-\n\n"
                                         "tmAttribute: 2\n1,Age,-,7\n2,Sex,-,NULL\n\n"
                                         "taTaskGroup: 1\n3,Default group,-\n\n"
                                         "tdCedentD: 0\n\n";

TEST_F(TaskDescriptionImport, ReadsTheSectionsInMemoryAndMarksEveryGroupLoaded) {
  const std::string path = m_dir.File("task.txt");
  Write(path, kTaskDescription);
  ASSERT_TRUE(m_metabase.ImportData(path));
  EXPECT_EQ(Rows(m_metabase.GetParams()), 28u); // the default rows, in memory
  EXPECT_NE(FindDBRow<CDBUser>(2, &m_metabase), nullptr);
  ASSERT_NE(m_attributes.FindRow(1), nullptr);
  EXPECT_EQ(m_attributes.FindRow(1)->matrix, m_matrices.FindRow(7));
  EXPECT_EQ(m_taskGroups.FindRow(3)->GetName(), "Default group");
  for (MetabaseGroup group : {MetabaseGroup::Base, MetabaseGroup::Source, MetabaseGroup::Main,
                              MetabaseGroup::TaskDescription, MetabaseGroup::Interpretation,
                              MetabaseGroup::FTResult, MetabaseGroup::MCResult})
    EXPECT_TRUE(m_metabase.IsGroupLoaded(group)) << static_cast<int>(group);
  for (MetabaseGroup group : {MetabaseGroup::BackgroundKnowledge, MetabaseGroup::Laq, MetabaseGroup::TaskPooler})
    EXPECT_FALSE(m_metabase.IsGroupLoaded(group)) << static_cast<int>(group);
  EXPECT_FALSE(m_metabase.IsLoading());
}

TEST_F(TaskDescriptionImport, LoadFromTheMetabasesDataSourceWhenAccessIsOff) {
  const std::string path = m_dir.File("task.txt");
  Write(path, kTaskDescription);
  m_metabase.SetDSN(path);
  ASSERT_TRUE(m_metabase.DBLoadData());
  EXPECT_EQ(Rows(m_matrices), 1u);
}

TEST_F(TaskDescriptionImport, FailsAtTheFirstDamagedSectionAndLeavesItsGroupUnloaded) {
  struct Case {
    const char* name;
    std::string text;
    bool sourceLoaded;
  };
  const Case cases[] = {
      {"section of another table first", "tmAttribute: 0\n\n", false},
      {"fewer rows than announced", "tmMatrix: 2\n7,Loans,-\n", false},
      {"a missing section", "tmMatrix: 0\n\ntmAttribute: 0\n\ntdCedentD: 0\n\n", true},
      {"no closing line at the end", std::string(kTaskDescription).substr(0, std::string(kTaskDescription).size() - 1),
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CDBMetabase metabase;
    SetGlobalMetabase(&metabase);
    DBTableArray<CDBTestMatrix> matrices(&metabase);
    DBTableArray<CDBTestAttribute> attributes(&metabase);
    DBTableArray<CDBTestTaskGroup> taskGroups(&metabase);
    DBTableArray<CDBTestCedent> cedents(&metabase);
    CExtStdioFile file;
    ASSERT_TRUE(file.OpenBytes(c.text));
    test::ErrorLogWatch watch;
    EXPECT_FALSE(metabase.ImportDataFrom(file));
    EXPECT_NE(watch.NewText(), "");
    EXPECT_EQ(metabase.IsGroupLoaded(MetabaseGroup::Source), c.sourceLoaded);
    EXPECT_FALSE(metabase.IsGroupLoaded(MetabaseGroup::TaskDescription));
    EXPECT_FALSE(metabase.IsGroupLoaded(MetabaseGroup::Interpretation));
    EXPECT_FALSE(metabase.IsLoading());
  }
  SetGlobalMetabase(&m_metabase);
}

// Fixed-seed damage to a task description: a logged false or a load, never a
// crash, and a failed load never marks the task definitions loaded.
TEST_F(TaskDescriptionImport, DamagedFilesNeverCrashTheLoad) {
  const std::string valid = kTaskDescription;
  uint32_t seed = 777;
  const auto next = [&seed] { return seed = seed * 1103515245u + 12345u, (seed >> 8) & 0xFFFF; };
  for (int round = 0; round < 60; ++round) {
    std::string bytes = valid;
    const size_t at = next() % bytes.size();
    switch (next() % 3) {
      case 0: bytes[at] = ",:\n9-"[next() % 5]; break;
      case 1: bytes.erase(at, 1 + next() % 12); break;
      default: bytes.resize(at); break;
    }
    SCOPED_TRACE(bytes);
    CDBMetabase metabase;
    SetGlobalMetabase(&metabase);
    DBTableArray<CDBTestMatrix> matrices(&metabase);
    DBTableArray<CDBTestAttribute> attributes(&metabase);
    DBTableArray<CDBTestTaskGroup> taskGroups(&metabase);
    DBTableArray<CDBTestCedent> cedents(&metabase);
    CExtStdioFile file;
    ASSERT_TRUE(file.OpenBytes(bytes));
    test::ErrorLogWatch watch;
    if (!metabase.ImportDataFrom(file)) {
      EXPECT_NE(watch.NewText(), "");
      EXPECT_FALSE(metabase.IsGroupLoaded(MetabaseGroup::TaskDescription));
    }
  }
  SetGlobalMetabase(&m_metabase);
}

TEST_F(TaskDescriptionImport, OpensExclusivelyUnlessSharedOpeningIsSet) {
  const std::string path = m_dir.File("task.txt");
  Write(path, kTaskDescription);
  test::ErrorLogWatch watch;
  EXPECT_FALSE(m_metabase.ImportData(m_dir.File("missing.txt")));
  EXPECT_NE(watch.NewText().find("missing.txt"), std::string::npos);
  CExtStdioFile pooler; // another process reading the same file
  ASSERT_TRUE(pooler.Open(path, CExtStdioFile::Mode::Read, CExtStdioFile::Sharing::Shared));
  EXPECT_FALSE(m_metabase.ImportData(path));
  LoadOptions::SharedOpen = true;
  EXPECT_TRUE(m_metabase.ImportData(path));
}

} // namespace
} // namespace zelkor
