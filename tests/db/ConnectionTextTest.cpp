/*
 * Checks the reading of ODBC connection strings and what is derived from them: masked texts,
 * display names, cache file names and driver kinds. The braces decide much of it, since a ';' or
 * '=' inside them belongs to the value and starts no new attribute. CDBDatabase and CDBMetabase
 * are only given a string or a DSN and asked for names; no connection is opened.
 */
#include "db/ConnectionText.h"

#include <gtest/gtest.h>

#include <string_view>
#include <vector>

#include "core/process/ModuleEnvironment.h"
#include "db/CDBMetabase.h"
#include "db/SqlDialect.h"

namespace zelkor {
namespace {

TEST(MaskPassword, HidesEveryPasswordAttribute) {
  // The mask has five stars whatever the length of the value, so it does not tell how long the
  // password is. An empty password stays empty, and spaces after the '=' go with the value. PWD
  // counts only as an attribute name, not inside the braces of UID or in the text of a DSN.
  const struct {
    const char* text;
    const char* masked;
  } cases[] = {
      {"DSN=mb;UID=u;PWD=secret", "DSN=mb;UID=u;PWD=*****"},
      {"ODBC;Driver={X};pwd=secret;Server=s", "ODBC;Driver={X};pwd=*****;Server=s"},
      {"Password=a;b", "Password=*****;b"},
      {"PASSWORD={a;b};UID=u", "PASSWORD=*****;UID=u"},
      {"UID=u; Pwd = x ;", "UID=u; Pwd =*****;"},
      {"PWD=;UID=u", "PWD=;UID=u"},
      {"DSN=my PWD source", "DSN=my PWD source"},
      // Braced values by the ODBC rules: "}}" is a '}' inside the value,
      // and a value never closed runs to the end.
      {"UID=u;PWD={abcd}};efgh}", "UID=u;PWD=*****"},
      {"PWD={a}}}};b}}};Server=s", "PWD=*****;Server=s"},
      {"PWD = {x;y} ;UID=u", "PWD =*****;UID=u"},
      {"PWD={open;UID=u;Server=s", "PWD=*****"},
      {"UID={u;PWD=x};PWD=y", "UID={u;PWD=x};PWD=*****"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(MaskPassword(c.text), c.masked);
  }
}

TEST(ConnectAttributes, BracedValuesLoseTheirBracesAndDoubledBraces) {
  // In {ab}};c} the doubled brace stands for one and the last brace closes the value, giving
  // "ab};c". A value never closed takes in the rest, so B=2 belongs to A and the search for B
  // returns an empty text.
  const struct {
    const char* text;
    const char* key;
    const char* value;
  } cases[] = {
      {"Driver={PostgreSQL Unicode};PWD={ab}};c}", "PWD", "ab};c"},
      {"Driver={PostgreSQL Unicode};PWD={ab}};c}", "Driver", "PostgreSQL Unicode"},
      {"UID={u;PWD=x};PWD=y", "PWD", "y"},
      {"A = plain ;B=2", "A", "plain"},
      {"A={never closed;B=2", "B", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(FindConnectAttribute(c.text, c.key), c.value);
  }
  // The parts keep their braces, and the gap between the two semicolons counts as an empty part.
  // They are views, so the string they were cut from must outlive them.
  EXPECT_EQ(ConnectStringParts("Driver={X};PWD={a;b}};c};;DBQ=d"),
            (std::vector<std::string_view>{"Driver={X}", "PWD={a;b}};c}", "", "DBQ=d"}));
}

TEST(ConnectAttributes, OnlyATextNamingWhatToOpenIsAConnectionString) {
  // Every part must have a name before its '=', and one of them must be Driver, DSN or FILEDSN.
  // Database alone is not enough, and file names such as "a=b.db" stay file names.
  const struct {
    const char* text;
    bool connection;
  } cases[] = {
      {"Driver={PostgreSQL Unicode};Server=s;Database=d;", true},
      {"ODBC;DSN=mb", true},
      {"FILEDSN=/etc/mb.dsn", true},
      {"DSN={a;b};", true},
      {"a=b.db", false},
      {"/tmp/x=1;y=2.db", false},
      {"Database=/tmp/m.db", false},
      {"DSN=mb;stray", false},
      {"=x;DSN=mb", false},
      {"m.db", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(IsConnectionString(c.text), c.connection);
  }
}

TEST(ConnectAttributes, ASQLiteFileNameHoldingASemicolonIsRefused) {
  // The SQLite driver reads Database= up to the first ';' and takes braces
  // literally: every other name goes in as it is.
  for (const char* path : {"/tmp/a b.db", "/tmp/a{b}.db", "/tmp/a=b.db", "/tmp/x.db "}) {
    SCOPED_TRACE(path);
    std::string connect;
    ASSERT_TRUE(SQLiteConnectString(path, connect));
    EXPECT_EQ(connect, std::string("Driver={SQLite3};Database=") + path + ";");
  }
  // A refusal must leave the output as it was, which the old content "kept" shows after both
  // calls.
  std::string connect = "kept";
  EXPECT_FALSE(SQLiteConnectString("/tmp/v.db;x", connect));
  EXPECT_FALSE(SQLiteConnectString("", connect));
  EXPECT_EQ(connect, "kept");
}

TEST(CDBDatabaseNames, DisplayNameAndConnectArgument) {
  // The value of DBQ or Database is shown when there is one, otherwise the whole string with its
  // password masked. The search stops at an empty part, so the DBQ after ";;" is not used, and a
  // Database= inside a braced password is not taken for an attribute.
  const struct {
    const char* connect;
    const char* display;
  } cases[] = {
      {"Driver={X};DBQ=C:\\a.mdb;UID=u", "C:\\a.mdb"},
      {"Driver={X};Server=s", "Driver={X};Server=s"},
      {"Driver={X};Server=s;PWD=p", "Driver={X};Server=s;PWD=*****"},
      {"Driver={SQLite3};database=/tmp/m.db;", "/tmp/m.db"},
      {"Driver={X};;DBQ=hidden", "Driver={X};;DBQ=hidden"},
      {"Driver={X};PWD={a;Database=secret}", "Driver={X};PWD=*****"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.connect);
    CDBDatabase db;
    db.SetConnectString(c.connect);
    EXPECT_EQ(db.GetDisplayName(), c.display);
  }
  CDBDatabase byString;
  byString.SetConnectString("Driver={X};PWD=p");
  EXPECT_EQ(byString.GetConnectArgument(), "/ODBCConnectionString=\"Driver={X};PWD=*****\"");
  CDBDatabase byDsn;
  byDsn.SetDSN("My Mb");
  EXPECT_EQ(byDsn.GetDisplayName(), "My Mb");
  EXPECT_EQ(byDsn.GetConnectArgument(), "/DSN=\"My Mb\"");
}

TEST(CDBMetabaseNames, DatabaseFileNameStaysInsideItsFolder) {
  // Separators are replaced so that the name cannot lead to another folder: in C:\Data\mb.mdb the
  // colon and the dot become '-' and each backslash '_', giving C-_DATA_MB-MDB. Names from a
  // connection string are put in capitals, while a DSN keeps its case.
  const struct {
    bool connectString;
    const char* source;
    const char* fileName; // empty: a generated name
  } cases[] = {
      {true, "DBQ=C:\\Data\\mb.mdb", "C-_DATA_MB-MDB"},
      {true, "Driver={SQLite3};Database=/var/lib/z/meta.db;", "_VAR_LIB_Z_META-DB"},
      {true, "Driver={X};FILEDSN=a b.dsn", "A_B-DSN"},
      {false, "My Mb", "My_Mb"},
      {false, "a:b", "a-b"},
      {false, "..", ""},
      {true, "Driver={X};Server=s", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.source);
    CDBMetabase mb;
    if (c.connectString)
      mb.SetConnectString(c.source);
    else
      mb.SetDSN(c.source);
    const std::string name = mb.GetDatabaseFileName();
    if (*c.fileName != '\0') {
      EXPECT_EQ(name, c.fileName);
      continue;
    }
    EXPECT_EQ(name.find('.'), std::string::npos);
    EXPECT_NE(name.find('-'), std::string::npos);
    // The generated name is remembered in the object, so a second call must agree with the first
    // until ClearGeneratedName drops it.
    EXPECT_EQ(mb.GetDatabaseFileName(), name); // kept until the next load
    mb.ClearGeneratedName();
  }
  CDBMetabase mb;
  mb.SetDSN("x");
  // The root is joined to the folder name with nothing between, so it has to bring its own
  // separator at the end.
  EXPECT_EQ(mb.GetLocalDataCachePath(), ModuleEnvironment::Current().InstallRoot + "LocalDataCache/x");
}

TEST(SqlDialect, DriverKindsByFileName) {
  // Case does not matter in the file name. A name that is not recognised, and the empty one, give
  // Other.
  const struct {
    const char* driver;
    DriverKind kind;
  } cases[] = {
      {"ACEODBC.DLL", DriverKind::Access},      {"odbcjt32.dll", DriverKind::Access},
      {"SQLSRV32.DLL", DriverKind::SqlServer},  {"PSQLODBC35W.DLL", DriverKind::PostgreSQL},
      {"psqlodbcw.so", DriverKind::PostgreSQL}, {"sqlite3odbc.so", DriverKind::SQLite},
      {"sqlncli11.dll", DriverKind::Other},     {"", DriverKind::Other},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.driver);
    EXPECT_EQ(ClassifyDriverName(c.driver), c.kind);
  }
  EXPECT_EQ(GetDialectProfile(DriverKind::SqlServer).addColumnKeyword, "ADD");
  EXPECT_EQ(GetDialectProfile(DriverKind::Access).lengthFunction, "LEN");
}

TEST(SqlDialect, ConnectionExtrasAreAddedOnlyWhenMissing) {
  // A missing ';' is supplied before the extra attribute. An attribute already there is kept
  // whatever its case: timeout=100 prevents Timeout=2000.
  EXPECT_EQ(AddDriverConnectAttributes("Driver={PostgreSQL Unicode};Server=s", DriverKind::PostgreSQL),
            "Driver={PostgreSQL Unicode};Server=s;BoolsAsChar=0;");
  EXPECT_EQ(AddDriverConnectAttributes("Driver={SQLite3};Database=a;timeout=100;", DriverKind::SQLite),
            "Driver={SQLite3};Database=a;timeout=100;");
  EXPECT_EQ(AddDriverConnectAttributes("Driver={SQLite3};Database=a;", DriverKind::SQLite),
            "Driver={SQLite3};Database=a;Timeout=2000;");
  EXPECT_EQ(GuessDriverKindFromConnectString("driver={SQLite3};"), DriverKind::SQLite);
  // A DSN does not name its driver, so the text alone cannot give a kind.
  EXPECT_EQ(GuessDriverKindFromConnectString("DSN=x"), DriverKind::Other);
}

} // namespace
} // namespace zelkor
