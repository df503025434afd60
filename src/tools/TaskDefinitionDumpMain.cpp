// zelkor-task-dump new METABASE FILE SD4ft|SDKL|MCluster NAME [MATRIX]
// zelkor-task-dump store [--replace] METABASE FILE
// zelkor-task-dump write METABASE FILE TASK...
// Writes a new task's definition to edit into FILE, stores the task
// definitions of FILE into a metabase, or writes the definitions of the
// named tasks of a metabase into FILE. METABASE is a metabase file
// (SQLite) or an ODBC connection string.
#include <cstdio>
#include <exception>
#include <span>
#include <string>
#include <vector>

#include "app/DatabaseObjectMaker.h"
#include "core/files/AppLog.h"
#include "core/process/ProcessContext.h"
#include "db/CDBMetabase.h"
#include "db/DatabaseSwitches.h"
#include "model/CQZMetabase.h"
#include "tools/TaskDefinitionDump.h"
#include "tools/TaskDefinitionTemplate.h"
#include "tools/ToolCommandLine.h"
#include "tools/ToolMetabase.h"

namespace {

// Goes to stdout with the help text when help is asked for, and to stderr when main turns a
// command line down with exit code 2.
constexpr const char* kUsage = "usage: zelkor-task-dump new METABASE FILE SD4ft|SDKL|MCluster NAME [MATRIX]\n"
                               "       zelkor-task-dump store [--replace] METABASE FILE\n"
                               "       zelkor-task-dump write METABASE FILE TASK...\n";
constexpr const char* kHelp =
    "Task definitions as text, for the tasks a PMML file cannot carry (SD4ft, SDKL) and any MCluster task:\n"
    "  new    writes into the new file FILE the definition of a new task NAME of the procedure over the\n"
    "         data matrix MATRIX (default: the metabase's only one): every section, explained, with\n"
    "         the rows of a runnable task over the matrix's first attributes, written by name to edit\n"
    "  store  checks FILE and adds its tasks to the metabase as new tasks, all of them in one\n"
    "         transaction or none (keys after the metabase's own); a mistake anywhere, a name already\n"
    "         taken, or a task its worker would not start (the workers' own checks) stores nothing\n"
    "         --replace: a task of the file whose name the metabase has replaces that task, whose\n"
    "         results go with it (not while a run holds the metabase's lock)\n"
    "  write  writes the tasks of the metabase named TASK... into FILE\n"
    "METABASE is a metabase file (SQLite) or an ODBC connection string. FILE holds a line\n"
    "\"TaskDefinitions: N\" and N definitions, each a section per task-definition table: a line\n"
    "\"<table>: <rows>\", one comma-separated line per row, a blank line; a definition begins with\n"
    "its taTask section, and sections without rows may be left out. The rows name the task's\n"
    "data matrix, attributes, categories and codes by their IDs in the metabase or by their names;\n"
    "a whole number that is the ID of one row and the name of another is refused: write #4 for the\n"
    "ID 4 and \"4\" for the name 4. A task's name is no number, not empty and without spaces around.\n"
    "Lines that begin with '#' are comments; new and write put one naming each table's columns\n"
    "above its section. A failure prints its first reason and the error log's path.\n";

// Gives back 1, so that a caller can report and leave in one statement. Exit code 1 stands for a
// command that was started and failed, 2 for a command line that main turned down before Run.
int Fail(const std::string& text) {
  std::fprintf(stderr, "%s\n", zelkor::ToolFailureText("zelkor-task-dump", text).c_str());
  return 1;
}

// The metabase's tables; for a store also their objects, whose checks
// the workers run. The store reads no analysed data.
bool LoadMetabase(zelkor::ProcessContext& context, bool asObjects) {
  // The commands new and write need only the rows of the metabase's tables, so they skip building
  // the object model.
  if (!asObjects)
    return context.Metabase()->DBLoadData();
  // Has to come before LoadData, so that the mode is already set while the objects load.
  zelkor::SetDataOfflineMode(true);
  // A missing object model counts as a failed load, which Run reports like any other.
  return context.ObjectModel() != nullptr && context.ObjectModel()->LoadData();
}

// The command's arguments without "--replace", and whether it was given
// (to a store only: it is the tool's one switch).
std::vector<std::string> TakeReplaceSwitch(std::vector<std::string> arguments, bool& replace) {
  // The switch counts only directly after "store". In "store METABASE --replace FILE" it stays
  // among the arguments, and main then ends with exit code 2.
  replace = arguments.size() > 1 && arguments[0] == "store" && arguments[1] == "--replace";
  if (replace)
    arguments.erase(arguments.begin() + 1);
  return arguments;
}

// Relies on main's checks: arguments[0] is one of the three commands, the switch is already taken
// out, and each index read below exists for that command.
int Run(const std::vector<std::string>& arguments, bool replace) {
  // Declared before the context that is built on it, and so destroyed after it.
  zelkor::DatabaseObjectMaker maker;
  if (!maker.IsCatalogInstalled())
    return Fail("the table catalog of this program is not sound.");
  zelkor::ProcessContext context(maker);
  // An empty text means that the connection was made; anything else is the reason it was not.
  if (const std::string problem = zelkor::ConnectToolMetabase(context, arguments[1]); !problem.empty())
    return Fail(problem);
  zelkor::CDBMetabase& metabase = *context.Metabase();
  if (!LoadMetabase(context, arguments[0] == "store"))
    return Fail("the metabase cannot be loaded.");
  const std::string& file = arguments[2];
  if (arguments[0] == "new") {
    // An empty name makes WriteNewTaskDefinition take the metabase's only valid matrix, and fail
    // if there are none or several.
    const std::string matrix = arguments.size() > 5 ? arguments[5] : std::string();
    // The optional is dereferenced without a test because main has already turned down a word that
    // names no procedure.
    if (!zelkor::WriteNewTaskDefinition(metabase, file, *zelkor::NewTaskProcedureByName(arguments[3]), arguments[4],
                                        matrix))
      return Fail("the new task definition was not written.");
    std::printf("zelkor-task-dump: a new %s task '%s' written to %s; edit it, then store it\n", arguments[3].c_str(),
                arguments[4].c_str(), file.c_str());
    return 0;
  }
  if (arguments[0] == "write") {
    // The names start after the command, METABASE and FILE: "write m.db t.txt A B" gives A and B.
    // The count printed below is that of the names as given, so a name given twice counts twice.
    const std::vector<std::string> names(arguments.begin() + 3, arguments.end());
    if (!zelkor::WriteTaskDefinitions(metabase, file, names))
      return Fail("the task definitions were not written.");
    std::printf("zelkor-task-dump: %zu task definition(s) written to %s\n", names.size(), file.c_str());
    return 0;
  }
  // Filled in by StoreTaskDefinitions and printed only after it succeeds.
  int stored = 0;
  if (!zelkor::StoreTaskDefinitions(metabase, file, stored,
                                    replace ? zelkor::TakenTaskNames::Replace : zelkor::TakenTaskNames::Refuse))
    return Fail("no task definition of the file was stored.");
  std::printf("zelkor-task-dump: %d task definition(s) stored from %s\n", stored, file.c_str());
  return 0;
}

} // namespace

