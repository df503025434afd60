#include "exporter/MetabaseSchemaScript.h"

#include <stdlib.h>

#include <cstdint>
#include <memory>
#include <optional>

#include "core/files/AppLog.h"
#include "core/process/CAutoOffOn.h"
#include "core/values/DateTime.h"
#include "core/files/FilePaths.h"
#include "core/process/ModuleEnvironment.h"
#include "core/texts/StringTable.h"
#include "db/CDBMetabase.h"
#include "db/CDBObjectArrayArray.h"
#include "db/CSortDBParamsMBArray.h"
#include "db/ConnectionText.h"
#include "db/DatabaseSwitches.h"
#include "db/GlobalMetabase.h"
#include "db/SQLPlatform.h"
#include "db/SqlDialect.h"
#include "schema/MetabaseSchema.h"
#include "schema/system/CDBUser.h"

namespace zelkor::exporter {

namespace {

constexpr uint32_t kProgramVersionText = 29955;
constexpr std::string_view kEmptyMetabaseFile = "QZEmpty.mdb";

// The text settings the new metabase carries for its platform; an empty
// value keeps the fresh metabase's own.
struct PlatformParam {
  std::string_view name;
  std::string_view postgreSQL;
  std::string_view msSQLServer;
};

// The dates of a PostgreSQL metabase are year first and zero-padded, as the
// project's PostgreSQL profile writes them: a server reading day-first
// dates would misread them.
constexpr PlatformParam kPlatformParams[] = {
    {"SQLTextName", "text", "VARCHAR(255)"},
    {"SQLIntegerName", "integer", "INTEGER"},
    {"SQLFloatName", "double precision", "FLOAT"},
    {"SQLBooleanName", "smallint", "BIT"},
    {"SQLDateTimeName", "timestamp", "DATETIME"},
    {"SQLMemoName", "text", "VARCHAR(MAX)"},
    {"DateFormatStr", "'%04d-%02d-%02d'", "'%d-%d-%d'"},
    {"DBDateFormatStr", "'%04d-%02d-%02d %02d:%02d:%02d'", "'%d-%d-%d %d:%d:%d'"},
    {"TRUEStr", "", "1"},
    {"FALSEStr", "", "0"},
};

// Puts back what the script swaps for its duration: the process-wide
// metabase, the database access switch, the date order, and the current
// user, which the load of the temporary metabase takes from it.
class ProcessStateGuard {
public:
  ProcessStateGuard()
      : m_metabase(GetGlobalMetabase()), m_databaseAccess(ModuleEnvironment::Current().DatabaseAccessEnabled),
        m_dateOrder(GetProcessDateOrder()), m_user(GetCurrentUser()) {}
  ~ProcessStateGuard() {
    SetCurrentUser(m_user);
    SetProcessDateOrder(m_dateOrder);
    ModuleEnvironment::Current().DatabaseAccessEnabled = m_databaseAccess;
    SetGlobalMetabase(m_metabase);
  }
  ProcessStateGuard(const ProcessStateGuard&) = delete;
  ProcessStateGuard& operator=(const ProcessStateGuard&) = delete;

private:
  CDBMetabase* m_metabase;
  bool m_databaseAccess;
  DateOrder m_dateOrder;
  CDBUser* m_user;
};

// A private folder for the temporary metabase, removed with its contents.
class PrivateFolder {
public:
  PrivateFolder() {
    const char* base = ::getenv("TMPDIR");
    std::string pattern = AddTrailingSlash(base != nullptr && *base != '\0' ? base : "/tmp") + "zelkor-schema-XXXXXX";
    if (char* made = ::mkdtemp(pattern.data()))
      m_path = made;
  }
  ~PrivateFolder() {
    if (!m_path.empty())
      (void)RemoveDirectoryTree(m_path); // a temporary folder left behind is harmless
  }
  PrivateFolder(const PrivateFolder&) = delete;
  PrivateFolder& operator=(const PrivateFolder&) = delete;

