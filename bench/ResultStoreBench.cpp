// Speed of storing a result file. A fresh SQLite metabase (and, where
// ZELKOR_PG_CONN names a server, a PostgreSQL one) holds an SD4ft task; a
// result file of 10^3 or 10^4 of its hypotheses is written as a job writes
// it (each hypothesis with its four-fold tables, six literals and their
// coefficients: 14 rows, as the demo's SD4ft hypotheses hold 14.7). A run
// times the metabase's store of the file (ImportTaskResults: the file read,
// its keys shifted, its rows inserted in one transaction) beside a bare
// loop that inserts the same rows, as the store left them, through SQLite's
// C interface: one prepared INSERT per table, every value bound in its own
// type, in one transaction, with the pragmas of the store's connection. It
// prints both, their `ratio` and the `goal` 1.5; on PostgreSQL the store's
// time and its ratio to the SQLite loop. The smoke run (ZELKOR_BENCH_SMOKE
// set) stores 20 hypotheses.
#include <benchmark/benchmark.h>

#include <sqlite3.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "SD4ftBenchModel.h"
#include "core/files/CExtStdioFile.h"
#include "core/process/ModuleEnvironment.h"
#include "db/CDBColumnArray.h"
#include "db/CDBMetabase.h"
#include "db/DBTableUnit.h"
#include "db/OdbcConnection.h"
#include "db/TableCatalog.h"
#include "model/description/CQZAttribute.h"
#include "model/description/CQZCategory.h"
#include "schema/results/CDBFTLiteral.h"
#include "schema/results/CDBHypothesis.h"
#include "schema/results/CDBHypothesisDF.h"
#include "schema/system/CodeLists.h"
#include "schema/tasks/CDBTask.h"
#include "tasks/CQZFTCedentSettings.h"
#include "tasks/CQZFTLiteralSettings.h"
#include "tasks/CQZTaskDF.h"

