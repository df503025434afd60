// zelkor-new-metabase TARGET: makes a new, loaded metabase. TARGET is a file
// path (a new SQLite metabase; an existing file is refused), an ODBC
// connection string naming an empty database, or "-": the target is then
// the first line of standard input, so that a password in it is never seen
// in the process list.
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>

#include "core/AppLog.h"
#include "core/CQZDataParams.h"
#include "core/ProcessContext.h"
#include "db/CDBMetabase.h"
#include "schema/MetabaseTables.h"
#include "tools/NewMetabase.h"

namespace {

constexpr const char* kUsage =
    "usage: zelkor-new-metabase FILE | 'ODBC connection string' | - (the target on standard input)\n";

// The first line of standard input without its line end; false when empty.
bool ReadTargetFromInput(std::string& target) {
  char* line = nullptr;
  size_t capacity = 0;
  const ssize_t length = ::getline(&line, &capacity, stdin);
  target.assign(line != nullptr && length > 0 ? line : "", length > 0 ? static_cast<size_t>(length) : 0);
  std::free(line);
  while (!target.empty() && (target.back() == '\n' || target.back() == '\r'))
    target.pop_back();
  if (!target.empty())
    return true;
  std::fprintf(stderr, "zelkor-new-metabase: error: standard input holds no target.\n");
  return false;
}

int Run(std::string target) {
  if (target == "-" && !ReadTargetFromInput(target))
    return static_cast<int>(zelkor::NewMetabaseResult::Refused);
  zelkor::ProcessObjectMaker maker;
  zelkor::ProcessContext context(maker);
  zelkor::InitLogPaths();
  (void)context.DataParams().LoadFromRegistry();
  if (!zelkor::InstallTableCatalog(zelkor::MetabaseCatalog())) {
    std::fprintf(stderr, "zelkor-new-metabase: error: the table catalog of this program is not sound.\n");
    return 1;
  }
  zelkor::CDBMetabase metabase;
  return static_cast<int>(zelkor::MakeNewMetabase(target, metabase));
}

} // namespace

int main(int argc, char** argv) {
  if (argc != 2 || argv[1][0] == '\0') {
    std::fputs(kUsage, stderr);
    return 2;
  }
  try {
    return Run(argv[1]);
  } catch (const std::exception& error) {
    std::fprintf(stderr, "zelkor-new-metabase: error: %s\n", error.what());
    return 1;
  }
}