  // Empty when no folder could be made.
  const std::string& Path() const { return m_path; }

private:
  std::string m_path;
};

void AppendHeader(std::vector<std::string>& lines, std::string_view platformName, SQLPlatform platform) {
  lines.emplace_back("/****** Zelkor Metabase schema  ******/");
  lines.push_back("/* Zelkor version: " + std::string(LoadResourceString(kProgramVersionText)) + "  */");
  lines.push_back("/* Metabase version: " + std::to_string(kMetabaseVersion) + "  */");
  lines.push_back("/* Date: " + GetCurrentDateTime().Format() + "  */");
  lines.push_back("/* SQL platform specific syntax: " + (platformName.empty() ? std::string("-") : std::string(platformName)) +
                  "  */");
  lines.emplace_back();
  if (platform == SQLPlatform::PostgreSQL) {
    lines.emplace_back("/* For an empty database of its own only: the next line drops everything in its schema public. */");
    lines.emplace_back("drop schema public cascade;");
    lines.emplace_back("create schema public;");
    lines.emplace_back();
  } else if (platform == SQLPlatform::MySQL) {
    // The texts are written with their backslashes as they are.
    lines.emplace_back("SET SESSION sql_mode = CONCAT_WS(',', NULLIF(@@SESSION.sql_mode, ''), 'NO_BACKSLASH_ESCAPES');");
    lines.emplace_back();
  }
}

// A fresh metabase in the folder: its tables made and its first load run,
// which writes the parameters and the built-in rows. False, logged.
bool MakeTemporaryMetabase(CDBMetabase& metabase, const std::string& folder) {
  std::string connect;
  if (folder.empty() || !SQLiteConnectString(GetEmptyMetabasePathName(folder), connect)) {
    LogError("The temporary metabase of the schema script cannot be made in a folder of its own!");
    return false;
  }
  metabase.SetConnectString(connect);
  if (!metabase.DBInit())
    return false;
  // One transaction: the file is new and private, and this is much faster.
  if (!metabase.BeginTransaction())
    return false;
  if (CreateMetabaseSchema(metabase) && metabase.DBLoadData() && metabase.CommitTransaction())
    return true;
  metabase.RollbackTransaction();
  LogError("The temporary metabase of the schema script cannot be made!");
  return false;
}

// The platform's dialect settings into the parameter rows in memory, and
// the date order of the literals; MySQL and the plain dialect keep theirs.
void ApplyPlatformParams(CSortDBParamsMBArray& params, SQLPlatform platform) {
  if (platform != SQLPlatform::PostgreSQL && platform != SQLPlatform::MSSQLServer)
    return;
  CAutoOffOn memoryOnly(ModuleEnvironment::Current().DatabaseAccessEnabled);
  (void)params.EnsureSQLTypeNames(); // memory only here: always true
  for (const PlatformParam& param : kPlatformParams) {
    const std::string_view value = platform == SQLPlatform::PostgreSQL ? param.postgreSQL : param.msSQLServer;
    if (value.empty())
      continue;
    if (CDBParams* row = params.FindOrAdd(param.name))
      row->strValue = value;
  }
  if (CDBParams* row = params.FindOrAdd("DateYearFirst"))
    row->boolValue = true;
  SetProcessDateOrder(DateOrder::YearMonthDay);
}

} // namespace

std::string GetEmptyMetabasePathName(std::string_view folder) {
  return AddTrailingSlash(folder) + std::string(kEmptyMetabaseFile);
}

bool WriteMetabaseSchemaScript(std::vector<std::string>& lines, std::string_view platformName) {
  const SQLPlatform platform = ParseSQLPlatform(platformName);
  AppendHeader(lines, platformName, platform);
  ProcessStateGuard restore;
  PrivateFolder folder;
  auto metabase = std::make_unique<CDBMetabase>();
  SetGlobalMetabase(metabase.get());
  if (!MakeTemporaryMetabase(*metabase, folder.Path())) {
    metabase->DBDone();
    return false;
  }
  ApplyPlatformParams(metabase->GetParams(), platform);
  CDBObjectArrayArray tables;
  metabase->GetSchemaTableList(tables);
  metabase->SetLoading(true);
  tables.WriteSchemaSQL(lines, platform);
  lines.emplace_back();
  const bool written = tables.WriteDataSQL(lines, platform);
  metabase->UnloadAll();
  metabase->DBDone();
  if (platform == SQLPlatform::PostgreSQL) {
    lines.emplace_back();
    lines.emplace_back("commit;");
  }
  return written;
}

} // namespace zelkor::exporter
