// zelkor-new-metabase TARGET: makes a new, loaded metabase. TARGET is a file
// path (a new SQLite metabase; an existing file is refused), an ODBC
// connection string naming an empty database, or "-": the target is then
// the first line of standard input, so that a password in it is never seen
// in the process list.
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <span>
#include <string>

#include "core/files/AppLog.h"
#include "core/process/CQZDataParams.h"
#include "core/process/LoadOptions.h"
#include "core/process/ProcessContext.h"
#include "db/CDBMetabase.h"
#include "schema/MetabaseTables.h"
#include "tools/NewMetabase.h"
#include "tools/ToolCommandLine.h"

namespace {

constexpr const char* kUsage =
    "usage: zelkor-new-metabase FILE | 'ODBC connection string' | - (the target on standard input)\n";
constexpr const char* kHelp =
    "Makes a new metabase: every table of the schema, then its first load (parameters,\n"
    "built-in rows, the users). TARGET is one of\n"
    "  FILE                 a new SQLite metabase file; an existing file is refused\n"
    "  'CONNECTION STRING'  an empty database, e.g. on a PostgreSQL server:\n"
    "                       'Driver={PostgreSQL Unicode};Server=HOST;Port=5432;Database=NAME;UID=USER;PWD=...'\n"
    "                       (a text is a connection string when it names a DRIVER, DSN or FILEDSN)\n"
    "  -                    the target on the first line of standard input, so that a password\n"
    "                       never shows in the process list\n"
    "A database that holds any table is refused. Nothing half made is left on failure. The\n"
    "drivers come from unixODBC's list ($ODBCSYSINI); scripts/new-metabase sets up a private one.\n"
    "The password of the new \"Admin\" account is the setting [General] AdminInitialPassword.\n"
    "Exit status: 0 made, 1 failed, 2 refused.\n";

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
  (void)context.DataParams().LoadFromRegistry(); // always true: a value that does not parse takes its default
  if (!zelkor::InstallTableCatalog(zelkor::MetabaseCatalog())) {
    std::fprintf(stderr, "zelkor-new-metabase: error: the table catalog of this program is not sound.\n");
    return 1;
  }
  // Its reasons go to standard error once, with the driver's, by the tool.
  zelkor::LoadOptions::Current().Quiet = true;
  zelkor::CDBMetabase metabase;
  return static_cast<int>(zelkor::MakeNewMetabase(target, metabase));
}

} // namespace

int main(int argc, char** argv) {
  const std::span<const char* const> arguments(argv + 1, static_cast<size_t>(argc - 1));
  if (zelkor::IsHelpRequest(arguments)) {
    std::fputs(kUsage, stdout);
    std::fputs(kHelp, stdout);
    return 0;
  }
  if (argc != 2 || argv[1][0] == '\0') {
    std::fputs(kUsage, stderr);
    return 2;
  }
  if (const std::string_view option = zelkor::FindSwitchLikeArgument(arguments); !option.empty()) {
    std::fprintf(stderr, "zelkor-new-metabase: error: '%s' looks like a switch and this tool takes none;"
                 " a file whose name starts with '-' is written ./%s\n", argv[1], argv[1]);
    return 2;
  }
  try {
    return Run(argv[1]);
  } catch (const std::exception& error) {
    std::fprintf(stderr, "zelkor-new-metabase: error: %s\n", error.what());
    return 1;
  }
}
