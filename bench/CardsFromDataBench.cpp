// Speed of reading analysed data into category cards. A fresh database
// holds a table of 10^5 and one of 10^6 rows with an integer and a text
// column of a few dozen distinct values; an attribute over each column has
// one enumeration category per value. Each run times the cards built the
// system's own way (the attribute's BuildCategoryCards over a real object
// model: the column's SQL read, each value put in its category) beside a
// bare loop that only reads the same column through the same recordset
// (same statement, every row fetched, every value read), and prints both
// times, their ratio and the goal 1.5. SQLite runs in a temporary folder;
// PostgreSQL where ZELKOR_PG_CONN names a server (scripts/pg-test-server),
// otherwise its runs say they were skipped.
//
// A second table of each size holds seven columns (four integers, three
// texts), an attribute over each: the task's cards built as the grid's
// preparation builds them (one statement for the attributes over the
// matrix) beside a loop of sqlite3_step over the same columns through
// SQLite's own interface, each value read in its type, with the goal
// 1.25. On PostgreSQL the same cards are set beside its driver's read of
// the seven columns in blocks. The smoke run (ZELKOR_BENCH_SMOKE set)
// reads tables of 1000 rows.
#include <benchmark/benchmark.h>

#include <sqlite3.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/DatabaseObjectMaker.h"
#include "BenchLoadSwitches.h"
#include "core/process/LoadOptions.h"
#include "core/process/ProcessContext.h"
#include "db/CDBDataMiningDatabase.h"
#include "db/CDBMetabase.h"
#include "db/DBRecordset.h"
#include "db/DatabaseSwitches.h"
#include "db/OdbcConnection.h"
#include "model/CQZMetabase.h"
#include "model/description/CQZAttributeColumn.h"
#include "model/description/CardsOfAttributes.h"
#include "model/description/CQZDataColumn.h"
#include "model/description/CQZDataTable.h"
#include "model/description/CSortQZValueArray.h"
#include "schema/MetabaseSchema.h"
#include "schema/description/CDBAttribute.h"
#include "schema/description/CDBAttributeGroup.h"
#include "schema/system/BuiltInRows.h"
#include "schema/system/ValueSubTypes.h"