namespace zelkor {
namespace {

constexpr double kGoal = 1.5;
// The cedent types of the task's literals: first and second set,
// antecedent, succedent; each hypothesis holds the literals in this order.
constexpr int32_t kCedentTypes[] = {5, 6, 2, 3, 2, 3};

bool IsSmoke() { return std::getenv("ZELKOR_BENCH_SMOKE") != nullptr; }

bool Fail(const std::string& what) {
  std::fprintf(stderr, "result_store_bench: %s\n", what.c_str());
  return false;
}

std::string PostgresServer() {
  const char* conn = std::getenv("ZELKOR_PG_CONN");
  std::string server = conn == nullptr ? std::string() : conn;
  if (!server.empty() && server.back() != ';')
    server += ';';
  return server;
}

using Clock = std::chrono::steady_clock;

double SecondsSince(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

// The model of one driver, its result file and, on SQLite, the same rows
// for the bare loop. Made on first use; one driver at a time.
class StoreModel {
public:
  enum class Driver { SQLite, PostgreSQL };

  static StoreModel* For(Driver driver, int32_t hypotheses, std::string& skipped);
  ~StoreModel();

  // The store of the file; false when it failed. Its rows are then taken
  // out of the metabase and of memory again.
  bool Store(double& seconds);
  // The bare loop over the rows the first store left (SQLite only).
  bool BareLoop(double& seconds);
  int64_t Rows() const { return m_rows; }

private:
  StoreModel(Driver driver, int32_t hypotheses) : m_driver(driver), m_hypotheses(hypotheses) {}
  bool Make();
  bool WriteResultFile();
  bool RemoveStoredRows();
  bool KeepStoredRows();

  Driver m_driver;
  int32_t m_hypotheses;
  std::string m_database; // on PostgreSQL, dropped at the end
  std::unique_ptr<SD4ftBenchModel> m_model;
  std::string m_path;
  std::vector<int32_t> m_mark;
  int64_t m_rows = 0;
  // Per result table: its INSERT and its stored rows' values.
  struct TableRows {
    std::string insert;
    int columns = 0;
    std::vector<sqlite3_value*> values;
  };
  std::vector<TableRows> m_tables;
  std::string m_sqliteFile;
};

StoreModel* StoreModel::For(Driver driver, int32_t hypotheses, std::string& skipped) {
  static std::unique_ptr<StoreModel> model;
  skipped.clear();
  if (driver == Driver::PostgreSQL && PostgresServer().empty()) {
    skipped = "skipped: no PostgreSQL server (ZELKOR_PG_CONN unset; scripts/pg-test-server starts one)";
    return nullptr;
  }
  if (model != nullptr && model->m_driver == driver && model->m_hypotheses == hypotheses)
    return model.get();
  model.reset();
  model.reset(new StoreModel(driver, hypotheses));
  if (!model->Make()) {
    model.reset();
    skipped = "the model could not be made";
  }
  return model.get();
}

StoreModel::~StoreModel() {
  for (TableRows& table : m_tables)
    for (sqlite3_value* value : table.values)
      sqlite3_value_free(value);
  m_model.reset();
  std::error_code ignored;
  if (!m_path.empty())
    std::filesystem::remove(m_path, ignored);
  // The SQLite model's folder (its metabase and result file) is this one's.
  if (!m_sqliteFile.empty())
    std::filesystem::remove_all(std::filesystem::path(m_sqliteFile).parent_path(), ignored);
  if (!m_database.empty()) {
    OdbcConnection server;
    OdbcError error;
    if (server.Open(PostgresServer() + "Database=postgres;", error))
      (void)server.Execute("DROP DATABASE IF EXISTS " + m_database + " WITH (FORCE)", error);
  }
}

bool StoreModel::Make() {
  if (m_driver == Driver::SQLite) {
    m_model = SD4ftBenchModel::MakeOn([this] {
      std::string folder = (std::filesystem::temp_directory_path() / "zelkor-store-bench-XXXXXX").string();
      if (mkdtemp(folder.data()) != nullptr)
        m_sqliteFile = folder + "/metabase.db";
      m_path = folder + "/TaskResult-1.txt";
      return "Driver={SQLite3};Database=" + m_sqliteFile + ";SyncPragma=OFF;JournalMode=MEMORY;";
    }());
  } else {
    OdbcConnection server;
    OdbcError error;
    m_database = "zelkor_store_bench_" + std::to_string(getpid());
    if (!server.Open(PostgresServer() + "Database=postgres;", error) ||
        !server.Execute("DROP DATABASE IF EXISTS " + m_database + " WITH (FORCE)", error) ||
        !server.Execute("CREATE DATABASE " + m_database, error))
      return Fail("cannot make the PostgreSQL database: " + error.message);
    m_path = (std::filesystem::temp_directory_path() / ("zelkor-store-bench-" + m_database + ".txt")).string();
    m_model = SD4ftBenchModel::MakeOn(PostgresServer() + "Database=" + m_database + ";");
  }
  if (m_model == nullptr)
    return false;
  m_mark = m_model->Context().Metabase()->MarkResultRows();
  if (!WriteResultFile())
    return false;
  // The first store leaves the rows the bare loop inserts.
  double seconds = 0;
  return Store(seconds);
}

// The hypotheses made in memory, as a job makes them with no database,
// written out and taken out of memory again.
bool StoreModel::WriteResultFile() {
  CQZTaskDF& task = m_model->Task();
  CDBTask* row = task.GetTaskRecord();
  CDBMetabase& metabase = *m_model->Context().Metabase();
  std::vector<CDBFTLiteralSettings*> definitions;
  std::vector<CDBCategory*> categories;
  for (int32_t type : kCedentTypes) {
    auto& cedent = *static_cast<CQZFTCedentSettings*>(task.GetCedentSettingsArray(type).GetAt(0));
    CQZFTLiteralSettings* literal = cedent.GetLiterals().GetLiteral(0);
    definitions.push_back(literal->GetLiteralRecord());
    categories.push_back(literal->GetAttribute()->Categories().GetCategory(0)->GetCategoryRecord());
  }
  ModuleEnvironment::Current().DatabaseAccessEnabled = false;
  bool made = true;
  for (int32_t h = 0; h < m_hypotheses && made; ++h) {
    CDBHypothesis* hypothesis = AddNewRow(std::make_unique<CDBHypothesis>(CDBHypothesis::NewID(), row, h + 1));
    made = hypothesis != nullptr && hypothesis->SetValid(true);
    auto tables = std::make_unique<CDBHypothesisDF>(CDBHypothesisDF::NewID(), hypothesis);
    tables->SetTable(0, {h + 100, 2000 - h, 37, 8000 + h});
    tables->SetTable(1, {h + 90, 2100 - h, 41, 7900 + h});
    made = made && AddNewRow(std::move(tables)) != nullptr;
    for (size_t l = 0; l < definitions.size() && made; ++l) {
      CDBFTLiteral* literal = AddNewRow(std::make_unique<CDBFTLiteral>(
          CDBFTLiteral::NewID(), hypothesis, FindDBCedentType(kCedentTypes[l]), nullptr, definitions[l], 0));
      made = literal != nullptr && AddNewRow(std::make_unique<CDBFTCoefficient>(CDBFTCoefficient::NewID(), literal,
                                                                                categories[l])) != nullptr;
    }
  }
  CExtStdioFile file;
  made = made && file.Open(m_path, CExtStdioFile::Mode::CreateWrite) && metabase.ExportTaskResults(file, *row) &&
         file.Close();
  metabase.DropResultRowsAbove(m_mark);
  ModuleEnvironment::Current().DatabaseAccessEnabled = true;
  return made || Fail("cannot write the result file");
}

bool StoreModel::RemoveStoredRows() {
  CDBMetabase& metabase = *m_model->Context().Metabase();
  const std::string task = std::to_string(m_model->Task().GetTaskRecord()->GetID());
  for (std::string_view name : GetTableCatalog().resultSections) {
    CSortDBObjectArray* table = metabase.FindTableByName(name);
    std::unique_ptr<CDBObject> sample = table == nullptr ? nullptr : table->NewObject();
    if (sample == nullptr)
      continue;
    CDBColumnArray columns(&metabase);
    columns.SetInsertMode(true);
    sample->DeclareColumns(columns);
    if (columns.FindByName("TaskID") == nullptr)
      continue;
    if (!metabase.ExecuteWithRetries("DELETE FROM " + std::string(name) + " WHERE TaskID = " + task))
      return false;
  }
  metabase.DropResultRowsAbove(m_mark);
  return true;
}

bool StoreModel::Store(double& seconds) {
  CExtStdioFile file;
  if (!file.Open(m_path, CExtStdioFile::Mode::Read))
    return Fail("cannot read the result file");
  const Clock::time_point start = Clock::now();
  const bool stored = m_model->Context().Metabase()->ImportTaskResults(file);
  seconds = SecondsSince(start);
  if (!stored)
    return Fail("the store failed");
  if (m_driver == Driver::SQLite && m_tables.empty() && !KeepStoredRows())
    return false;
  return RemoveStoredRows();
}

// The rows the store left, every value as SQLite holds it, per result table.
bool StoreModel::KeepStoredRows() {
  sqlite3* db = nullptr;
  if (sqlite3_open(m_sqliteFile.c_str(), &db) != SQLITE_OK)
    return Fail("cannot open the metabase through SQLite");
  m_rows = 0;
  for (std::string_view name : GetTableCatalog().resultSections) {
    sqlite3_stmt* select = nullptr;
    const std::string sql = "SELECT * FROM " + std::string(name);
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &select, nullptr) != SQLITE_OK)
      continue;
    TableRows table;
    table.columns = sqlite3_column_count(select);
    std::string names;
    std::string markers;
    for (int c = 0; c < table.columns; ++c) {
      names += (c == 0 ? "" : ", ") + std::string(sqlite3_column_name(select, c));
      markers += c == 0 ? "?" : ", ?";
    }
    table.insert = "INSERT INTO " + std::string(name) + " (" + names + ") VALUES (" + markers + ")";
    while (sqlite3_step(select) == SQLITE_ROW) {
      for (int c = 0; c < table.columns; ++c)
        table.values.push_back(sqlite3_value_dup(sqlite3_column_value(select, c)));
      ++m_rows;
    }
    sqlite3_finalize(select);
    if (!table.values.empty())
      m_tables.push_back(std::move(table));
  }
  sqlite3_close(db);
  return m_rows > 0 || Fail("the store left no rows");
}

bool StoreModel::BareLoop(double& seconds) {
  sqlite3* db = nullptr;
  if (sqlite3_open(m_sqliteFile.c_str(), &db) != SQLITE_OK)
    return Fail("cannot open the metabase through SQLite");
  sqlite3_busy_timeout(db, 10000);
  // As the store's connection has it.
  bool done = sqlite3_exec(db, "PRAGMA synchronous = OFF; PRAGMA journal_mode = MEMORY", nullptr, nullptr, nullptr) ==
              SQLITE_OK;
  const Clock::time_point start = Clock::now();
  done = done && sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr) == SQLITE_OK;
  for (const TableRows& table : m_tables) {
    sqlite3_stmt* insert = nullptr;
    done = done && sqlite3_prepare_v2(db, table.insert.c_str(), -1, &insert, nullptr) == SQLITE_OK;
    for (size_t at = 0; done && at < table.values.size(); at += static_cast<size_t>(table.columns)) {
      for (int c = 0; c < table.columns; ++c)
        sqlite3_bind_value(insert, c + 1, table.values[at + static_cast<size_t>(c)]);
      done = sqlite3_step(insert) == SQLITE_DONE && sqlite3_reset(insert) == SQLITE_OK;
    }
    sqlite3_finalize(insert);
  }
  done = done && sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK;
  seconds = SecondsSince(start);
  sqlite3_close(db);
  return (done || Fail("the bare loop failed")) && RemoveStoredRows();
}

