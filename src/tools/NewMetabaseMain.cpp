// zelkor-new-metabase TARGET: makes a new, loaded metabase. TARGET is a file
// path (a new SQLite metabase; an existing file is refused) or an ODBC
// connection string naming an empty database. Every table is created, then
// the first load writes the parameters, the built-in rows and the users.
// On failure nothing made stays behind: the new file is removed, the
// tables made in a server database are dropped.
#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "core/AppLog.h"
#include "core/ProcessContext.h"
#include "db/CDBMetabase.h"
#include "db/CSortDBParamsMBArray.h"
#include "db/ConnectionText.h"
#include "schema/MetabaseSchema.h"

namespace zelkor {
namespace {

namespace fs = std::filesystem;

constexpr const char* kProgram = "zelkor-new-metabase";

void Fail(const std::string& message) { std::fprintf(stderr, "%s: error: %s\n", kProgram, message.c_str()); }

bool IsConnectString(const std::string& target) { return target.find('=') != std::string::npos; }

// A connection string for the target, or empty after a reported refusal.
std::string ConnectStringFor(const std::string& target) {
  if (IsConnectString(target))
    return target;
  std::error_code error;
  if (fs::exists(target, error) || fs::is_symlink(target, error)) {
    Fail("'" + target + "' already exists; a new metabase is never written over a file.");
    return {};
  }
  const fs::path path = fs::absolute(target, error);
  if (error || !fs::is_directory(path.parent_path(), error)) {
    Fail("the folder of '" + target + "' does not exist.");
    return {};
  }
  return "Driver={SQLite3};Database=" + path.string() + ";";
}

void RemoveHalfMade(const std::string& target, CDBMetabase& metabase, const std::vector<std::string>& created) {
  if (!IsConnectString(target)) {
    metabase.DBDone();
    std::error_code error;
    for (const char* suffix : {"", "-journal", "-wal", "-shm"})
      fs::remove(target + suffix, error);
    return;
  }
  for (auto name = created.rbegin(); name != created.rend(); ++name)
    (void)metabase.ExecuteWithRetries("DROP TABLE " + *name);
  metabase.DBDone();
}

int Run(const std::string& target) {
  const std::string connect = ConnectStringFor(target);
  if (connect.empty())
    return 2;
  const std::string shown = MaskPassword(target);
  ProcessObjectMaker maker;
  ProcessContext context(maker);
  InitLogPaths();
  (void)context.DataParams().LoadFromRegistry();

  CDBMetabase metabase;
  SetGlobalMetabase(&metabase);
  metabase.SetConnectString(connect);
  if (!metabase.DBInit()) {
    Fail("cannot open '" + shown + "'.");
    RemoveHalfMade(target, metabase, {});
    SetGlobalMetabase(nullptr);
    return 1;
  }
  std::vector<std::string> created;
  const bool made = CreateMetabaseSchema(metabase, &created);
  if (!made || !metabase.DBLoadData()) {
    Fail(made ? "the first load of the new metabase in '" + shown + "' failed."
              : "cannot create the tables in '" + shown + "' (is the database empty?).");
    RemoveHalfMade(target, metabase, created);
    SetGlobalMetabase(nullptr);
    return 1;
  }
  std::printf("%s: made a new metabase in '%s': %zu tables, structure version %d.\n", kProgram, shown.c_str(),
              created.size(), kMetabaseVersion);
  metabase.DBDone();
  SetGlobalMetabase(nullptr);
  return 0;
}

} // namespace
} // namespace zelkor

int main(int argc, char** argv) {
  if (argc != 2 || argv[1][0] == '\0') {
    std::fprintf(stderr, "usage: zelkor-new-metabase FILE | 'ODBC connection string'\n");
    return 2;
  }
  return zelkor::Run(argv[1]);
}
