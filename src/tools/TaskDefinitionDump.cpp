#include "tools/TaskDefinitionDump.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <string_view>

#include "core/files/AppLog.h"
#include "core/files/CExtStdioFile.h"
#include "core/files/FilePaths.h"
#include "core/process/CAutoOffOn.h"
#include "core/process/ModuleEnvironment.h"
#include "core/texts/Texts.h"
#include "db/CDBColumnArray.h"
#include "db/CDBMetabase.h"
#include "db/ColumnValues.h"
#include "db/TextDump.h"
#include "model/CQZMetabase.h"
#include "model/ObjectOwnership.h"
#include "schema/tasks/CDBTask.h"
#include "tasks/CQZTask.h"
#include "tools/GridTaskLock.h"
#include "tools/TaskDefinitionCheck.h"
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

// The valid task of that name (its letter case aside when asked: the
// store takes names so), or null.
const CDBTask* FindValidTask(CSortDBObjectArray& tasks, std::string_view name, bool anyCase = false) {
  for (decltype(tasks.GetSize()) i = 0; i < tasks.GetSize(); ++i) {
    const auto* task = static_cast<const CDBTask*>(tasks.GetAt(i));
    if (task->IsValid() && (anyCase ? EqualsNoCase(task->GetName(), name) : task->GetName() == name))
      return task;
  }
  return nullptr;
}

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

// The valid tasks that the definitions replace, one per definition whose
// name a task has (TakenTaskNames::Replace); false, logged, for a name
// whose task is no object the store can remove.
bool FindReplacedTasks(CSortDBObjectArray& table, CQZMetabase& root, const PreparedTaskDefinitions& prepared,
                       std::vector<CQZTask*>& replaced) {
  for (const PreparedDefinition& definition : prepared.definitions) {
    const CDBTask* row = FindValidTask(table, definition.taskName, true);
    if (row == nullptr)
      continue;
    CQZTask* task = nullptr;
    for (CDBWrap* wrap : root.Tasks())
      if (wrap->GetRecord() == row)
        task = static_cast<CQZTask*>(wrap);
    if (task == nullptr) {
      LogError(definition.Place() + ": the task '" + row->GetName() + "' it replaces cannot be removed here.");
      return false;
    }
    replaced.push_back(task);
  }
  return true;
}

// The index of the table in the catalog's task-definition list.
size_t DefinitionTableIndex(std::string_view table) {
  const auto& sections = GetTableCatalog().taskDefinitionSections;
  return static_cast<size_t>(std::find(sections.begin(), sections.end(), table) - sections.begin());
}

// Whether no other valid task has the name in the database, as the open
// transaction sees it: another process may have stored it meanwhile, and
// the same name twice would make a task that no name can pick.
bool NameIsStillFree(CDBMetabase& metabase, const std::string& name) {
  std::string literal;
  int32_t count = 0;
  if (!QuoteSQLValue(name, ToCode(DBColumnType::Text), literal) ||
      !metabase.SelectValue(&count, ToCode(DBColumnType::Long), "Count(*)", std::string(kTaTask.tableName),
                            "Name = " + literal + " AND DBObjectValid = " + metabase.GetTrueLiteral(), ""))
    return false;
  if (count == 1)
    return true;
  LogError("The metabase has a task '" + name + "' already.");
  return false;
}

// The steps of a store inside its transaction, and what it leaves in
// memory to be taken back when the transaction is rolled back.
class DefinitionStore {
public:
  DefinitionStore(CDBMetabase& metabase, CQZMetabase& root) : m_metabase(metabase), m_root(root) {}

  // The replaced tasks removed with their results, each definition's rows
  // stored and its task made an object, each name still free, each task
  // checked as its worker checks it. False, logged, at the first step that
  // fails.
  bool Run(CExtStdioFile& file, const PreparedTaskDefinitions& prepared, const std::vector<CQZTask*>& replaced) {
    for (CQZTask* task : replaced) {
      const std::string name = task->GetName();
      if (!RemoveAndDestroy(task)) {
        LogError("The task '" + name + "' cannot be removed to be replaced.");
        return false;
      }
    }
    for (const PreparedDefinition& definition : prepared.definitions)
      if (!Store(file, definition))
        return false;
    for (const Stored& stored : m_stored)
      if (!NameIsStillFree(m_metabase, stored.definition->taskName) || !Check(stored))
        return false;
    return true;
  }

  // After a rollback: the stored tasks and their rows out of memory again;
  // nothing is sent to the database.
  void DropFromMemory() {
    const CAutoOffOn memoryOnly(ModuleEnvironment::Current().DatabaseAccessEnabled);
    for (auto stored = m_stored.rbegin(); stored != m_stored.rend(); ++stored)
      if (stored->task != nullptr)
        (void)RemoveAndDestroy(stored->task); // what stays goes with its rows below
    if (!m_stored.empty())
      m_metabase.DropTaskDefinitionRowsAbove(m_stored.front().offsets);
    m_stored.clear();
  }

private:
  struct Stored {
    const PreparedDefinition* definition;
    std::vector<int32_t> offsets;
    CQZTask* task;
  };

