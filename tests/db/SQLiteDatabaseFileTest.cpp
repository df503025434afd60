#include "db/SQLiteDatabaseFile.h"

#include <gtest/gtest.h>

#include "support/PrivateDataSources.h"

namespace zelkor {
namespace {

TEST(SQLiteDatabaseFile, IsTheDatabaseOfTheSQLiteDriverOnly) {
  const test::PrivateDataSources sources("[Typo Data]\nDriver=SQLite3\nDatabase=/data/lons.db\n\n"
                                         "[Server Data]\nDriver=PostgreSQL Unicode\nDatabase=zelkor\n");
  const struct {
    const char* connect;
    const char* file;
  } cases[] = {
      {"Driver={SQLite3};Database=/data/Metabase.db;", "/data/Metabase.db"},
      {"ODBC;DRIVER=SQLite3;Database=relative.db", "relative.db"},
      {"Driver=/usr/lib/x86_64-linux-gnu/odbc/libsqlite3odbc.so;Database=a.db", "a.db"},
      {"DSN=Typo Data", "/data/lons.db"},
      {"DSN=Typo Data;Database=/data/other.db", "/data/other.db"},
      // Another driver, SQLite's own names that are no file, a source or
      // file data source that cannot be told: nothing to look for.
      {"Driver={PostgreSQL Unicode};Server=db;Database=zelkor", ""},
      {"DSN=Server Data", ""},
      {"DSN=No Such Source", ""},
      {"FILEDSN=/data/source.dsn;Database=/data/x.db", ""},
      {"Driver={SQLite3};Database=:memory:", ""},
      {"Driver={SQLite3};Database=file:a.db?mode=ro", ""},
      {"Driver={SQLite3}", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.connect);
    EXPECT_EQ(SQLiteDatabaseFile(c.connect), c.file);
  }
}

} // namespace
} // namespace zelkor
