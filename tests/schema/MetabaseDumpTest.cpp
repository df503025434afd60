// The metabase through the text dump: every registered table written from a
// stored SQLite metabase and read back in memory, and the task-description
// load without database access.
#include "db/CDBMetabase.h"

#include <gtest/gtest.h>

#include <chrono>
#include <map>
#include <memory>

#include "core/files/CExtStdioFile.h"
#include "core/process/LoadOptions.h"
#include "core/process/ModuleEnvironment.h"
#include "db/CDBColumnArray.h"
#include "db/CSortDBParamsMBArray.h"
#include "db/ColumnValues.h"
#include "db/DBTableUnit.h"
#include "db/TextDump.h"
#include "schema/MetabaseSchema.h"
#include "schema/MetabaseTables.h"
#include "schema/description/CDBDataColumn.h"
#include "schema/description/CDBDataTable.h"
#include "schema/system/BuiltInRows.h"
#include "schema/system/CDBUser.h"
#include "schema/tasks/CDBTaskGroup.h"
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
  void SetUp() override { LoadOptions::Current().Quiet = true; }
  void TearDown() override {
    SetGlobalMetabase(nullptr);
    ModuleEnvironment::Current().DatabaseAccessEnabled = true;
    LoadOptions::Current().SharedOpen = false;
    LoadOptions::Current().SourceData = LoadOptions::Current().MainData = LoadOptions::Current().LaqData = LoadOptions::Current().TaskDescription = false;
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
  // Every table that has a loader is read, so built-in rows such as a group
  // tree's root are in the dump as they would be after a full load.
  LoadOptions::Current().SourceData = LoadOptions::Current().MainData = LoadOptions::Current().LaqData = LoadOptions::Current().TaskDescription = true;
  ASSERT_TRUE(stored->DBLoadData());
  ASSERT_TRUE(stored->DBLoadGroup(MetabaseGroup::QZWorkspace));

  const std::string path = m_dir.File("metabase.txt");
  std::vector<std::vector<std::vector<ColumnText>>> written;
  {
    CExtStdioFile file;
    ASSERT_TRUE(file.Open(path, CExtStdioFile::Mode::CreateWrite));
    for (const TableUnit& unit : RegisteredTableUnits()) {
      CSortDBObjectArray* table = stored->FindTableByName(unit.tableName);
      ASSERT_NE(table, nullptr) << unit.tableName;
      // Tables with built-in rows must carry them through; the activity log
      // has none, and the tables of the other kinds start empty in a fresh
      // metabase.
      if (unit.tableName.starts_with("ts") || (unit.tableName.starts_with("tp") && unit.tableName != "tpActivityLog")) {
        ASSERT_GT(Rows(*table), 0u) << unit.tableName;
      }
      written.emplace_back();
      for (size_t at = 0; at < Rows(*table); ++at)
        written.back().push_back(RowTexts(*table->GetAt(static_cast<int32_t>(at))));
      ASSERT_TRUE(table->ExportText(file)) << unit.tableName;
    }
    ASSERT_TRUE(file.Close());
  }
  SetGlobalMetabase(nullptr);
  stored.reset();

  ModuleEnvironment::Current().DatabaseAccessEnabled = false;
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
    // A code list sets its built-in rows back after the import, so their
    // texts return as written.
    const bool builtIn = !FindBuiltInRows(unit.tableName).empty();
    for (size_t at = 0; at < rows.size(); ++at) {
      const std::vector<ColumnText> back = RowTexts(*table->GetAt(static_cast<int32_t>(at)));
      ASSERT_EQ(back.size(), rows[at].size());
      for (size_t column = 0; column < back.size(); ++column) {
        SCOPED_TRACE(back[column].name);
        if (IsKeptExactly(back[column].typeCode)) {
          EXPECT_EQ(back[column].text, builtIn ? rows[at][column].text : ExpectedBack(rows[at][column]));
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

// The sections of one reader for every table the metabase has, in order:
// the given rows where `rows` names the table, an empty section otherwise.
std::string Sections(CDBMetabase& metabase, ImportReader reader,
                     const std::map<std::string_view, std::string>& rows = {}) {
  std::string text;
  for (std::string_view name : ImportSections(reader)) {
    if (metabase.FindTableByName(name) == nullptr)
      continue;
    const auto given = rows.find(name);
    text += std::string(name) + ": " + (given == rows.end() ? "0\n\n" : given->second);
  }
  return text;
}

// A task description over a matrix with two columns and the default task
// group; every other section is empty.
std::string TaskDescription(CDBMetabase& metabase) {
  return Sections(metabase, ImportReader::Source,
                  {{"tmMatrix", "1\n7,Loans,-,NULL,L,0,,0,0,NULL,0,0\n\n"},
                   {"tmAttribute",
                    "2\n"
                    "1,Age,-,7,NULL,NULL,NULL,NULL,NULL,,0,0,,0,NULL,NULL,NULL,NULL,,0,,0,0,0,0,0,0,0\n"
                    "2,Sex,-,NULL,NULL,NULL,NULL,NULL,NULL,,0,0,,0,NULL,NULL,NULL,NULL,,0,,0,0,0,0,0,0,0\n\n"}}) +
         Sections(metabase, ImportReader::Main, {{"taTaskGroup", "1\n3,Default group,-,DG\n\n"}}) +
         Sections(metabase, ImportReader::TaskDescription);
}

class TaskDescriptionImport : public MetabaseDump {
protected:
  void SetUp() override {
    MetabaseDump::SetUp();
    ModuleEnvironment::Current().DatabaseAccessEnabled = false;
    SetGlobalMetabase(&m_metabase);
    m_taskDescription = TaskDescription(m_metabase);
  }
  void Write(const std::string& path, const std::string& text) {
    CExtStdioFile file;
    ASSERT_TRUE(file.Open(path, CExtStdioFile::Mode::CreateWrite));
    ASSERT_TRUE(file.WriteString(text));
    ASSERT_TRUE(file.Close());
  }

  CDBMetabase m_metabase;
  std::string m_taskDescription;
};

const CSortDBObjectArray& MatrixTable(CDBMetabase& metabase) { return *metabase.FindTableByName("tmMatrix"); }

TEST_F(TaskDescriptionImport, ReadsTheSectionsInMemoryAndMarksEveryGroupLoaded) {
  const std::string path = m_dir.File("task.txt");
  Write(path, m_taskDescription);
  ASSERT_TRUE(m_metabase.ImportData(path));
  EXPECT_EQ(Rows(m_metabase.GetParams()), 28u); // the default rows, in memory
  EXPECT_NE(FindDBRow<CDBUser>(2, &m_metabase), nullptr);
  const CDBDataColumn* age = FindDBRow<CDBDataColumn>(1, &m_metabase);
  ASSERT_NE(age, nullptr);
  ASSERT_NE(FindDBRow<CDBDataTable>(7, &m_metabase), nullptr);
  EXPECT_EQ(age->GetMatrix(), FindDBRow<CDBDataTable>(7, &m_metabase));
  ASSERT_NE(FindDBRow<CDBTaskGroup>(3, &m_metabase), nullptr);
  EXPECT_EQ(FindDBRow<CDBTaskGroup>(3, &m_metabase)->GetName(), "Default group");
  for (MetabaseGroup group :
       {MetabaseGroup::Base, MetabaseGroup::Source, MetabaseGroup::Main, MetabaseGroup::TaskDescription,
        MetabaseGroup::Interpretation, MetabaseGroup::FTResult, MetabaseGroup::MCResult})
    EXPECT_TRUE(m_metabase.IsGroupLoaded(group)) << static_cast<int>(group);
  for (MetabaseGroup group : {MetabaseGroup::BackgroundKnowledge, MetabaseGroup::Laq, MetabaseGroup::TaskPooler})
    EXPECT_FALSE(m_metabase.IsGroupLoaded(group)) << static_cast<int>(group);
  EXPECT_FALSE(m_metabase.IsLoading());
}

TEST_F(TaskDescriptionImport, LoadFromTheMetabasesDataSourceWhenAccessIsOff) {
  const std::string path = m_dir.File("task.txt");
  Write(path, m_taskDescription);
  m_metabase.SetDSN(path);
  ASSERT_TRUE(m_metabase.DBLoadData());
  EXPECT_EQ(Rows(MatrixTable(m_metabase)), 1u);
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
      {"a missing section",
       Sections(m_metabase, ImportReader::Source) + Sections(m_metabase, ImportReader::TaskDescription), true},
      {"no closing line at the end", m_taskDescription.substr(0, m_taskDescription.size() - 1), true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CDBMetabase metabase;
    SetGlobalMetabase(&metabase);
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
  const std::string valid = m_taskDescription;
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
  Write(path, m_taskDescription);
  test::ErrorLogWatch watch;
  EXPECT_FALSE(m_metabase.ImportData(m_dir.File("missing.txt")));
  EXPECT_NE(watch.NewText().find("missing.txt"), std::string::npos);
  CExtStdioFile pooler; // another process reading the same file
  ASSERT_TRUE(pooler.Open(path, CExtStdioFile::Mode::Read, CExtStdioFile::Sharing::Shared));
  EXPECT_FALSE(m_metabase.ImportData(path));
  LoadOptions::Current().SharedOpen = true;
  EXPECT_TRUE(m_metabase.ImportData(path));
}

} // namespace
} // namespace zelkor
