#include "tools/TaskDefinitionDump.h"

#include <algorithm>
#include <memory>
#include <string_view>

#include "core/files/AppLog.h"
#include "core/files/CExtStdioFile.h"
#include "core/files/FilePaths.h"
#include "db/CDBColumnArray.h"
#include "db/CDBMetabase.h"
#include "db/TextDump.h"
#include "schema/tasks/CDBTask.h"
#include "tools/TaskDefinitionText.h"

namespace zelkor {
namespace {

constexpr std::string_view kHeaderName = "TaskDefinitions";
constexpr std::string_view kFileComment =
    "# Task definitions: zelkor-task-dump store METABASE FILE stores them. Lines that begin with '#' are comments.";

CSortDBObjectArray* TaskTable(CDBMetabase& metabase) {
  CSortDBObjectArray* table = metabase.FindTableByName(kTableNameOf<CSortDBTaskArray>);
  if (table == nullptr)
    LogError("The metabase has no task table!");
  return table;
}

// The valid task of that name, or null.
const CDBTask* FindValidTask(CSortDBObjectArray& tasks, std::string_view name) {
  for (decltype(tasks.GetSize()) i = 0; i < tasks.GetSize(); ++i) {
    const auto* task = static_cast<const CDBTask*>(tasks.GetAt(i));
    if (task->IsValid() && task->GetName() == name)
      return task;
  }
  return nullptr;
}

// The names of the valid tasks of the table.
std::vector<std::string> ValidTaskNames(CSortDBObjectArray& tasks) {
  std::vector<std::string> names;
  for (decltype(tasks.GetSize()) i = 0; i < tasks.GetSize(); ++i) {
    const auto* task = static_cast<const CDBTask*>(tasks.GetAt(i));
    if (task->IsValid())
      names.push_back(task->GetName());
  }
  return names;
}

// The name of the first stored task that has a name taken before the store.
bool FindTakenName(CSortDBObjectArray& tasks, const std::vector<std::string>& before, int32_t highestBefore,
                   std::string& taken) {
  for (decltype(tasks.GetSize()) i = 0; i < tasks.GetSize(); ++i) {
    const auto* task = static_cast<const CDBTask*>(tasks.GetAt(i));
    if (task->GetID() > highestBefore && std::find(before.begin(), before.end(), task->GetName()) != before.end()) {
      taken = task->GetName();
      return true;
    }
  }
  return false;
}

int32_t HighestTaskID(CSortDBObjectArray& tasks) { return tasks.IsEmpty() ? 0 : tasks.GetLast()->GetID(); }

// The comment above a section: the table's columns in the order its rows
// list their values. Empty for a table that makes no rows.
std::string ColumnComment(CDBMetabase& metabase, CSortDBObjectArray& table) {
  const std::unique_ptr<CDBObject> row = table.NewObject();
  if (row == nullptr)
    return {};
  CDBColumnArray columns(&metabase);
  row->DeclareColumns(columns);
  return "# " + table.GetTableName() + ": " + columns.GetNameList();
}

// The written file again, with the column comment above each section's
// header line.
bool AddColumnComments(CDBMetabase& metabase, const std::string& path) {
  std::vector<std::string> lines;
  if (!ReadTextFileLines(path, lines))
    return false;
  std::vector<std::string> annotated{std::string(kFileComment)};
  for (std::string& line : lines) {
    std::string tableName;
    int32_t count = 0;
    CSortDBObjectArray* table =
        ParseSectionHeader(line, tableName, count) ? metabase.FindTableByName(tableName) : nullptr;
    if (table != nullptr)
      if (std::string comment = ColumnComment(metabase, *table); !comment.empty())
        annotated.push_back(std::move(comment));
    annotated.push_back(std::move(line));
  }
  return WriteTextFileLines(path, annotated);
}

} // namespace

bool WriteTaskDefinitions(CDBMetabase& metabase, const std::string& path, const std::vector<std::string>& taskNames) {
  CSortDBObjectArray* tasks = TaskTable(metabase);
  if (tasks == nullptr)
    return false;
  std::vector<const CDBTask*> chosen;
  for (const std::string& name : taskNames) {
    const CDBTask* task = FindValidTask(*tasks, name);
    if (task == nullptr) {
      LogError("There is no task '" + name + "' to write!");
      return false;
    }
    chosen.push_back(task);
  }
  CExtStdioFile file;
  if (!file.Open(path, CExtStdioFile::Mode::CreateWrite)) {
    LogError("The task definition file '" + path + "' cannot be made!");
    return false;
  }
  bool written = file.WriteString(FormatSectionHeader(kHeaderName, static_cast<int32_t>(chosen.size())) + "\n");
  for (const CDBTask* task : chosen)
    written = written && metabase.ExportTaskDefinition(file, *task);
  if (!file.Close() || !written || !AddColumnComments(metabase, path)) {
    LogError("The task definition file '" + path + "' cannot be written!");
    return false;
  }
  return true;
}

bool StoreTaskDefinitions(CDBMetabase& metabase, const std::string& path, int& stored) {
  stored = 0;
  CSortDBObjectArray* tasks = TaskTable(metabase);
  if (tasks == nullptr)
    return false;
  std::vector<std::string> lines;
  if (!ReadTextFileLinesShared(path, lines)) {
    LogError("The task definition file '" + path + "' cannot be read!");
    return false;
  }
  // Every mistake of the file is found before anything is stored.
  PreparedTaskDefinitions prepared;
  if (!PrepareTaskDefinitions(metabase, lines, prepared))
    return false;
  CExtStdioFile file;
  std::string header;
  if (!file.OpenBytes(prepared.dumpText) || !file.ReadString(header)) {
    LogError("The task definitions of '" + path + "' cannot be read back!");
    return false;
  }
  for (const std::string& taskName : prepared.taskNames) {
    const std::vector<std::string> before = ValidTaskNames(*tasks);
    const int32_t highest = HighestTaskID(*tasks);
    // Another process may have stored the name meanwhile; the same name
    // twice would make a task that no name can pick.
    const auto nameIsFree = [&] {
      std::string taken;
      if (!FindTakenName(*tasks, before, highest, taken))
        return true;
      LogError("The metabase has a task '" + taken + "' already!");
      return false;
    };
    if (!metabase.ImportTaskDefinition(file, nameIsFree)) {
      LogError("The task definition of '" + taskName + "' was not stored.");
      return false;
    }
    ++stored;
  }
  return true;
}

} // namespace zelkor
