// The metabase schema script: its header, preambles, terminators and type
// names per platform, the process state it swaps and restores, the
// exporter's job around it (exit codes and messages), and the real runs:
// the PostgreSQL script through psql into a database that then loads as a
// metabase, and the MySQL script through the mariadb client.
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <regex>
#include <string>
#include <vector>

#include "app/DatabaseObjectMaker.h"
#include "app/MetabaseLoad.h"
#include "app/ProgramFrame.h"
#include "core/files/FilePaths.h"
#include "core/process/LoadOptions.h"
#include "core/process/ModuleEnvironment.h"
#include "core/process/ProcessContext.h"
#include "core/texts/Texts.h"
#include "db/CDBMetabase.h"
#include "db/CDBObjectArrayArray.h"
#include "db/CSortDBParamsMBArray.h"
#include "db/ConnectionText.h"
#include "db/DatabaseSwitches.h"
#include "db/GlobalMetabase.h"
#include "exporter/CQZMtbExporterApp.h"
#include "exporter/MetabaseSchemaScript.h"
#include "schema/system/CDBUser.h"
#include "support/EmptySettings.h"
#include "support/ProgramProcess.h"
#include "support/TempDir.h"
#include "support/TestDatabases.h"

namespace zelkor::exporter {
namespace {

// The number of tables in the metabase schema. The script must create and clear this many, and the
// loaded metabase must list as many, so a table added to the schema means raising it.
constexpr size_t kSchemaScriptTableCount = 169;

// The result is kept beside the lines because a build that fails can still leave the header and
// preamble in them; a non-empty script is no proof of success.
struct SchemaScript {
  bool built = false;
  std::vector<std::string> lines;
};

// One script per platform name for the whole binary: each makes a
// temporary metabase, which costs.
const SchemaScript& ScriptFor(const std::string& platformName) {
  // Entries are never removed and std::map does not move them on insertion, so a returned
  // reference stays valid while another platform is asked for. Keys are compared exactly:
  // "postgresql" and "PostgreSQL" are two scripts, each with its own spelling in the header.
  static std::map<std::string, SchemaScript> scripts;
  auto found = scripts.find(platformName);
  if (found == scripts.end()) {
    test::UsePrivateOdbcConfig();
    // The load groups have to be set before the script is written, since they decide which tables
    // get their built-in rows in it.
    SetMetabaseProgramLoadGroups();
    SchemaScript script;
    script.built = WriteMetabaseSchemaScript(script.lines, platformName);
    found = scripts.emplace(platformName, std::move(script)).first;
  }
  return found->second;
}

bool SchemaLineStarts(const std::string& line, std::string_view start) { return line.rfind(start, 0) == 0; }

bool IsSchemaStatement(const std::string& line) {
  // The comparison is case-sensitive. The lower-case starts are there for PostgreSQL's own lines,
  // "drop schema", "create schema" and "commit", which need a terminator like the other
  // statements.
  for (std::string_view start : {"CREATE ", "ALTER ", "DELETE ", "INSERT ", "drop ", "create ", "commit"})
    if (SchemaLineStarts(line, start))
      return true;
  return false;
}

std::vector<std::string> SchemaLinesStarting(const std::vector<std::string>& lines, std::string_view start) {
  std::vector<std::string> found;
  std::copy_if(lines.begin(), lines.end(), std::back_inserter(found),
               [start](const std::string& line) { return SchemaLineStarts(line, start); });
  return found;
}

std::string SchemaLineStarting(const std::vector<std::string>& lines, std::string_view start) {
  const std::vector<std::string> found = SchemaLinesStarting(lines, start);
  // An empty result means that no line matched, and the tests compare with "" to prove that a
  // statement is absent.
  return found.empty() ? std::string() : found.front();
}

// The INSERT of the parameter row of that name.
std::string SchemaParamInsert(const std::vector<std::string>& lines, const std::string& table, const std::string& name) {
  // The space after the table name keeps out tables whose names merely begin with it. The name is
  // searched with its quotes and both separators, so a longer name that contains it does not
  // match.
  for (const std::string& line : SchemaLinesStarting(lines, "INSERT INTO " + table + " "))
    if (line.find(", '" + name + "', ") != std::string::npos)
      return line;
  return {};
}

bool SchemaContains(const std::string& text, std::string_view part) { return text.find(part) != std::string::npos; }

TEST(MetabaseSchemaScript, HeaderPreambleTerminatorsAndTypesFollowThePlatform) {
  // An empty paramsCreate leaves out the exact comparison of the table and key statements. An
  // empty paramValues demands that the script has no SQLTextName row at all.
  struct Case {
    std::string name;
    std::string shownName;
    std::string paramsCreate;
    std::string key; // the key statement of tpParamsDB
    std::string afterHeader;
    std::vector<std::string> paramValues; // parts of the SQLTextName and DateFormatStr rows
  };
  const Case cases[] = {
      {"postgresql", "postgresql",
       "CREATE TABLE TPPARAMSDB (PARAMSID integer NOT NULL, NAME text, NOTICE text, STRVALUE text, LONGVALUE integer, "
       "DOUBLEVALUE double precision, DATEVALUE timestamp, BOOLVALUE smallint);",
       "ALTER TABLE TPPARAMSDB ADD CONSTRAINT TPPARAMSDB_pk PRIMARY KEY (PARAMSID);",
       "drop schema public cascade;",
       {"'text'", "'%04d-%02d-%02d'"}},
      {"MySQL", "MySQL",
       "CREATE TABLE tpParamsDB (ParamsID INTEGER NOT NULL, Name VARCHAR(255), Notice LONGTEXT, strValue VARCHAR(255), "
       "longValue INTEGER, doubleValue DOUBLE, dateValue DATETIME, boolValue BIT);",
       "CREATE UNIQUE INDEX tpParamsDB_pk_idx ON tpParamsDB (ParamsID);",
       "SET SESSION sql_mode = CONCAT_WS(',', NULLIF(@@SESSION.sql_mode, ''), 'NO_BACKSLASH_ESCAPES');",
       {}},
      {"MSSQLSERVER", "MSSQLSERVER",
       "CREATE TABLE tpParamsDB (ParamsID INTEGER NOT NULL, Name VARCHAR(255), Notice VARCHAR(MAX), "
       "strValue VARCHAR(255), longValue INTEGER, doubleValue FLOAT, dateValue DATETIME, boolValue BIT)",
       "CREATE UNIQUE INDEX tpParamsDB_pk_idx ON tpParamsDB (ParamsID)",
       "/****** Database schema ******/",
       {"'VARCHAR(255)'", "'''%d-%d-%d'''"}},
      {"", "-",
       "CREATE TABLE tpParamsDB (ParamsID INTEGER NOT NULL, Name VARCHAR, Notice MEMO, strValue VARCHAR, "
       "longValue INTEGER, doubleValue DOUBLE, dateValue DATETIME, boolValue BIT);",
       "CREATE UNIQUE INDEX tpParamsDB_pk_idx ON tpParamsDB (ParamsID);",
       "/****** Database schema ******/",
       {}},
      {"Oracle", "Oracle", "", "", "/****** Database schema ******/", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("platform '" + c.name + "'");
    const SchemaScript& script = ScriptFor(c.name);
    ASSERT_TRUE(script.built);
    const std::vector<std::string>& lines = script.lines;
    // Lines up to index 8 are read directly below, so a shorter script has to end the test here.
    ASSERT_GT(lines.size(), 8u);
    EXPECT_EQ(lines[0], "/****** Zelkor Metabase schema  ******/");
    EXPECT_EQ(lines[1], "/* Zelkor version: 27.19.01  */");
    EXPECT_EQ(lines[2], "/* Metabase version: 157  */");
    EXPECT_TRUE(SchemaLineStarts(lines[3], "/* Date: "));
    EXPECT_EQ(lines[4], "/* SQL platform specific syntax: " + c.shownName + "  */");
    EXPECT_EQ(lines[5], "");
    // The names are compared exactly as the table spells them. A row written "PostgreSQL" would be
    // checked by the rules of the other platforms and fail.
    const bool postgres = c.name == "postgresql";
    const bool msSQL = c.name == "MSSQLSERVER";
    // PostgreSQL: a warning line, then the schema dropped and made anew.
    EXPECT_EQ(lines[postgres ? 7 : 6], c.afterHeader);
    if (postgres) {
      EXPECT_TRUE(SchemaLineStarts(lines[6], "/* For an empty database of its own only"));
      EXPECT_EQ(lines[8], "create schema public;");
      EXPECT_EQ(std::vector<std::string>(lines.end() - 2, lines.end()), (std::vector<std::string>{"", "commit;"}));
    }
    // Each table is created once and cleared once. The upper-case "CREATE TABLE " does not count
    // PostgreSQL's "create schema public;".
    EXPECT_EQ(SchemaLinesStarting(lines, "CREATE TABLE ").size(), kSchemaScriptTableCount);
    EXPECT_EQ(SchemaLinesStarting(lines, "DELETE FROM ").size(), kSchemaScriptTableCount);
    // Statements end with ";", or on MSSQLServer have none and a " GO" line
    // after each.
    for (size_t i = 0; i < lines.size(); ++i) {
      if (!IsSchemaStatement(lines[i]) || SchemaLineStarts(lines[i], "SET SESSION"))
        continue;
      SCOPED_TRACE(lines[i]);
      EXPECT_EQ(lines[i].back() == ';', !msSQL);
      // The bounds check comes first because a statement may be the last line: PostgreSQL ends
      // with "commit;", where it gives false, which is the expected answer outside MSSQLServer.
      EXPECT_EQ(i + 1 < lines.size() && lines[i + 1] == " GO", msSQL);
    }
    // The loop only looks behind statements; this also rules out a stray " GO" anywhere else on
    // the other platforms.
    EXPECT_EQ(std::count(lines.begin(), lines.end(), " GO") > 0, msSQL);
    // The PostgreSQL script writes table names in capitals and the others in mixed case, and the
    // line search respects case, so each lookup below has to pick the right spelling.
    const std::string paramsTable = postgres ? "TPPARAMSDB" : "tpParamsDB";
    if (!c.paramsCreate.empty()) {
      EXPECT_EQ(SchemaLineStarting(lines, "CREATE TABLE " + paramsTable + " "), c.paramsCreate);
      EXPECT_NE(std::find(lines.begin(), lines.end(), c.key), lines.end());
    }
    // A table without a key column gets no key statement.
    const std::string activityLog = postgres ? "TPACTIVITYLOG" : "tpActivityLog";
    // Both forms of key statement are searched on every platform, so neither can slip in. The
    // CREATE TABLE check after them shows that the name is spelled right and that the two empty
    // results mean something.
    EXPECT_EQ(SchemaLineStarting(lines, "ALTER TABLE " + activityLog + " "), "");
    EXPECT_EQ(SchemaLineStarting(lines, "CREATE UNIQUE INDEX " + activityLog + "_"), "");
    EXPECT_NE(SchemaLineStarting(lines, "CREATE TABLE " + activityLog + " ("), "");
    // The new metabase carries its platform's dialect; MySQL and the plain
    // dialect keep the fresh metabase's settings.
    const std::string textName = SchemaParamInsert(lines, paramsTable, "SQLTextName");
    const std::string dateFormat = SchemaParamInsert(lines, paramsTable, "DateFormatStr");
    if (c.paramValues.empty()) {
      EXPECT_EQ(textName, "");
    } else {
      EXPECT_TRUE(SchemaContains(textName, c.paramValues[0])) << textName;
      EXPECT_TRUE(SchemaContains(dateFormat, c.paramValues[1])) << dateFormat;
      // The boolean is the last column of the parameter table, so ", 1)" at the end of the row
      // means that the year-first setting is on.
      EXPECT_TRUE(SchemaContains(SchemaParamInsert(lines, paramsTable, "DateYearFirst"), ", 1)"));
    }
    // The built-in rows of the loaded groups are there, those of the groups
    // the exporter does not load are not.
    EXPECT_GT(SchemaLinesStarting(lines, "INSERT INTO " + std::string(postgres ? "TPUSER " : "tpUser ")).size(), 0u);
    EXPECT_GT(SchemaLinesStarting(lines, "INSERT INTO " + std::string(postgres ? "TSBOOLTYPE " : "tsBoolType ")).size(),
              0u);
    EXPECT_EQ(
        SchemaLinesStarting(lines, "INSERT INTO " + std::string(postgres ? "TPGEODATALAYER " : "tpGeodataLayer ")).size(),
        0u);
  }
  // MySQL quotes the column names it reserves, and only on MySQL.
  EXPECT_TRUE(SchemaContains(SchemaLineStarting(ScriptFor("MySQL").lines, "CREATE TABLE tbStoredPattern "),
                             ", `Rows` INTEGER, Cols INTEGER"));
  // The space before Rows is part of the check: a quoted name would have a backquote there and
  // would not match.
  EXPECT_TRUE(SchemaContains(SchemaLineStarting(ScriptFor("").lines, "CREATE TABLE tbStoredPattern "), " Rows INTEGER"));
}

// The script's lines with what changes from run to run (the date, the
// stamps and the lock tokens) replaced by markers, joined as the file holds
// them.
std::string SchemaScriptWithoutTimes(const std::vector<std::string>& lines) {
  // The date line is masked as a whole and date-times wherever they stand in quotes. For the lock
  // token only the digits go: the group in front returns through $1, so a change in the other
  // columns still shows. The patterns are static because building a std::regex for each call is
  // slow.
  static const std::regex kDateLine(R"(^/\* Date: .*  \*/$)");
  static const std::regex kDateTime(R"('\d+-\d+-\d+ \d+:\d+:\d+')");
  static const std::regex kLockToken(R"((GenLock', '-', NULL, -1, )\d+)");
  std::string text;
  for (const std::string& line : lines) {
    std::string masked = std::regex_replace(line, kDateLine, "/* Date: <now>  */");
    masked = std::regex_replace(masked, kDateTime, "'<date-time>'");
    text += std::regex_replace(masked, kLockToken, "$1<token>") + "\n";
  }
  return text;
}

TEST(MetabaseSchemaScript, TheMSSQLServerScriptMatchesItsGoldenFile) {
  // The header repeats the platform name as it was given, so the golden file depends on this
  // spelling; "MSSQLSERVER" from the platform test would differ in that line.
  const SchemaScript& script = ScriptFor("MSSQLServer");
  ASSERT_TRUE(script.built);
  const std::string golden = test::ReadFileText(ZELKOR_EXPORTER_TEST_DATA "/schema-mssqlserver.golden");
  // An empty golden text stops the test here with a clear message instead of a comparison that
  // prints the whole script.
  ASSERT_FALSE(golden.empty());
  EXPECT_EQ(SchemaScriptWithoutTimes(script.lines), golden);
}

TEST(MetabaseSchemaScript, TheProcessStateComesBackOnEveryPath) {
  test::TempDir dir;
  // The metabase, the user and the date order are set to recognisable values first. Building a
  // script swaps them for its own, and the checks in the loop compare with these to see that
  // success and failure both put them back.
  CDBMetabase own;
  SetGlobalMetabase(&own);
  CDBUser user;
  SetCurrentUser(&user);
  SetProcessDateOrder(DateOrder::MonthDayYear);
  SetMetabaseProgramLoadGroups();
  test::UsePrivateOdbcConfig();
  const char* tmp = std::getenv("TMPDIR");
  // The text is copied because setenv may invalidate what getenv returned. Afterwards tmp is only
  // tested for null, which tells an unset variable from an empty one.
  const std::string savedTmp = tmp == nullptr ? std::string() : tmp;
  struct Case {
    const char* name;
    std::string tmpdir;
    bool built;
  };
  // The second folder is never created, so the temporary metabase cannot be made in it and the
  // build fails after the state has been swapped.
  const Case cases[] = {
      {"built", dir.Path().string(), true},
      {"no temporary folder", dir.File("missing/folder"), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    setenv("TMPDIR", c.tmpdir.c_str(), 1);
    std::vector<std::string> lines;
    // The writer is called directly, since ScriptFor would hand back a stored script and swap
    // nothing.
    EXPECT_EQ(WriteMetabaseSchemaScript(lines, "PostgreSQL"), c.built);
    if (!c.built) {
      // These are the nine lines at index 0 to 8 that the platform test reads, and one more. They
      // remain although the result is false, so a caller must go by the result and not by the
      // lines.
      EXPECT_EQ(lines.size(), 10u); // the header and the preamble only
    }
    EXPECT_EQ(GetGlobalMetabase(), &own);
    EXPECT_EQ(GetCurrentUser(), &user);
    EXPECT_EQ(GetProcessDateOrder(), DateOrder::MonthDayYear);
    EXPECT_TRUE(ModuleEnvironment::Current().DatabaseAccessEnabled);
    // The temporary folder went with the script.
    EXPECT_TRUE(std::filesystem::is_empty(dir.Path()));
  }
  if (tmp == nullptr)
    unsetenv("TMPDIR");
  else
    setenv("TMPDIR", savedTmp.c_str(), 1);
  // Both pointers refer to locals of this test and must be cleared before those are destroyed, or
  // later tests in the process would use dead objects.
  SetCurrentUser(nullptr);
  SetGlobalMetabase(nullptr);
}

// Makes the exporter the application of a ProcessContext, so that RunProgram runs the real
// exporter job inside the test process.
class SchemaScriptRunMaker : public DatabaseObjectMaker {
public:
  ProcessSlot<Application> MakeApplication() const override {
    return MakeProcessObject<Application, CQZMtbExporterApp>();
  }
};

// The exporter's job in this process: exit code, messages and file.
TEST(MetabaseSchemaScript, TheExporterReportsSavedOnlyWhenBuiltAndWritten) {
  test::TempDir dir;
  test::EmptySettings settings{dir};
  test::UsePrivateOdbcConfig();
  const char* tmp = std::getenv("TMPDIR");
  const std::string savedTmp = tmp == nullptr ? std::string() : tmp;
  struct Case {
    const char* name;
    std::string file;
    std::string tmpdir;
    int exitCode;
    std::string logged;
  };
  const std::string script = dir.File("schema.sql");
  const std::string unwritable = dir.File("no/such/folder/schema.sql");
  // The two failures have different causes, an output folder that does not exist and a temporary
  // folder that does not exist, but end in the same message and exit code 1.
  const Case cases[] = {
      {"saved", script, dir.Path().string(), 0, "QZ Metabase schema script saved into '" + script + "'"},
      {"the file cannot be written", unwritable, dir.Path().string(), 1,
       "QZ Metabase schema script could not be saved into '" + unwritable + "'!"},
      {"no temporary metabase", script, dir.File("missing"), 1,
       "QZ Metabase schema script could not be saved into '" + script + "'!"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Both files are removed before each run so that the checks see this run only. Without it the
    // last case would find the script that the first one saved.
    std::filesystem::remove(script);
    const std::string log = dir.File("app.log");
    std::filesystem::remove(log);
    setenv("TMPDIR", c.tmpdir.c_str(), 1);
    {
      // The block ends the context before the log is read and before the next case makes its own.
      SchemaScriptRunMaker maker;
      ProcessContext context(maker);
      // A task selected too: the script job ends the run before any export.
      const std::vector<std::string> arguments = {"QZMtbExporter", "-ExportMBSchema:" + c.file, "-SQLPlatform=MySQL",
                                                  "-TaskID:1", "-AppLog:" + log, "-Quiet"};
      // The pointers refer to the strings in arguments, which therefore has to stay alive and
      // unchanged until RunProgram returns.
      std::vector<const char*> argv;
      for (const std::string& argument : arguments)
        argv.push_back(argument.c_str());
      EXPECT_EQ(RunProgram(context, argv), c.exitCode);
    }
    const std::string logged = test::ReadFileText(log);
    EXPECT_TRUE(SchemaContains(logged, c.logged)) << logged;
    // The failure message reads "could not be saved into", which does not contain "schema script
    // saved into", so this part of the text appears on success only.
    EXPECT_EQ(SchemaContains(logged, "QZ Metabase schema script saved into"), c.exitCode == 0) << logged;
    EXPECT_EQ(std::filesystem::exists(script), c.exitCode == 0);
    if (c.exitCode == 0) {
      EXPECT_TRUE(SchemaLineStarts(test::ReadFileText(script), "/****** Zelkor Metabase schema  ******/\n"));
    }
  }
  if (tmp == nullptr)
    unsetenv("TMPDIR");
  else
    setenv("TMPDIR", savedTmp.c_str(), 1);
}

// The table's rows as the script inserts them.
size_t SchemaInsertCount(const std::vector<std::string>& lines, const std::string& table) {
  // The table name must be written as in that script, in capitals for PostgreSQL; another spelling
  // gives 0 and not an error.
  return SchemaLinesStarting(lines, "INSERT INTO " + table + " ").size();
}

TEST(MetabaseSchemaScript, ThePostgreSQLScriptRunsInPsqlAndLoadsAsAMetabase) {
  // The script drops the whole public schema, so it may only run in a database made for this test.
  test::FreshPostgresDatabase fresh;
  ZELKOR_REQUIRE_DATABASE(fresh);
  const SchemaScript& script = ScriptFor("PostgreSQL");
  ASSERT_TRUE(script.built);
  test::TempDir dir;
  const std::string file = dir.File("schema.sql");
  ASSERT_TRUE(WriteTextFileLines(file, script.lines));
  const std::string& connect = fresh.ConnectString();
  std::string errors;
  // ON_ERROR_STOP makes psql end with a non-zero code at the first failing statement; without it a
  // broken script could still return 0. The -X keeps a user's own startup file from changing the
  // run.
  ASSERT_EQ(test::RunProgramProcess("psql",
                                    {"-X", "-q", "-v", "ON_ERROR_STOP=1", "-h", FindConnectAttribute(connect, "Server"),
                                     "-p", FindConnectAttribute(connect, "Port"), "-U",
                                     FindConnectAttribute(connect, "UID"), "-d", fresh.Name(), "-f", file,
                                     "-o", dir.File("psql.out")},
                                    dir.File("psql.err"), errors),
            0)
      << errors;

  // Every group loads, so that every table is read.
  LoadOptions::Current().Quiet = true;
  SetMetabaseProgramLoadGroups();
  // The list holds pointers to the option members, so one loop can switch them all on. It has to
  // come after ScriptFor, whose script must be built with the exporter's smaller set of groups.
  for (bool LoadOptions::*group : {&LoadOptions::BackgroundKnowledge, &LoadOptions::LaqData, &LoadOptions::TaskPooler,
                                   &LoadOptions::GridPooler, &LoadOptions::ReverseDredger, &LoadOptions::QZWorkspace})
    LoadOptions::Current().*group = true;
  CDBMetabase metabase;
  SetGlobalMetabase(&metabase);
  metabase.SetConnectString(connect);
  ASSERT_TRUE(metabase.DBInit());
  ASSERT_TRUE(metabase.DBLoadData());

  // Every table, in the names the programs use.
  std::vector<std::string> present;
  ASSERT_TRUE(metabase.LoadTablesArray(present));
  CDBObjectArrayArray tables;
  metabase.GetSchemaTableList(tables);
  ASSERT_EQ(tables.GetSize(), kSchemaScriptTableCount);
  for (size_t i = 0; i < tables.GetSize(); ++i) {
    const CSortDBObjectArray& table = *tables.GetAt(i);
    SCOPED_TRACE(table.GetTableName());
    // PostgreSQL turns unquoted names into lower case, so TPPARAMSDB is stored as tpparamsdb and
    // can match tpParamsDB only when case is ignored.
    EXPECT_TRUE(std::any_of(present.begin(), present.end(),
                            [&](const std::string& name) { return EqualsNoCase(name, table.GetTableName()); }));
    // The load found every row the script inserted and made none; the
    // tables of the groups the exporter does not load get their built-in
    // rows from this first full load.
    std::string upper = table.GetTableName();
    // The lambda takes an unsigned char because std::toupper is undefined for negative values,
    // which a plain char may have.
    std::transform(upper.begin(), upper.end(), upper.begin(), [](unsigned char ch) { return std::toupper(ch); });
    if (const size_t inserted = SchemaInsertCount(script.lines, upper); inserted > 0) {
      EXPECT_EQ(static_cast<size_t>(table.GetSize()), inserted);
    }
  }
  EXPECT_GT(metabase.FindTableByName("tpUser")->GetSize(), 0);
  // The parameters give the new metabase its dialect.
  EXPECT_EQ(metabase.GetSQLTextName(), "text");
  EXPECT_EQ(metabase.GetSQLFloatName(), "double precision");
  EXPECT_EQ(metabase.GetDateFormatStr(), "'%04d-%02d-%02d'");
  // A date-time written by the script reads back as it was written.
  const CDBParams* stamp = metabase.GetParams().FindByName("LastMetaTaskChange");
  ASSERT_NE(stamp, nullptr);
  const std::string written = SchemaParamInsert(script.lines, "TPPARAMSDB", "LastMetaTaskChange");
  char literal[40];
  // Zero padding and the surrounding quotes have to match the script's own form, for example
  // '2026-03-04 10:00:05'. That takes 21 characters and the final zero, well within the 40 of the
  // buffer.
  std::snprintf(literal, sizeof literal, "'%04d-%02d-%02d %02d:%02d:%02d'", stamp->dateValue.year,
                stamp->dateValue.month, stamp->dateValue.day, stamp->dateValue.hour, stamp->dateValue.minute,
                stamp->dateValue.second);
  EXPECT_TRUE(SchemaContains(written, literal)) << written << " / " << literal;
  // The metabase is closed while it is still the global one, and the global pointer is cleared
  // before the local object is destroyed.
  metabase.DBDone();
  SetGlobalMetabase(nullptr);
}

// The mariadb client on the test server; the exit code.
int RunMariaDB(const std::vector<std::string>& arguments, const std::string& input, const test::TempDir& dir,
               std::string& output, std::string& errors) {
  // The client accepts --no-defaults only as its first option; it keeps local option files from
  // changing the connection. TCP is forced so that the port given here is really used.
  std::vector<std::string> all = {"--no-defaults", "--protocol=TCP", "-h", "127.0.0.1", "-P", test::MariaDBPort(),
                                  "-u", "root"};
  all.insert(all.end(), arguments.begin(), arguments.end());
  std::string command = "mariadb";
  // The command goes through a shell, so each argument is quoted by itself; the SQL texts contain
  // spaces, semicolons and apostrophes that the shell would otherwise interpret.
  for (const std::string& argument : all)
    command += " " + test::ShellQuoted(argument);
  if (!input.empty())
    command += " <" + test::ShellQuoted(input);
  command += " >" + test::ShellQuoted(dir.File("mariadb.out"));
  const int status = std::system((command + " 2>" + test::ShellQuoted(dir.File("mariadb.err"))).c_str());
  output = test::ReadFileText(dir.File("mariadb.out"));
  errors = test::ReadFileText(dir.File("mariadb.err"));
  // A client ended by a signal has no exit code and gives -1, which no caller takes for success.
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(MetabaseSchemaScript, TheMySQLScriptRunsCleanOnMariaDB) {
  // Without a port the test is skipped, unless the environment declares the server required; then
  // it fails, so that a missing server cannot pass unnoticed.
  if (test::MariaDBPort().empty()) {
    if (test::IsMariaDBRequired())
      FAIL() << "ZELKOR_MARIADB_PORT is not set (scripts/test starts the test server)";
    GTEST_SKIP() << "no MariaDB test server";
  }
  const SchemaScript& script = ScriptFor("MySQL");
  ASSERT_TRUE(script.built);
  test::TempDir dir;
  // The process number in the name lets several test runs share one server. The DROP in front
  // removes a database left under the same number.
  const std::string database = "zelkor_schema_" + std::to_string(::getpid());
  std::string output;
  std::string errors;
  ASSERT_EQ(RunMariaDB({"-e", "DROP DATABASE IF EXISTS " + database + "; CREATE DATABASE " + database +
                                  " CHARACTER SET utf8mb4"},
                       "", dir, output, errors),
            0)
      << errors;
  const std::string file = dir.File("schema.sql");
  ASSERT_TRUE(WriteTextFileLines(file, script.lines));
  EXPECT_EQ(RunMariaDB({database}, file, dir, output, errors), 0) << errors;
  // An exit code of 0 is not enough here: the client must not have written anything to its error
  // output either.
  EXPECT_EQ(errors, "");

  // Every table with every row.
  CDBMetabase names;
  CDBObjectArrayArray tables;
  names.GetSchemaTableList(tables);
  // One UNION ALL query counts all tables in a single client run and returns a line for each, the
  // name, a tab and the count. The expected text is built from the same list in the same order, so
  // whole outputs can be compared.
  std::string counts;
  for (size_t i = 0; i < tables.GetSize(); ++i)
    counts += std::string(counts.empty() ? "" : " UNION ALL ") + "SELECT '" + tables.GetAt(i)->GetTableName() +
              "', COUNT(*) FROM " + tables.GetAt(i)->GetTableName();
  ASSERT_EQ(RunMariaDB({"-N", "-B", database, "-e", counts}, "", dir, output, errors), 0) << errors;
  std::string expected;
  for (size_t i = 0; i < tables.GetSize(); ++i)
    expected += tables.GetAt(i)->GetTableName() + "\t" +
                std::to_string(SchemaInsertCount(script.lines, tables.GetAt(i)->GetTableName())) + "\n";
  EXPECT_EQ(output, expected);

  // A text with a backslash and an apostrophe arrives byte for byte.
  SetGlobalMetabase(&names);
  // ParamsID has a unique index, so 900 must be a number that no row of the script uses.
  CDBParams tricky(900, "Tricky");
  tricky.strValue = R"(C:\new\table's "name"\)";
  // Every client run is a new session, so the script's sql_mode line has to be sent again before
  // the INSERT. Without it the server would read the \n in "C:\new" as a line break.
  std::vector<std::string> lines = {SchemaLineStarting(script.lines, "SET SESSION sql_mode")};
  ASSERT_TRUE(tricky.WriteInsertSQL(lines, SQLPlatform::MySQL));
  SetGlobalMetabase(nullptr);
  const std::string trickyFile = dir.File("tricky.sql");
  ASSERT_TRUE(WriteTextFileLines(trickyFile, lines));
  ASSERT_EQ(RunMariaDB({database}, trickyFile, dir, output, errors), 0) << errors;
  // In batch mode the client would print each backslash doubled; -r turns this off, so the output
  // can be compared with strValue byte for byte, followed by the line end of the row.
  ASSERT_EQ(RunMariaDB({"-N", "-B", "-r", database, "-e", "SELECT strValue FROM tpParamsDB WHERE ParamsID = 900"}, "",
                       dir, output, errors),
            0)
      << errors;
  EXPECT_EQ(output, tricky.strValue + "\n");
  EXPECT_EQ(RunMariaDB({"-e", "DROP DATABASE " + database}, "", dir, output, errors), 0) << errors;
}

} // namespace
} // namespace zelkor::exporter
