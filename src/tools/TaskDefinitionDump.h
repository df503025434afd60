// Task definitions as text: the rows that define tasks (the task row, its
// procedure row and its settings) written from one metabase and stored
// into another. The file is a line "TaskDefinitions: <count>" followed by
// that many definitions, each the sections of the catalog's
// task-definition list (CDBMetabase::ExportTaskDefinition). A stored task
// is a new one: its keys follow the metabase's own; its group and the
// attributes and categories it names are taken by their IDs or names
// (tools/TaskDefinitionText.h), so a file written with IDs fits a metabase
// whose data description was made the same way as that of the metabase it
// was written from, and one written with names any metabase that has
// those names.
//
// The file is meant to be read and written by people too: the writer puts
// a comment line ('#' first) naming the columns above each section, and
// the store checks the whole file as people write it before the dump
// reader sees it. The dump format itself is the shared one.
#pragma once

#include <string>
#include <vector>

namespace zelkor {

class CDBMetabase;

// Writes the definitions of the named tasks, in the order given, into a
// new file at `path` (an existing one is replaced), with the comments. False, logged, when a
// name names no valid task or the file cannot be written.
[[nodiscard]] bool WriteTaskDefinitions(CDBMetabase& metabase, const std::string& path,
                                        const std::vector<std::string>& taskNames);

// Stores every definition of the file; `stored` counts those stored. A
// mistake anywhere in the file (TaskDefinitionText.h), a task name taken
// included, stores nothing (false, logged). Each definition then goes in
// whole or not at all; one that the database refuses, or whose name
// another process took meanwhile, ends the run (false, logged), the ones
// before it staying stored.
[[nodiscard]] bool StoreTaskDefinitions(CDBMetabase& metabase, const std::string& path, int& stored);

} // namespace zelkor
