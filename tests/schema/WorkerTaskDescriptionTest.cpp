// The task description a grid worker reads: a metabase holding a task of
// every procedure, with a row in each table of the task-description
// sections that is registered, written from SQLite and from PostgreSQL and
// read back by the offline load without database access.
#include "db/CDBMetabase.h"

#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/files/CExtStdioFile.h"
#include "core/process/LoadOptions.h"
#include "core/process/ModuleEnvironment.h"
#include "db/CDBColumnArray.h"
#include "db/CDBColumnRef.h"
#include "db/CDBObject.h"
#include "db/CSortDBObjectArray.h"
#include "db/ColumnMember.h"
#include "schema/MetabaseSchema.h"
#include "schema/MetabaseTables.h"
#include "schema/system/BuiltInRows.h"
#include "schema/tasks/TaskProcedure.h"
#include "support/ErrorLogWatch.h"
#include "support/TempDir.h"
#include "support/TestDatabases.h"

namespace zelkor {
namespace {

using test::TestDriver;

// The procedures by the two letters their task and definition tables carry,
// with the task sub-type of each; tables without such letters (the 4ft
// cedents, literals and classes) belong to the 4ft task.
struct ProcedureCode {
  std::string_view letters;
  TaskProcedure procedure;
  TaskSubType subType;
};
constexpr ProcedureCode kProcedures[] = {
    {"FT", TaskProcedure::FT, TaskSubType::FTDredger},       {"KL", TaskProcedure::KL, TaskSubType::KLDredger},
    {"CF", TaskProcedure::CF, TaskSubType::CFDredger},       {"DK", TaskProcedure::DK, TaskSubType::SDKLDredger},
    {"DC", TaskProcedure::DC, TaskSubType::SDCFDredger},     {"DF", TaskProcedure::DF, TaskSubType::SD4ftDredger},
    {"AF", TaskProcedure::AF, TaskSubType::Ac4ftDredger},    {"ET", TaskProcedure::ET, TaskSubType::ETreeDredger},
    {"MC", TaskProcedure::MC, TaskSubType::MClusterDredger},
};

// The task of each procedure has the key of its position in that list.
int32_t TaskKeyOf(TaskProcedure procedure) { return static_cast<int32_t>(procedure) + 1; }

const ProcedureCode& ProcedureOfTable(std::string_view table) {
  const std::string_view letters =
      table.starts_with("taTask") ? table.substr(6) : (table.starts_with("td") ? table.substr(2) : table);
  for (const ProcedureCode& code : kProcedures)
    if (letters.starts_with(code.letters))
      return code;
  return kProcedures[0];
}

// The dump field text of a new row's column: the task of the table's
// procedure, the first row of any other referenced table, no indirect
// reference, and plain values that every driver keeps alike. Dates keep
// what the row was built with.
std::string FieldFor(const CDBColumn& column, std::string_view table, TaskProcedure taskProcedure) {
  if (column.IsRefColumn()) {
    if (column.GetName() == "TaskID")
      return std::to_string(TaskKeyOf(ProcedureOfTable(table).procedure));
    if (column.GetName() == "TaskSubTypeID")
      return std::to_string(static_cast<int32_t>(kProcedures[static_cast<size_t>(taskProcedure)].subType));
    const auto* referenced =
        dynamic_cast<const CSortDBObjectArray*>(static_cast<const CDBColumnRef&>(column).GetTable());
    return referenced == nullptr || referenced->GetSize() == 0 ? "NULL" : std::to_string(referenced->GetAt(0)->GetID());
  }
  if (column.IsRefIndirectColumn())
    return "-1";
  switch (static_cast<DBColumnType>(column.GetTypeCode())) {
    case DBColumnType::Boolean: return "1";
    case DBColumnType::Long: return "2";
    case DBColumnType::Double: return "0.25";
    case DBColumnType::Text: return std::string(table) + " " + column.GetName();
    case DBColumnType::Memo: return "Poznámka";
    default: return {};
  }
}

// Builds one row of `table` from its column list and adds it; a row with a
// validity column is made valid once added, as its creators do.
bool AddGeneratedRow(CSortDBObjectArray& table, int32_t key, TaskProcedure taskProcedure) {
  std::unique_ptr<CDBObject> row = table.NewObject();
  CDBColumnArray columns(table.GetDatabase());
  row->DeclareColumns(columns);
  size_t index = 0;
  row->BindColumns(columns, index);
  bool hasValidity = false;
  for (size_t at = 0; at < columns.GetSize(); ++at) {
    CDBColumn& column = columns.GetAt(at);
    hasValidity = hasValidity || column.GetName() == "DBObjectValid";
    if (column.IsIDColumn()) {
      column.SetFromText(std::to_string(key));
      continue;
    }
    const std::string text = FieldFor(column, table.GetTableName(), taskProcedure);
    if (!text.empty())
      column.SetFromText(text);
  }
  CDBObject* added = AddNewRow(std::move(row));
  if (added == nullptr)
    return false;
  return !hasValidity || added->SetValid(true);
}

// The task-description sections whose tables the metabase has, in file
// order.
std::vector<CSortDBObjectArray*> SectionTables(CDBMetabase& metabase) {
  std::vector<CSortDBObjectArray*> tables;
  for (ImportReader reader : {ImportReader::Source, ImportReader::Main, ImportReader::TaskDescription})
    for (std::string_view name : ImportSections(reader))
      if (CSortDBObjectArray* table = metabase.FindTableByName(name))
        tables.push_back(table);
  return tables;
}

bool WriteSections(CDBMetabase& metabase, const std::string& path) {
  CExtStdioFile file;
  if (!file.Open(path, CExtStdioFile::Mode::CreateWrite))
    return false;
  for (CSortDBObjectArray* table : SectionTables(metabase))
    if (!table->ExportText(file))
      return false;
  return file.Close();
}

// The row count in the header of the table's section of a dump, -1 when
// the dump has no such section.
int32_t SectionRowCount(const std::string& dump, const std::string& table) {
  const std::string header = table + ": ";
  size_t at = dump.starts_with(header) ? 0 : dump.find("\n\n" + header);
  if (at == std::string::npos)
    return -1;
  at = dump.find(header, at) + header.size();
  return std::stoi(dump.substr(at, dump.find('\n', at) - at));
}

class WorkerTaskDescription : public testing::Test {
protected:
  void SetUp() override {
    LoadOptions::Current().Quiet = true;
    m_mainThread = ModuleEnvironment::Current().MainThreadId;
    ModuleEnvironment::Current().MainThreadId = CurrentThreadId();
  }
  void TearDown() override {
    SetGlobalMetabase(nullptr);
    ModuleEnvironment::Current().MainThreadId = m_mainThread;
    ModuleEnvironment::Current().DatabaseAccessEnabled = true;
    LoadOptions::Current().SourceData = LoadOptions::Current().MainData = LoadOptions::Current().TaskDescription = false;
  }

