/*
 * Gives each test a private database and reports either an ODBC connection string or the reason
 * there is none. MakeFreshDatabase picks the backend, whose constructor first points unixODBC at
 * the private driver list and sets the connection string as its last step, so an empty string
 * means unavailable. The PostgreSQL object creates its database over a short connection to the
 * server's maintenance database and drops it the same way when destroyed.
 */
#include "support/TestDatabases.h"

#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <random>

#include "db/OdbcConnection.h"

namespace zelkor::test {

namespace {

std::string ServerConnectString() {
  const char* conn = std::getenv("ZELKOR_PG_CONN");
  return conn == nullptr ? std::string() : std::string(conn);
}

// Adds a missing separator first, so "Port=5" becomes "Port=5;Database=x;", while an empty string
// gets no leading semicolon.
std::string WithDatabase(std::string server, const std::string& database) {
  if (!server.empty() && server.back() != ';')
    server += ';';
  return server + "Database=" + database + ";";
}

// Runs one statement on the server's maintenance database.
bool RunOnServer(const std::string& server, const std::string& sql, std::string& problem) {
  OdbcConnection connection;
  OdbcError error;
  if (!connection.Open(WithDatabase(server, "postgres"), error) || !connection.Execute(sql, error)) {
    problem = error.message;
    return false;
  }
  return true;
}

// The process id separates test binaries running at once, the counter separates calls within one
// process, and the random part helps when a process id comes round again.
std::string UniqueDatabaseName() {
  static std::atomic<int> counter{0};
  std::random_device device;
  return "zelkor_t_" + std::to_string(getpid()) + "_" + std::to_string(counter++) + "_" +
         std::to_string(device() % 1000000);
}

} // namespace

std::string TestDriverName(TestDriver driver) { return driver == TestDriver::SQLite ? "SQLite" : "PostgreSQL"; }

void UsePrivateOdbcConfig() {
  setenv("ODBCSYSINI", ZELKOR_TEST_ODBCSYSINI, 0);
  setenv("ODBCINI", ZELKOR_TEST_ODBCSYSINI "/odbc.ini", 0);
}

std::string MariaDBPort() {
  const char* port = std::getenv("ZELKOR_MARIADB_PORT");
  return port == nullptr ? std::string() : std::string(port);
}

bool IsMariaDBRequired() {
  const char* required = std::getenv("ZELKOR_MARIADB_REQUIRED");
  return required != nullptr && std::string(required) == "1";
}

bool IsPostgresRequired() {
  const char* required = std::getenv("ZELKOR_PG_REQUIRED");
  return required != nullptr && std::string(required) == "1";
}

FreshSQLiteDatabase::FreshSQLiteDatabase() {
  UsePrivateOdbcConfig();
  if (m_dir.Path().empty()) {
    m_problem = "no temporary folder";
    return;
  }
  m_file = m_dir.File("test.db");
  // A throwaway file: no sync to disk and the rollback journal in memory,
  // which takes most of the time a test spends making its tables.
  m_connect = "Driver={SQLite3};Database=" + m_file + ";SyncPragma=OFF;JournalMode=MEMORY;";
}

FreshPostgresDatabase::FreshPostgresDatabase() {
  UsePrivateOdbcConfig();
  m_server = ServerConnectString();
  if (m_server.empty()) {
    m_problem = "ZELKOR_PG_CONN is not set (scripts/test starts the test server)";
    return;
  }
  const std::string name = UniqueDatabaseName();
  if (!RunOnServer(m_server, "CREATE DATABASE " + name, m_problem))
    return;
  // Stored only after the creation succeeded, because the destructor drops whatever database
  // m_name holds.
  m_name = name;
  m_connect = WithDatabase(m_server, m_name);
}

FreshPostgresDatabase::~FreshPostgresDatabase() {
  if (m_name.empty())
    return;
  // A failed drop is ignored; its message goes no further than this local string.
  std::string problem;
  (void)RunOnServer(m_server, "DROP DATABASE IF EXISTS " + m_name + " WITH (FORCE)", problem);
}

std::unique_ptr<FreshDatabase> MakeFreshDatabase(TestDriver driver) {
  if (driver == TestDriver::SQLite)
    return std::make_unique<FreshSQLiteDatabase>();
  return std::make_unique<FreshPostgresDatabase>();
}

} // namespace zelkor::test
