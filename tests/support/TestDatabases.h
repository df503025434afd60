// Fresh databases for tests: an SQLite file in a temporary folder, or a new
// database on the throwaway PostgreSQL server that scripts/test starts
// (connection in ZELKOR_PG_CONN). Each test gets its own and it is removed
// afterwards. unixODBC reads the project's private driver list.
#pragma once

#include <memory>
#include <string>

#include "support/TempDir.h"

namespace zelkor::test {

enum class TestDriver { SQLite, PostgreSQL };

// Human-readable name for test parameter names ("SQLite", "PostgreSQL").
std::string TestDriverName(TestDriver driver);

// Points unixODBC at the private driver list (ODBCSYSINI) unless the
// environment already names one. Called by every fresh database.
void UsePrivateOdbcConfig();

class FreshDatabase {
public:
  virtual ~FreshDatabase() = default;
  // False when the database could not be made; Problem says why.
  virtual bool IsAvailable() const = 0;
  const std::string& Problem() const { return m_problem; }
  // A full ODBC connection string for the database.
  virtual const std::string& ConnectString() const = 0;
  virtual TestDriver Driver() const = 0;

protected:
  std::string m_problem;
};

// A new, empty SQLite database file in its own temporary folder.
class FreshSQLiteDatabase : public FreshDatabase {
public:
  FreshSQLiteDatabase();
  bool IsAvailable() const override { return !m_connect.empty(); }
  const std::string& ConnectString() const override { return m_connect; }
  TestDriver Driver() const override { return TestDriver::SQLite; }
  const std::string& FilePath() const { return m_file; }

private:
  TempDir m_dir;
  std::string m_file;
  std::string m_connect;
};

// A database created with a unique name on the test server and dropped
// (with its sessions) when this object goes.
class FreshPostgresDatabase : public FreshDatabase {
public:
  FreshPostgresDatabase();
  ~FreshPostgresDatabase() override;
  bool IsAvailable() const override { return !m_connect.empty(); }
  const std::string& ConnectString() const override { return m_connect; }
  TestDriver Driver() const override { return TestDriver::PostgreSQL; }
  const std::string& Name() const { return m_name; }

private:
  std::string m_server; // connection string of the server's "postgres" database
  std::string m_name;
  std::string m_connect;
};

std::unique_ptr<FreshDatabase> MakeFreshDatabase(TestDriver driver);

// True when a missing PostgreSQL server must fail the test rather than skip
// it (ZELKOR_PG_REQUIRED=1, as scripts/test and CI set).
bool IsPostgresRequired();

// The port of the throwaway MariaDB server that scripts/test starts
// (ZELKOR_MARIADB_PORT); empty when none runs. Its user root has no
// password from 127.0.0.1.
std::string MariaDBPort();
// True when a missing MariaDB server must fail the test rather than skip it
// (ZELKOR_MARIADB_REQUIRED=1, as scripts/test sets).
bool IsMariaDBRequired();

} // namespace zelkor::test

// Skips the test, or fails it where the server is required, when the fresh
// database could not be made.
#define ZELKOR_REQUIRE_DATABASE(fresh)                                                                                 \
  do {                                                                                                                 \
    if (!(fresh).IsAvailable()) {                                                                                      \
      if ((fresh).Driver() == ::zelkor::test::TestDriver::SQLite || ::zelkor::test::IsPostgresRequired())              \
        FAIL() << "No test database: " << (fresh).Problem();                                                           \
      GTEST_SKIP() << "No test database: " << (fresh).Problem();                                                       \
    }                                                                                                                  \
  } while (false)