  std::unique_ptr<CDBMetabase> Connect(const test::FreshDatabase& fresh) {
    auto db = std::make_unique<CDBMetabase>();
    db->SetConnectString(fresh.ConnectString());
    db->SetSleeper([](std::chrono::milliseconds) {});
    EXPECT_TRUE(db->DBInit());
    SetGlobalMetabase(db.get());
    return db;
  }

  // A metabase on the driver with a task of every procedure and one row in
  // every other section table, loaded again and written as a task
  // description to `path`.
  void WriteFrom(TestDriver driver, const std::string& path) {
    auto fresh = test::MakeFreshDatabase(driver);
    ZELKOR_REQUIRE_DATABASE(*fresh);
    {
      std::unique_ptr<CDBMetabase> db = Connect(*fresh);
      ASSERT_TRUE(CreateMetabaseSchema(*db));
      LoadOptions::Current().SourceData = LoadOptions::Current().MainData = LoadOptions::Current().TaskDescription = true;
      ASSERT_TRUE(db->DBLoadData());
      for (CSortDBObjectArray* table : SectionTables(*db)) {
        SCOPED_TRACE(table->GetTableName());
        test::ErrorLogWatch log;
        const bool tasks = table->GetTableName() == "taTask";
        for (const ProcedureCode& code : kProcedures) {
          ASSERT_TRUE(AddGeneratedRow(*table, tasks ? TaskKeyOf(code.procedure) : table->NewID(), code.procedure))
              << log.NewText();
          if (!tasks)
            break;
        }
      }
    }
    std::unique_ptr<CDBMetabase> db = Connect(*fresh);
    ASSERT_TRUE(db->DBLoadData());
    for (CSortDBObjectArray* table : SectionTables(*db)) {
      SCOPED_TRACE(table->GetTableName());
      EXPECT_GT(table->GetSize(), 0); // loaded and valid
      for (int32_t at = 0; at < table->GetSize(); ++at)
        EXPECT_TRUE(table->GetAt(at)->IsValid());
    }
    ASSERT_TRUE(WriteSections(*db, path));
    SetGlobalMetabase(nullptr);
  }

  test::TempDir m_dir;
  int32_t m_mainThread = -1;
};

TEST_F(WorkerTaskDescription, IsTheSameFromEitherDriverAndLoadsOffline) {
  const std::string fromSQLite = m_dir.File("sqlite.txt");
  const std::string fromPostgreSQL = m_dir.File("postgresql.txt");
  WriteFrom(TestDriver::SQLite, fromSQLite);
  if (HasFatalFailure() || IsSkipped())
    return;
  const std::string written = test::ReadFileText(fromSQLite);
  WriteFrom(TestDriver::PostgreSQL, fromPostgreSQL);
  if (!HasFatalFailure() && !IsSkipped()) {
    EXPECT_EQ(test::ReadFileText(fromPostgreSQL), written);
  }

  // The worker's load: no database, the file alone.
  ModuleEnvironment::Current().DatabaseAccessEnabled = false;
  CDBMetabase worker;
  SetGlobalMetabase(&worker);
  test::ErrorLogWatch log;
  ASSERT_TRUE(worker.ImportData(fromSQLite)) << log.NewText();
  // Every section read in full, its rows valid and so linked. (Written
  // again the file would differ in its dates, which the reader sets to the
  // moment of reading, and in the attribute groups, which a task
  // description does not carry.)
  const std::vector<CSortDBObjectArray*> sections = SectionTables(worker);
  EXPECT_EQ(sections.size(), 37u);
  for (CSortDBObjectArray* table : sections) {
    SCOPED_TRACE(table->GetTableName());
    EXPECT_EQ(table->GetSize(), SectionRowCount(written, table->GetTableName()));
    for (int32_t row = 0; row < table->GetSize(); ++row)
      EXPECT_TRUE(table->GetAt(row)->IsValid());
  }
}

} // namespace
} // namespace zelkor
