#include "tools/NewMetabase.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <random>
#include <string>
#include <system_error>
#include <vector>

#include "core/texts/Texts.h"
#include "db/CDBMetabase.h"
#include "db/CSortDBParamsMBArray.h"
#include "db/ConnectionText.h"
#include "schema/MetabaseSchema.h"
#include "tools/ToolCommandLine.h"

namespace zelkor {

namespace {

namespace fs = std::filesystem;

constexpr const char* kProgram = "zelkor-new-metabase";

void Fail(const std::string& message) { std::fprintf(stderr, "%s\n", ToolFailureText(kProgram, message).c_str()); }

std::string SystemError() { return std::strerror(errno); }

// An empty file under a new name beside `target`, made exclusively so that
// no other file is ever taken over; the SQLite driver reads an empty file
// as a new database. Empty when none could be made (reported).
std::string MakeUnfinishedFile(const std::string& target) {
  static constexpr std::string_view kLetters = "abcdefghijklmnopqrstuvwxyz0123456789";
  std::random_device random;
  for (int attempt = 0; attempt < 100; ++attempt) {
    std::string name = target + ".unfinished-";
    for (int i = 0; i < 6; ++i)
      name += kLetters[random() % kLetters.size()];
    const int file = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (file >= 0) {
      ::close(file);
      return name;
    }
    if (errno != EEXIST)
      break;
  }
  Fail("cannot create a file beside '" + target + "': " + SystemError() + ".");
  return {};
}

void RemoveWithJournals(const std::string& path) {
  std::error_code error;
  for (const char* suffix : {"", "-journal", "-wal", "-shm"})
    fs::remove(path + suffix, error);
}

// Renames the finished file into place, never over a file that appeared
// meanwhile.
bool MoveIntoPlace(const std::string& from, const std::string& to) {
  if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0)
    return true;
  // A file system without that flag: a hard link is just as exclusive.
  if ((errno == EINVAL || errno == ENOSYS) && ::link(from.c_str(), to.c_str()) == 0) {
    ::unlink(from.c_str());
    return true;
  }
  Fail("cannot rename the finished '" + from + "' to '" + to + "': " + SystemError() + ".");
  return false;
}

// After a rolled-back attempt: drops the tables made that the driver kept
// anyway (a server whose table creation outlives a roll-back).
void DropKeptTables(CDBMetabase& metabase, const std::vector<std::string>& created) {
  std::vector<std::string> present;
  if (created.empty() || !metabase.LoadTablesArray(present))
    return;
  for (auto name = created.rbegin(); name != created.rend(); ++name) {
    const bool kept = std::any_of(present.begin(), present.end(),
                                  [&](const std::string& table) { return EqualsNoCase(table, *name); });
    if (kept)
      (void)metabase.ExecuteWithRetries("DROP TABLE " + *name); // clean-up after a failure: a table left is logged
  }
}

// Opens the database, refuses it when it holds any table, then creates the
// tables and runs the first load in one transaction. On failure that
// transaction is rolled back. The connection is closed on return.
NewMetabaseResult Fill(CDBMetabase& metabase, const std::string& connect, const std::string& shown,
                       size_t& tableCount) {
  metabase.SetConnectString(connect);
  if (!metabase.DBInit()) {
    Fail("cannot open '" + shown + "'.");
    return NewMetabaseResult::Failed;
  }
  std::vector<std::string> existing;
  if (!metabase.LoadTablesArray(existing)) {
    Fail("cannot read which tables '" + shown + "' holds.");
    metabase.DBDone();
    return NewMetabaseResult::Failed;
  }
  if (!existing.empty()) {
    Fail("'" + shown + "' already holds the table '" + existing.front() +
         "'; a new metabase is made only in an empty database.");
    metabase.DBDone();
    return NewMetabaseResult::Refused;
  }
  std::vector<std::string> created;
  if (!metabase.BeginTransaction()) {
    Fail("cannot start a transaction in '" + shown + "'.");
    metabase.DBDone();
    return NewMetabaseResult::Failed;
  }
  const bool made = CreateMetabaseSchema(metabase, &created);
  const bool loaded = made && metabase.DBLoadData();
  if (loaded && metabase.CommitTransaction()) {
    tableCount = created.size();
    metabase.DBDone();
    return NewMetabaseResult::Made;
  }
  Fail(!made    ? "cannot create the tables in '" + shown + "'."
       : loaded ? "cannot commit the new metabase in '" + shown + "'."
                : "the first load of the new metabase in '" + shown + "' failed.");
  metabase.RollbackTransaction();
  DropKeptTables(metabase, created);
  metabase.DBDone();
  return NewMetabaseResult::Failed;
}

NewMetabaseResult MakeInFile(const std::string& target, CDBMetabase& metabase, size_t& tableCount) {
  std::error_code error;
  if (fs::exists(target, error) || fs::is_symlink(target, error)) {
    Fail("'" + target + "' already exists; a new metabase is never written over a file.");
    return NewMetabaseResult::Refused;
  }
  const fs::path path = fs::absolute(target, error);
  if (error || !fs::is_directory(path.parent_path(), error)) {
    Fail("the folder of '" + target + "' does not exist.");
    return NewMetabaseResult::Refused;
  }
  std::string connect;
  if (!SQLiteConnectString(path.string(), connect)) {
    Fail("'" + target + "': the SQLite driver cannot open a file whose name holds ';'.");
    return NewMetabaseResult::Refused;
  }
  const std::string unfinished = MakeUnfinishedFile(path.string());
  if (unfinished.empty())
    return NewMetabaseResult::Failed;
  NewMetabaseResult result = NewMetabaseResult::Failed;
  if (SQLiteConnectString(unfinished, connect))
    result = Fill(metabase, connect, target, tableCount);
  if (result == NewMetabaseResult::Made && !MoveIntoPlace(unfinished, path.string()))
    result = NewMetabaseResult::Failed;
  if (result != NewMetabaseResult::Made)
    RemoveWithJournals(unfinished);
  return result;
}

} // namespace

NewMetabaseResult MakeNewMetabase(std::string_view target, CDBMetabase& metabase) {
  const std::string text(target);
  const bool inDatabase = IsConnectionString(text);
  const std::string shown = inDatabase ? MaskPassword(text) : text;
  SetGlobalMetabase(&metabase);
  size_t tableCount = 0;
  const NewMetabaseResult result =
      inDatabase ? Fill(metabase, text, shown, tableCount) : MakeInFile(text, metabase, tableCount);
  SetGlobalMetabase(nullptr);
  if (result == NewMetabaseResult::Made)
    std::printf("%s: made a new metabase in '%s': %zu tables, structure version %d.\n", kProgram, shown.c_str(),
                tableCount, kMetabaseVersion);
  return result;
}

} // namespace zelkor
