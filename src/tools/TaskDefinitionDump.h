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

#include "tools/TaskDefinitionText.h"

namespace zelkor {

class CDBMetabase;

// Writes the definitions of the named tasks, in the order given, into a
// new file at `path` (an existing one is replaced), with the comments. False, logged, when a
// name names no valid task or the file cannot be written.
[[nodiscard]] bool WriteTaskDefinitions(CDBMetabase& metabase, const std::string& path,
                                        const std::vector<std::string>& taskNames);

// Stores every definition of the file as a new task, all of them in one
// transaction or none; `stored` counts those stored. Nothing is stored
// when the file has a mistake (TaskDefinitionText.h), a task name taken
// included, when the worker of a task's procedure would not start it
// (TaskDefinitionCheck.h: the place of the definition, or of the setting
// refused, and the worker's reason), or when the database refuses a row;
// false, logged. With TakenTaskNames::Replace a definition whose name a
// valid task has replaces that task, its results removed with it, in the
// same transaction; while another process holds the metabase's generation
// lock (a run, a prepare, a store of results) nothing is replaced.
// The tasks must be loaded as objects (the object model's LoadData): the
// stored tasks join them. A refusal inside the transaction takes the new
// tasks out of memory again; the tasks it would have replaced are then out
// of the object model though the database keeps them, so a caller that
// goes on loads the model again.
[[nodiscard]] bool StoreTaskDefinitions(CDBMetabase& metabase, const std::string& path, int& stored,
                                        TakenTaskNames taken = TakenTaskNames::Refuse);

} // namespace zelkor