  // The definition's rows, then its task as the load makes it.
  bool Store(CExtStdioFile& file, const PreparedDefinition& definition) {
    std::vector<int32_t> offsets;
    if (!m_metabase.ImportTaskDefinitionInTransaction(file, offsets)) {
      LogError(definition.Place() + ": its rows were not stored.");
      return false;
    }
    Stored& stored = m_stored.emplace_back(Stored{&definition, std::move(offsets), nullptr});
    auto* row = static_cast<CDBTask*>(TaskTable(m_metabase)->FindByID(StoredKey(stored, kTaTask.tableName)));
    bool linked = row != nullptr;
    if (row != nullptr)
      stored.task = CQZTask::CreateTask(m_root, row, linked);
    if (!linked || (stored.task == nullptr && row != nullptr && HasWorkerFor(SubTypeOf(*row)))) {
      LogError(definition.Place() + ": its task cannot be made from its rows (is its procedure row there?).");
      return false;
    }
    return true;
  }

  // The key the store gave the definition's row of the table: the file's
  // key shifted.
  static int32_t StoredKey(const Stored& stored, std::string_view table) {
    for (const PreparedDefinition::Row& row : stored.definition->rows)
      if (row.table == table)
        return row.key + stored.offsets[DefinitionTableIndex(table)];
    return -1;
  }

  static int32_t SubTypeOf(const CDBTask& row) {
    return row.GetTaskSubType() == nullptr ? -1 : row.GetTaskSubType()->GetID();
  }

  bool Check(const Stored& stored) {
    const bool firstFailure = AppLog::Process().FirstReason().empty();
    WorkerCheckRefusal refusal;
    if (stored.task == nullptr || PassesWorkerCheck(*stored.task, refusal))
      return true;
    // The worker's own lines are logged as it logs them; the reason a
    // user reads first is the refusal with its place in the file.
    if (firstFailure)
      AppLog::Process().ClearFirstReason();
    LogError(PlaceOf(stored, refusal.row) + ": its worker would not start the task: " + refusal.reason);
    return false;
  }

  // The place in the file of a stored row of the definition; the
  // definition's when the row is none of them.
  static std::string PlaceOf(const Stored& stored, const CDBObject* row) {
    if (row == nullptr)
      return stored.definition->Place();
    const std::string table = row->TableNameSQL();
    const size_t index = DefinitionTableIndex(table);
    if (index >= stored.offsets.size())
      return stored.definition->Place();
    return stored.definition->RowPlace(table, row->GetID() - stored.offsets[index]);
  }

  CDBMetabase& m_metabase;
  CQZMetabase& m_root;
  std::vector<Stored> m_stored;
};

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

bool StoreTaskDefinitions(CDBMetabase& metabase, const std::string& path, int& stored, TakenTaskNames taken) {
  stored = 0;
  CQZMetabase* root = CQZMetabase::Current();
  CSortDBObjectArray* tasks = TaskTable(metabase);
  if (tasks == nullptr || root == nullptr || !root->HasTaskLoader()) {
    LogError("The tasks of the metabase are not loaded as objects; the task definitions cannot be checked.");
    return false;
  }
  std::vector<std::string> lines;
  if (!ReadTextFileLinesShared(path, lines)) {
    LogError("The task definition file '" + path + "' cannot be read!");
    return false;
  }
  // Every mistake of the file is found before anything is stored.
  PreparedTaskDefinitions prepared;
  if (!PrepareTaskDefinitions(metabase, lines, taken, prepared))
    return false;
  std::vector<CQZTask*> replaced;
  if (!FindReplacedTasks(*tasks, *root, prepared, replaced))
    return false;
  // A run of a task that is replaced would store its results for a task
  // that is gone: the metabase's lock keeps runs out meanwhile.
  std::optional<GridTaskLock> lock;
  if (!replaced.empty()) {
    lock.emplace(metabase.GetParams(), replaced.front()->GetTaskRecord()->GetID());
    if (!lock->IsHeld()) {
      LogError("The tasks of the file were not stored: another process runs or stores a task of the metabase.");
      return false;
    }
  }
  CExtStdioFile file;
  std::string header;
  if (!file.OpenBytes(prepared.dumpText) || !file.ReadString(header)) {
    LogError("The task definitions of '" + path + "' cannot be read back!");
    return false;
  }
  if (!metabase.BeginTransaction())
    return false;
  DefinitionStore store(metabase, *root);
  if ((!lock || lock->Pin()) && store.Run(file, prepared, replaced) && metabase.CommitTransaction()) {
    stored = static_cast<int>(prepared.definitions.size());
    return true;
  }
  metabase.RollbackTransaction();
  store.DropFromMemory();
  LogError("No task definition of '" + path + "' was stored.");
  return false;
}

} // namespace zelkor