int32_t HypothesesFor(int64_t asked) { return IsSmoke() ? 20 : static_cast<int32_t>(asked); }

void BM_ResultStore(benchmark::State& state) {
  const int32_t hypotheses = HypothesesFor(state.range(0));
  std::string skipped;
  StoreModel* model = StoreModel::For(StoreModel::Driver::SQLite, hypotheses, skipped);
  if (model == nullptr) {
    state.SkipWithError(skipped.c_str());
    return;
  }
  double store = 0;
  double bare = 0;
  for (auto _ : state) {
    double seconds = 0;
    if (!model->BareLoop(seconds)) {
      state.SkipWithError("the bare loop failed");
      return;
    }
    bare += seconds;
    if (!model->Store(seconds)) {
      state.SkipWithError("the store failed");
      return;
    }
    store += seconds;
    state.SetIterationTime(seconds);
  }
  const auto iterations = static_cast<double>(state.iterations());
  state.counters["rows"] = static_cast<double>(model->Rows());
  state.counters["store_ms"] = store / iterations * 1e3;
  state.counters["bare_ms"] = bare / iterations * 1e3;
  state.counters["ratio"] = store / bare;
  state.counters["goal"] = kGoal;
  state.SetLabel(std::string("sqlite") + (IsSmoke() ? " (smoke: 20 hypotheses)" : ""));
  // The PostgreSQL store of the same hypotheses, beside the SQLite loop.
  double pgStore = 0;
  StoreModel* pg = StoreModel::For(StoreModel::Driver::PostgreSQL, hypotheses, skipped);
  for (int32_t run = 0; pg != nullptr && run < 3; ++run) {
    double seconds = 0;
    if (!pg->Store(seconds))
      return;
    pgStore += seconds / 3;
  }
  if (pg != nullptr) {
    state.counters["pg_store_ms"] = pgStore * 1e3;
    state.counters["pg_ratio"] = pgStore / (bare / iterations);
  }
}

BENCHMARK(BM_ResultStore)->Arg(1000)->Arg(10000)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace
} // namespace zelkor