int main(int argc, char** argv) {
  const std::span<const char* const> given(argv + 1, static_cast<size_t>(argc - 1));
  // Comes before every other check, so a request for help ends with 0 even if the rest of the
  // command line would be refused.
  if (zelkor::IsHelpRequest(given)) {
    std::fputs(kUsage, stdout);
    std::fputs(kHelp, stdout);
    return 0;
  }
  bool replace = false;
  const std::vector<std::string> arguments = TakeReplaceSwitch(std::vector<std::string>(argv + 1, argv + argc), replace);
  // The switch check works on this copy, from which an accepted --replace is removed; otherwise
  // that switch itself could be reported. It stands at index 1 here too, since both lists start
  // from the same arguments.
  std::vector<const char*> rest(given.begin(), given.end());
  if (replace)
    rest.erase(rest.begin() + 1);
  if (const std::string_view option = zelkor::FindSwitchLikeArgument(rest); !option.empty()) {
    // A string_view need not end in a null character, hence the explicit length.
    std::fprintf(stderr, "zelkor-task-dump: error: '%.*s' looks like a switch and this tool takes none but a "
                         "store's --replace\n",
                 static_cast<int>(option.size()), option.data());
    std::fputs(kUsage, stderr);
    return 2;
  }
  // The sizes count the command word but not --replace: "store --replace m.db t.txt" has 3
  // arguments by now. A bare "store --replace" has 1 and gets the usage text.
  const bool store = arguments.size() == 3 && arguments[0] == "store";
  const bool write = arguments.size() >= 4 && arguments[0] == "write";
  const bool make = (arguments.size() == 5 || arguments.size() == 6) && arguments[0] == "new";
  if (!store && !write && !make) {
    std::fputs(kUsage, stderr);
    return 2;
  }
  // Testing make first guarantees that arguments[3] exists. The word is compared without regard to
  // case, so "sdkl" is taken as SDKL.
  if (make && !zelkor::NewTaskProcedureByName(arguments[3])) {
    std::fprintf(stderr, "zelkor-task-dump: error: '%s' is no procedure of a new task (%s)\n", arguments[3].c_str(),
                 zelkor::NewTaskProcedureNames().c_str());
    std::fputs(kUsage, stderr);
    return 2;
  }
  // An exception derived from std::exception ends as a reported failure with exit code 1, like the
  // failures Run finds itself.
  try {
    return Run(arguments, replace);
  } catch (const std::exception& error) {
    return Fail(error.what());
  }
}