namespace zelkor {
namespace {

constexpr double kGoal = 1.5;
constexpr double kTaskGoal = 1.25;
// Distinct values of the integer and of the text column.
constexpr int32_t kGrades = 40;
constexpr int32_t kCities = 48;

enum class BenchDriver { SQLite, PostgreSQL };
enum class BenchColumn { Integer, Text };

constexpr const char* kColumnNames[] = {"grade", "city"};

// The seven columns of the task's table: the first four integers.
constexpr const char* kWideColumns[] = {"grade", "age", "kids", "weeks", "city", "region", "marital"};
constexpr int kWideIntegers = 4;

bool IsSmoke() { return std::getenv("ZELKOR_BENCH_SMOKE") != nullptr; }

int32_t RowsFor(int64_t asked) { return IsSmoke() ? 1000 : static_cast<int32_t>(asked); }

// The tables' row counts: one small table for the smoke run.
std::vector<int32_t> TableSizes() {
  if (IsSmoke())
    return {RowsFor(0)};
  return {100'000, 1'000'000};
}

std::string TableFor(int32_t rows) { return "rows" + std::to_string(rows); }
std::string WideTableFor(int32_t rows) { return "wide" + std::to_string(rows); }

bool Fail(const std::string& what) {
  std::fprintf(stderr, "cards_from_data_bench: %s\n", what.c_str());
  return false;
}

// The table's rows made by the server from a row-number series: grade is a
// scattered number of 0 .. 39, city one of 48 names.
std::string FillSQL(BenchDriver driver, int32_t rows) {
  const std::string table = TableFor(rows);
  const std::string n = std::to_string(rows);
  const std::string grade = "(i * 7919) % " + std::to_string(kGrades);
  const std::string city = "'City' || ((i * 104729) % " + std::to_string(kCities) + ")";
  const std::string select = "SELECT i, " + grade + ", " + city;
  if (driver == BenchDriver::SQLite)
    return "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < " + n + ") INSERT INTO " + table +
           " " + select + " FROM n";
  return "INSERT INTO " + table + " " + select + " FROM generate_series(CAST(1 AS BIGINT), " + n + ") AS s(i)";
}

// The seven columns: integers of 40, 90, 7 and 30 scattered values, texts
// of 48, 12 and 5 names.
std::string FillWideSQL(BenchDriver driver, int32_t rows) {
  const std::string n = std::to_string(rows);
  const std::string select = "SELECT i, (i * 7919) % 40, (i * 31) % 90, (i * 13) % 7, (i * 17) % 30, "
                             "'City' || ((i * 104729) % 48), 'Region' || ((i * 7) % 12), 'Status' || ((i * 3) % 5)";
  const std::string insert = "INSERT INTO " + WideTableFor(rows) + " ";
  if (driver == BenchDriver::SQLite)
    return "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < " + n + ") " + insert + select +
           " FROM n";
  return insert + select + " FROM generate_series(CAST(1 AS BIGINT), " + n + ") AS s(i)";
}

std::string PostgresServer() {
  const char* conn = std::getenv("ZELKOR_PG_CONN");
  std::string server = conn == nullptr ? std::string() : conn;
  if (!server.empty() && server.back() != ';')
    server += ';';
  return server;
}

// A fresh metabase (SQLite, in a temporary folder) whose object model sees
// one data source of the driver with both tables, an attribute over each
// column of each table. Made on first use; one driver at a time.
class CardsFromDataModel {
public:
  static CardsFromDataModel* For(BenchDriver driver, std::string& skipped);
  ~CardsFromDataModel();

  CQZAttributeColumn* Attribute(int32_t rows, BenchColumn column) const {
    const auto found = m_attributes.find({rows, column});
    return found == m_attributes.end() ? nullptr : found->second;
  }
  const std::vector<CQZAttribute*>& TaskAttributes(int32_t rows) const { return m_taskAttributes.at(rows); }
  CDBDataMiningDatabase& Data() { return *m_context->DataMiningDatabase(); }
  // The SQLite data file; empty on PostgreSQL.
  std::string SQLiteFile() const {
    return m_driver == BenchDriver::SQLite ? (m_folder / "data.db").string() : std::string();
  }

private:
  explicit CardsFromDataModel(BenchDriver driver) : m_driver(driver) {}
  bool Make();
  bool MakeData();
  bool MakeMetabase();
  bool LoadModel();
  bool SetKeys();
  CQZDataTable* Initialised(const std::string& table);
  bool MakeAttributes(int32_t rows);
  // An enumeration attribute over the column, one category per value.
  CQZAttributeColumn* MakeAttribute(CQZDataTable& matrix, const std::string& column);

  BenchDriver m_driver;
  std::filesystem::path m_folder;
  std::string m_metabaseConnect;
  std::string m_dataConnect;
  std::string m_postgresDatabase;
  DatabaseObjectMaker m_maker;
  std::unique_ptr<ProcessContext> m_context;
  std::map<std::pair<int32_t, BenchColumn>, CQZAttributeColumn*> m_attributes;
  std::map<int32_t, std::vector<CQZAttribute*>> m_taskAttributes;
};

CardsFromDataModel* CardsFromDataModel::For(BenchDriver driver, std::string& skipped) {
  static std::unique_ptr<CardsFromDataModel> model;
  static BenchDriver madeFor = BenchDriver::SQLite;
  static bool failed = false;
  skipped.clear();
  if (driver == BenchDriver::PostgreSQL && PostgresServer().empty()) {
    skipped = "skipped: no PostgreSQL server (ZELKOR_PG_CONN unset; scripts/pg-test-server starts one)";
    return nullptr;
  }
  if ((model != nullptr || failed) && madeFor == driver) {
    if (model == nullptr)
      skipped = "the model could not be made";
    return model.get();
  }
  model.reset();
  model.reset(new CardsFromDataModel(driver));
  madeFor = driver;
  failed = !model->Make();
  if (failed) {
    model.reset();
    skipped = "the model could not be made";
  }
  return model.get();
}

CardsFromDataModel::~CardsFromDataModel() {
  if (m_context != nullptr)
    m_maker.CloseObjectModel(*m_context);
  m_context.reset();
  if (!m_postgresDatabase.empty()) {
    OdbcConnection server;
    OdbcError error;
    if (server.Open(PostgresServer() + "Database=postgres;", error))
      (void)server.Execute("DROP DATABASE IF EXISTS " + m_postgresDatabase + " WITH (FORCE)", error);
  }
  std::error_code ignored;
  if (!m_folder.empty())
    std::filesystem::remove_all(m_folder, ignored);
}

bool CardsFromDataModel::Make() {
  std::string folder = (std::filesystem::temp_directory_path() / "zelkor-cards-data-bench-XXXXXX").string();
  if (mkdtemp(folder.data()) == nullptr)
    return Fail("no temporary folder");
  m_folder = folder;
  // Throwaway files: no sync to disk, the journal in memory.
  const std::string options = ";SyncPragma=OFF;JournalMode=MEMORY;";
  m_metabaseConnect = "Driver={SQLite3};Database=" + (m_folder / "metabase.db").string() + options;
  m_dataConnect = "Driver={SQLite3};Database=" + (m_folder / "data.db").string() + options;
  if (!m_maker.IsCatalogInstalled())
    return Fail("the metabase catalog was refused");
  if (!MakeData() || !MakeMetabase() || !LoadModel() || !SetKeys() || !LoadModel())
    return false;
  for (int32_t rows : TableSizes())
    if (!MakeAttributes(rows))
      return false;
  return true;
}

bool CardsFromDataModel::MakeData() {
  OdbcError error;
  if (m_driver == BenchDriver::PostgreSQL) {
    OdbcConnection server;
    const std::string name = "zelkor_cards_bench_" + std::to_string(getpid());
    if (!server.Open(PostgresServer() + "Database=postgres;", error) ||
        !server.Execute("DROP DATABASE IF EXISTS " + name + " WITH (FORCE)", error) ||
        !server.Execute("CREATE DATABASE " + name, error))
      return Fail("cannot make the PostgreSQL database: " + error.message);
    m_postgresDatabase = name;
    m_dataConnect = PostgresServer() + "Database=" + name + ";";
  }
  OdbcConnection data;
  if (!data.Open(m_dataConnect, error))
    return Fail("cannot open the data (" + error.message + ")");
  for (int32_t rows : TableSizes()) {
    const std::string table = TableFor(rows);
    if (!data.Execute("CREATE TABLE " + table + " (id INTEGER PRIMARY KEY, grade INTEGER, city VARCHAR(16))", error) ||
        !data.Execute(FillSQL(m_driver, rows), error))
      return Fail("cannot fill " + table + ": " + error.message);
    const std::string wide = WideTableFor(rows);
    if (!data.Execute("CREATE TABLE " + wide +
                          " (id INTEGER PRIMARY KEY, grade INTEGER, age INTEGER, kids INTEGER, weeks INTEGER, "
                          "city VARCHAR(16), region VARCHAR(16), marital VARCHAR(16))",
                      error) ||
        !data.Execute(FillWideSQL(m_driver, rows), error))
      return Fail("cannot fill " + wide + ": " + error.message);
  }
  if (m_driver == BenchDriver::PostgreSQL)
    (void)data.Execute("VACUUM ANALYZE", error);
  return true;
}

bool CardsFromDataModel::MakeMetabase() {
  m_context = std::make_unique<ProcessContext>(m_maker);
  LoadOptions::Current().Quiet = true;
  CDBMetabase& metabase = *m_context->Metabase();
  metabase.SetConnectString(m_metabaseConnect);
  if (!metabase.DBInit() || !CreateMetabaseSchema(metabase))
    return Fail("cannot make the metabase (is the SQLite3 ODBC driver installed?)");
  SetEveryLoadSwitch(true);
  const bool loaded = metabase.DBLoadData();
  SetEveryLoadSwitch(false);
  if (!loaded || !metabase.ExecuteWithRetries("UPDATE tpParamsDB SET strValue = '' WHERE Name = 'DSN'"))
    return Fail("the first load of the metabase failed");
  m_maker.CloseObjectModel(*m_context);
  m_context.reset();
  return true;
}

// A new run over the metabase, the data connected and a matrix made for
// every table.
bool CardsFromDataModel::LoadModel() {
  if (m_context != nullptr)
    m_maker.CloseObjectModel(*m_context);
  m_context.reset();
  m_context = std::make_unique<ProcessContext>(m_maker);
  LoadOptions& options = LoadOptions::Current();
  options.Quiet = true;
  m_context->Progress().SetProgressOff(true);
  CDBMetabase& metabase = *m_context->Metabase();
  metabase.SetConnectString(m_metabaseConnect);
  if (!metabase.DBInit())
    return Fail("cannot connect the metabase again");
  options.SourceData = true;
  if (!m_context->ObjectModel()->LoadData())
    return Fail("cannot load the object model");
  // The metabase names no source; the data are connected directly.
  SetDataOfflineMode(false);
  Data().SetConnectString(m_dataConnect);
  if (!Data().DBInit())
    return Fail("cannot connect the data");
  return m_context->ObjectModel()->DataTables().UpdateDataTableArray(Data()) ||
         Fail("cannot make the matrices from the data's catalog");
}

CQZDataTable* CardsFromDataModel::Initialised(const std::string& table) {
  auto* matrix = static_cast<CQZDataTable*>(m_context->ObjectModel()->DataTables().FindByName(table));
  if (matrix == nullptr || !matrix->Init(true, false)) {
    Fail("cannot initialise the matrix " + table);
    return nullptr;
  }
  return matrix;
}

// "id" the key of every matrix, so that rows are read in key order; the
// model is loaded again to see it.
bool CardsFromDataModel::SetKeys() {
  for (int32_t rows : TableSizes()) {
    for (const std::string& table : {TableFor(rows), WideTableFor(rows)}) {
      CQZDataTable* matrix = Initialised(table);
      auto* key = matrix == nullptr ? nullptr : static_cast<CQZDataColumn*>(matrix->Columns().FindByName("id"));
      if (key == nullptr)
        return Fail("no key column");
      key->SetPrimaryKeyPosition(0);
      if (!key->Save())
        return Fail("cannot save the key");
    }
  }
  return true;
}

CQZAttributeColumn* CardsFromDataModel::MakeAttribute(CQZDataTable& matrix, const std::string& name) {
  auto* group = static_cast<CDBAttributeGroup*>(m_context->Metabase()->FindTableByName("tmQuantityGroup")->GetAt(0));
  auto* column = static_cast<CQZDataColumn*>(matrix.Columns().FindByName(name));
  if (column == nullptr) {
    Fail("no column " + name);
    return nullptr;
  }
  auto row = std::make_unique<CDBAttribute>(CDBAttribute::NewID(), matrix.GetName() + name, column->GetColumnRecord(),
                                            group);
  auto attribute = std::make_unique<CQZAttributeColumn>(std::move(row), column);
  CSortQZValueArray values;
  std::vector<uint32_t> counts;
  if (!attribute->Add() || !attribute->CreateEnumCategories(values, counts, true, "", 100, 0, 0, false)) {
    Fail("cannot make the categories of " + name);
    return nullptr;
  }
  return attribute.release(); // the root's attribute list holds it
}

bool CardsFromDataModel::MakeAttributes(int32_t rows) {
  CQZDataTable* matrix = Initialised(TableFor(rows));
  if (matrix == nullptr)
    return false;
  for (BenchColumn kind : {BenchColumn::Integer, BenchColumn::Text}) {
    CQZAttributeColumn* attribute = MakeAttribute(*matrix, kColumnNames[int(kind)]);
    if (attribute == nullptr)
      return false;
    m_attributes[{rows, kind}] = attribute;
  }
  CQZDataTable* wide = Initialised(WideTableFor(rows));
  if (wide == nullptr)
    return false;
  for (const char* name : kWideColumns) {
    CQZAttributeColumn* attribute = MakeAttribute(*wide, name);
    if (attribute == nullptr)
      return false;
    m_taskAttributes[rows].push_back(attribute);
  }
  return true;
}

// The attribute's statement, as its column's read composes it.
std::string ReadSQL(const CQZAttributeColumn& attribute) {
  const CQZDataTable& matrix = *attribute.GetMatrix();
  return "SELECT " + attribute.GetDataColumn()->GetSQLExpression() + " FROM " + matrix.GetFromList() + " " +
         matrix.GetWhereText() + "ORDER BY " + matrix.GetPrimaryKeyList();
}

// Every row of the statement fetched and its value read, in blocks where
// the driver takes them, as the cards' read does; the rows read.
int64_t ReadBare(CDBDataMiningDatabase& data, const std::string& sql, int cType) {
  DBRecordset* recordset = data.GetRecordset(true);
  OdbcError error;
  if (recordset == nullptr || !recordset->OpenInBlocks(sql, cType, error))
    return -1;
  int64_t rows = 0;
  DBVariant value;
  while (!recordset->IsEOF()) {
    if (!recordset->GetFieldValueAs(0, cType, value, error))
      return -1;
    benchmark::DoNotOptimize(value);
    ++rows;
    if (!recordset->MoveNext(error))
      return -1;
  }
  recordset->Close();
  return rows;
}

using Clock = std::chrono::steady_clock;

double SecondsSince(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

// Per iteration `release` (both reads start with no cards: a driver holds a
// whole result from its statement's execution, and whether that memory
// comes fresh from the system or from pages the process already has
// depends on what lies above it on the heap), the bare read timed, then the cards built from nothing timed as the iteration's time;
// then both times, their ratio and the goal. `bare` answers the rows it
// read, `build` whether the cards were built.
template <class Release, class Bare, class Build>
void TimeBesideBare(benchmark::State& state, int32_t rows, double goal, const std::string& label,
                    const Release& release, const Bare& bare, const Build& build) {
  double systemSeconds = 0;
  double bareSeconds = 0;
  for (auto _ : state) {
    release();
    Clock::time_point start = Clock::now();
    const int64_t read = bare();
    bareSeconds += SecondsSince(start);
    start = Clock::now();
    const bool built = build();
    const double seconds = SecondsSince(start);
    systemSeconds += seconds;
    state.SetIterationTime(seconds);
    if (read != rows || !built) {
      state.SkipWithError(read != rows ? "the bare read failed" : "the cards were not built");
      return;
    }
  }
  const auto iterations = static_cast<double>(state.iterations());
  state.counters["system_ms"] = systemSeconds / iterations * 1e3;
  state.counters["bare_ms"] = bareSeconds / iterations * 1e3;
  state.counters["ratio"] = systemSeconds / bareSeconds;
  state.counters["goal"] = goal;
  state.SetItemsProcessed(state.iterations() * rows);
  state.SetLabel(label + (IsSmoke() ? " (smoke: 1000 rows)" : ""));
}

// The driver's model, or null with the run marked skipped. Version 1.7 of
// the library has no plain skip: the reason shows as the run's error, and
// the binary still succeeds.
CardsFromDataModel* ModelOrSkip(benchmark::State& state, BenchDriver driver) {
  std::string skipped;
  CardsFromDataModel* model = CardsFromDataModel::For(driver, skipped);
  if (model == nullptr)
    state.SkipWithError(skipped.c_str());
  return model;
}

// One attribute's cards beside the bare read of its column.
void BM_CardsFromData(benchmark::State& state, BenchDriver driver, BenchColumn kind) {
  const int32_t rows = RowsFor(state.range(0));
  CardsFromDataModel* model = ModelOrSkip(state, driver);
  if (model == nullptr)
    return;
  CQZAttributeColumn* attribute = model->Attribute(rows, kind);
  const std::string sql = ReadSQL(*attribute);
  const int cType = GetValueSubTypeSQLCType(attribute->GetDataColumn()->GetReadValueSubType());
  TimeBesideBare(
      state, rows, kGoal,
      std::string(driver == BenchDriver::SQLite ? "sqlite " : "postgresql ") + kColumnNames[int(kind)],
      [attribute] { attribute->ReleaseBitStrings(); }, [&] { return ReadBare(model->Data(), sql, cType); },
      [attribute] { return attribute->BuildCategoryCards(-1); });
}

// Every row of the seven columns stepped through SQLite's own interface,
// each value read in its type (a text as its bytes); the rows read.
int64_t StepBare(const std::string& file, const std::string& sql) {
  sqlite3* db = nullptr;
  sqlite3_stmt* statement = nullptr;
  int64_t rows = -1;
  if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK &&
      sqlite3_prepare_v2(db, sql.c_str(), -1, &statement, nullptr) == SQLITE_OK) {
    rows = 0;
    int64_t sum = 0;
    while (sqlite3_step(statement) == SQLITE_ROW) {
      for (int c = 0; c < kWideIntegers; ++c)
        sum += sqlite3_column_int(statement, c);
      for (int c = kWideIntegers; c < 7; ++c) {
        const unsigned char* text = sqlite3_column_text(statement, c);
        sum += sqlite3_column_bytes(statement, c) + (text == nullptr ? 0 : text[0]);
      }
      ++rows;
    }
    benchmark::DoNotOptimize(sum);
  }
  sqlite3_finalize(statement);
  sqlite3_close(db);
  return rows;
}

// Every row of the seven columns read through the driver in blocks.
int64_t ReadBareFields(CDBDataMiningDatabase& data, const std::string& sql, const std::vector<int>& cTypes) {
  DBRecordset* recordset = data.GetRecordset(true);
  OdbcError error;
  if (recordset == nullptr || !recordset->OpenInBlocks(sql, cTypes, error))
    return -1;
  int64_t rows = 0;
  DBVariant value;
  for (; !recordset->IsEOF(); ++rows) {
    for (size_t i = 0; i < cTypes.size(); ++i) {
      if (!recordset->GetFieldValueAs(static_cast<int>(i), cTypes[i], value, error))
        return -1;
      benchmark::DoNotOptimize(value);
    }
    if (!recordset->MoveNext(error))
      return -1;
  }
  recordset->Close();
  return rows;
}

// The task's cards, built as the grid's preparation builds them, beside
// the bare loop over their seven columns.
void BM_TaskCardsFromData(benchmark::State& state, BenchDriver driver) {
  const int32_t rows = RowsFor(state.range(0));
  CardsFromDataModel* model = ModelOrSkip(state, driver);
  if (model == nullptr)
    return;
  const std::vector<CQZAttribute*>& attributes = model->TaskAttributes(rows);
  std::string columns;
  std::vector<int> cTypes;
  for (int c = 0; c < 7; ++c) {
    columns += std::string(c == 0 ? "" : ", ") + kWideColumns[c];
    cTypes.push_back(GetValueSubTypeSQLCType(
        static_cast<int32_t>(c < kWideIntegers ? ValueSubType::Integer : ValueSubType::String)));
  }
  const std::string sql = "SELECT " + columns + " FROM " + WideTableFor(rows) + " ORDER BY id";
  const std::string file = model->SQLiteFile();
  TimeBesideBare(
      state, rows, kTaskGoal,
      driver == BenchDriver::SQLite ? "sqlite, 7 columns beside sqlite3_step"
                                    : "postgresql, 7 columns beside the driver's read",
      [&attributes] {
        for (CQZAttribute* attribute : attributes)
          attribute->ReleaseBitStrings();
      },
      [&] { return file.empty() ? ReadBareFields(model->Data(), sql, cTypes) : StepBare(file, sql); },
      [&attributes] { return BuildCardsOfAttributes(attributes, -1); });
}

void Sizes(benchmark::internal::Benchmark* bench) {
  bench->Arg(100'000)->Arg(1'000'000)->UseManualTime()->Unit(benchmark::kMillisecond);
}

BENCHMARK_CAPTURE(BM_CardsFromData, sqlite_integer, BenchDriver::SQLite, BenchColumn::Integer)->Apply(Sizes);
BENCHMARK_CAPTURE(BM_CardsFromData, sqlite_text, BenchDriver::SQLite, BenchColumn::Text)->Apply(Sizes);
BENCHMARK_CAPTURE(BM_CardsFromData, postgresql_integer, BenchDriver::PostgreSQL, BenchColumn::Integer)->Apply(Sizes);
BENCHMARK_CAPTURE(BM_CardsFromData, postgresql_text, BenchDriver::PostgreSQL, BenchColumn::Text)->Apply(Sizes);
BENCHMARK_CAPTURE(BM_TaskCardsFromData, sqlite_task, BenchDriver::SQLite)->Apply(Sizes);
BENCHMARK_CAPTURE(BM_TaskCardsFromData, postgresql_task, BenchDriver::PostgreSQL)->Apply(Sizes);

} // namespace
} // namespace zelkor
