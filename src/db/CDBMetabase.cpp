/*
 * Loads, unloads, imports and exports the tables of a metabase, following the lists of the table
 * catalog instead of code for each table. DBLoadData checks the stored version, then reads the
 * parameters, the base data and the other groups, with upgrade hooks around them for an older
 * metabase; with database access off it reads a text dump instead. Finished groups are marked in
 * m_loaded, which UnloadAll walks backwards. Task results and definitions are imported with their
 * keys shifted above the existing ones, and the same offsets tell which rows to drop from memory
 * after a failure. The last functions derive the name of the local cache folder from the
 * connection.
 */
#include "db/CDBMetabase.h"

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <exception>
#include <vector>

#include "core/files/AppLog.h"
#include "core/files/CExtStdioFile.h"
#include "core/arrays/CTextLongReverseMap.h"
#include "core/files/CTraceScope.h"
#include "core/files/FilePaths.h"
#include "core/process/LoadOptions.h"
#include "core/process/ModuleEnvironment.h"
#include "core/process/ProcessContext.h"
#include "core/texts/Texts.h"
#include "db/CDBColumnArray.h"
#include "db/CDBColumnRef.h"
#include "db/CDBObjectArrayArray.h"
#include "db/CDBObjectGroup.h"
#include "db/CSortDBParamsMBArray.h"
#include "db/ConnectionText.h"
#include "db/DatabaseSwitches.h"
#include "db/TextDump.h"

namespace zelkor {

namespace {


// The text after `key` up to the next ';' in an upper-cased copy; empty
// when the key is absent.
std::string TakeAttribute(const std::string& upper, std::string_view key) {
  const size_t at = upper.find(key);
  if (at == std::string::npos)
    return {};
  const size_t begin = at + key.size();
  const size_t end = upper.find(';', begin);
  // The last attribute may lack a closing ';', and then the rest of the text is taken.
  // "DBQ=C:\X.MDB;UID=A" with the key "DBQ=" gives "C:\X.MDB".
  return upper.substr(begin, end == std::string::npos ? std::string::npos : end - begin);
}

// An empty text does not count as dots; GetDatabaseFileName handles it separately.
bool IsOnlyDots(const std::string& text) { return !text.empty() && text.find_first_not_of('.') == std::string::npos; }

// Path separators and dots of a name taken from a connection become
// '_' and '-', so that the name stays one folder inside its parent.
void FlattenPath(std::string& name) {
  // "/srv/a.db" becomes "_srv_a-db".
  std::replace(name.begin(), name.end(), '/', '_');
  std::replace(name.begin(), name.end(), '\\', '_');
  std::replace(name.begin(), name.end(), '.', '-');
}

// What the open connection is connected to, as its driver reports it: the
// SQLite file, or the PostgreSQL server, port and database. Never the user
// or the password. Empty for other drivers.
std::string ConnectedIdentity(DriverKind kind, const std::string& reported) {
  if (kind == DriverKind::SQLite)
    return FindConnectAttribute(reported, "Database");
  if (kind != DriverKind::PostgreSQL)
    return {};
  const std::string database = FindConnectAttribute(reported, "Database");
  // Without a database name the identity is empty, so GetDatabaseFileName falls back to the
  // connect string or the DSN. A complete one reads like "db1:5432:sales".
  if (database.empty())
    return {};
  return FindConnectAttribute(reported, "Server") + ":" + FindConnectAttribute(reported, "Port") + ":" + database;
}

// 32-bit FNV-1a: flattening may map two identities onto one text, the
// hash of the unflattened identity keeps their folders apart.
uint32_t IdentityHash(std::string_view text) {
  uint32_t hash = 2166136261u;
  // Bytes are taken as unsigned char so that those above 127 are not sign-extended into the hash,
  // and the multiplication wraps modulo 2^32. "a.b" and "a-b" both flatten to "a-b" but hash
  // differently.
  for (unsigned char c : text) {
    hash ^= c;
    hash *= 16777619u;
  }
  return hash;
}

} // namespace

// The tables must be built first, because m_params is then looked up among them. It is a borrowed
// pointer into m_ownTables and stays null when the catalog yields no parameter table, which the
// load functions check.
CDBMetabase::CDBMetabase() {
  BuildTables(GetTableCatalog().metabaseOrder, m_ownTables);
  m_params = static_cast<CSortDBParamsMBArray*>(FindTableOf<CDBParams>(this));
  SetParamsTable(m_params);
}

CDBMetabase::~CDBMetabase() {
  // The base class lets go of the parameter table first, since DestroyTables frees the object it
  // points to.
  SetParamsTable(nullptr);
  DestroyTables(m_ownTables);
}

namespace {

// Holds the database's loading flag on and restores it.
class LoadingScope {
public:
  // The earlier value is saved before the flag is set, so scopes can nest: when
  // DBLoadInterpretationData calls DBLoadGroup, the end of the inner scope leaves the flag on for
  // the outer one.
  explicit LoadingScope(CDBObjectDatabase& database) : m_database(database), m_was(database.IsLoading()) {
    m_database.SetLoading(true);
  }
  ~LoadingScope() { m_database.SetLoading(m_was); }
  LoadingScope(const LoadingScope&) = delete;
  LoadingScope& operator=(const LoadingScope&) = delete;

private:
  CDBObjectDatabase& m_database;
  bool m_was;
};

// The load option of each group, in the order of MetabaseGroup; the base
// data are always loaded.
bool IsLoadOptionSet(MetabaseGroup group) {
  // Indexed by the numeric value of the group, so a new group needs its entry at the matching
  // place. A null entry means that no option governs the group.
  static constexpr bool LoadOptions::*kOptions[] = {
      nullptr,
      &LoadOptions::SourceData,
      &LoadOptions::BackgroundKnowledge,
      &LoadOptions::MainData,
      &LoadOptions::LaqData,
      &LoadOptions::TaskDescription,
      &LoadOptions::Interpretation,
      &LoadOptions::FTResult,
      &LoadOptions::KLResult,
      &LoadOptions::CFResult,
      &LoadOptions::DKResult,
      &LoadOptions::DCResult,
      &LoadOptions::DFResult,
      &LoadOptions::AFResult,
      &LoadOptions::ETResult,
      &LoadOptions::MCResult,
      &LoadOptions::TaskPooler,
      &LoadOptions::GridPooler,
      &LoadOptions::ReverseDredger,
      &LoadOptions::QZWorkspace,
  };
  // Catches a missing or surplus entry at compile time, but not two entries in the wrong order.
  static_assert(std::size(kOptions) == kMetabaseGroupCount);
  bool LoadOptions::*option = kOptions[static_cast<int>(group)];
  return option == nullptr || LoadOptions::Current().*option;
}

// DBLoadInterpretationData loads these after its own steps, and ImportDataFrom marks them as
// loaded.
constexpr MetabaseGroup kResultGroups[] = {
    MetabaseGroup::FTResult, MetabaseGroup::KLResult, MetabaseGroup::CFResult,
    MetabaseGroup::DKResult, MetabaseGroup::DCResult, MetabaseGroup::DFResult,
    MetabaseGroup::AFResult, MetabaseGroup::ETResult, MetabaseGroup::MCResult,
};

// The groups DBLoadData reads after the base data, in its order.
constexpr MetabaseGroup kLoadOrder[] = {
    MetabaseGroup::Source,      MetabaseGroup::BackgroundKnowledge, MetabaseGroup::Main,
    MetabaseGroup::Laq,         MetabaseGroup::TaskDescription,     MetabaseGroup::Interpretation,
    MetabaseGroup::TaskPooler,  MetabaseGroup::GridPooler,          MetabaseGroup::ReverseDredger,
    MetabaseGroup::QZWorkspace,
};

void ReportLoadError(const std::string& message) {
  LogError(message);
  if (!LoadOptions::Current().Quiet)
    ShowErrorMessage(message);
}

} // namespace

// A table the metabase lacks fails the step and with it the whole group. A Read step loads the
// table's own rows; another action runs the table's special loader step.
bool CDBMetabase::RunLoadStep(const LoadStep& step) {
  CSortDBObjectArray* table = FindTableByName(step.tableName);
  if (table == nullptr) {
    LogError("The metabase has no table '" + std::string(step.tableName) + "' to load!");
    return false;
  }
  return step.action == LoadAction::Read ? table->Load() : table->RunLoaderStep();
}

bool CDBMetabase::DBLoadGroup(MetabaseGroup group) {
  // Interpretation data have their own loader because the result groups follow them. Passing false
  // leaves the choice of result groups to the load options.
  if (group == MetabaseGroup::Interpretation)
    return DBLoadInterpretationData(false);
  LoadingScope loading(*this);
  const GroupLoader& loader = GetTableCatalog().groupLoaders[static_cast<int>(group)];
  const std::string_view trace = loader.traceText;
  // Held by pointer so that the trace lasts until the function returns, yet is opened only for a
  // group that has a trace text.
  std::unique_ptr<CTraceScope> scope;
  if (!trace.empty())
    scope = std::make_unique<CTraceScope>(trace, IsThreadGateOpen());
  for (const LoadStep& step : loader.steps)
    if (!RunLoadStep(step))
      return false;
  // Base and source data also set a flag of their own on the database. This and the mark in
  // m_loaded come only after the last step, so a group that failed half-way never counts as
  // loaded.
  if (group == MetabaseGroup::Base)
    SetBaseDataLoaded(true);
  if (group == MetabaseGroup::Source)
    SetValuesLoaded(true);
  m_loaded[static_cast<int>(group)] = true;
  return true;
}

void CDBMetabase::GetSchemaTableList(CDBObjectArrayArray& list) const {
  // A catalog name without a table is skipped here, whereas loading or exporting such a name is an
  // error.
  for (std::string_view name : GetTableCatalog().schemaScriptOrder)
    if (CSortDBObjectArray* table = FindTableByName(name))
      list.Add(table);
}

void CDBMetabase::UnloadAll() {
  // Later groups refer to earlier ones, and within a group later tables to
  // earlier ones: rows go before the rows they refer to.
  for (int group = kMetabaseGroupCount - 1; group >= 0; --group) {
    if (!m_loaded[static_cast<size_t>(group)])
      continue;
    const std::span<const LoadStep> steps = GetTableCatalog().groupLoaders[static_cast<size_t>(group)].steps;
    // If a group reads A and then B, B is emptied before A, because rows of B may refer to rows of
    // A.
    for (auto step = steps.rbegin(); step != steps.rend(); ++step) {
      CSortDBObjectArray* table = FindTableByName(step->tableName);
      // Only Read steps are undone; the other steps are passed over.
      if (table == nullptr || step->action != LoadAction::Read)
        continue;
      // A group array gives up its reference to the root row while that row still exists.
      if (auto* groups = dynamic_cast<CSortDBObjectGroupArray*>(table))
        groups->ClearRootReference();
      table->RemoveAllRows();
    }
    m_loaded[static_cast<size_t>(group)] = false;
  }
  SetBaseDataLoaded(false);
  SetValuesLoaded(false);
}

bool CDBMetabase::DBLoadBaseData() { return DBLoadGroup(MetabaseGroup::Base); }

// Reads the interpretation tables first, then each result group that is wanted: all of them when
// allResults is set, otherwise those whose load option is on. The Interpretation group is marked
// only when every one of these succeeded, though result groups finished before a failure keep
// their own marks.
bool CDBMetabase::DBLoadInterpretationData(bool allResults) {
  LoadingScope loading(*this);
  const GroupLoader& loader = GetTableCatalog().groupLoaders[static_cast<int>(MetabaseGroup::Interpretation)];
  CTraceScope scope(loader.traceText, IsThreadGateOpen());
  for (const LoadStep& step : loader.steps)
    if (!RunLoadStep(step))
      return false;
  for (MetabaseGroup group : kResultGroups)
    if ((allResults || IsLoadOptionSet(group)) && !DBLoadGroup(group))
      return false;
  m_loaded[static_cast<int>(MetabaseGroup::Interpretation)] = true;
  return true;
}

// An upgrade overrides the load options, so that the after-load stage finds every group in memory.
// A group that is not wanted counts as success.
bool CDBMetabase::LoadGroupIfWanted(MetabaseGroup group, bool upgrading) {
  if (!upgrading && !IsLoadOptionSet(group))
    return true;
  if (group == MetabaseGroup::Interpretation)
    return DBLoadInterpretationData(upgrading);
  return DBLoadGroup(group);
}

bool CDBMetabase::DBLoadData() {
  // A name generated for an earlier connection is forgotten, so a nameless connection gets a fresh
  // cache folder name with each load.
  ClearGeneratedName();
  // With database access off, the DSN is taken as the path of a text dump.
  if (!ModuleEnvironment::Current().DatabaseAccessEnabled)
    return ImportData(GetDSN());
  CTraceScope scope("CDBMetabase::DBLoadData", IsThreadGateOpen());
  if (m_params == nullptr)
    return false;
  // The stored version decides before the parameter table makes any
  // missing row, so a metabase this program refuses stays as it was.
  int32_t stored = kMetabaseVersion;
  const std::string table = CDBParams::TableName();
  const std::string key = CDBParams::ColumnIDName();
  (void)SelectValue(&stored, 4, "longValue", table, "Name = 'VersionDB'", key); // no row yet: a new metabase
  // If kMetabaseVersion were 50, a stored 51 would be refused, 50 loaded plainly and 49 upgraded.
  // Without a version row the variable keeps its initial value and the metabase counts as current.
  if (stored > kMetabaseVersion) {
    ReportLoadError("The Zelkor module you are using is obsolete. Please download a new version!");
    return false;
  }
  const bool upgrading = stored < kMetabaseVersion;
  // Must be set before the check below, because RefuseUpgrade names this version in its message.
  m_storedVersion = stored;
  if (upgrading && !CanUpgrade())
    return RefuseUpgrade();
  // The ladder reads the type names, SendCommit and the version row.
  if (!m_params->Load())
    return false;
  // At this point only the parameters are in memory. The first stage runs before any other table
  // is read, so that it can change the database's structure ahead of the loads that depend on it.
  if (upgrading && !UpdateNovaVerzeBeforeLoad())
    return false;
  if (!DBLoadBaseData())
    return false;
  for (MetabaseGroup group : kLoadOrder)
    if (!LoadGroupIfWanted(group, upgrading))
      return false;
  // The second stage needs the loaded rows and so comes after the last group.
  if (upgrading && !UpdateNovaVerzeAfterLoad())
    return false;
  return true;
}

// Without both stages an older metabase is refused untouched, after the
// load as before it, so that nothing ever stamps a metabase current that was
// not brought up to date.
bool CDBMetabase::RefuseUpgrade() const {
  // The result is always false, so that callers can return it directly as their own failure.
  ReportLoadError("The metabase has the structure version " + std::to_string(m_storedVersion) + ", older than " +
                  std::to_string(kMetabaseVersion) +
                  ", and this program cannot upgrade it yet. The metabase was not changed.");
  return false;
}

namespace {

// Without a process context the hook is empty, both stages are null and CanUpgrade says no. The
// hook is fetched anew on each call, which is why the two stage functions check for null again.
MetabaseUpgradeHook CurrentUpgradeHook() {
  const ProcessContext* context = ProcessContext::Current();
  return context != nullptr ? context->UpgradeHook() : MetabaseUpgradeHook{};
}

} // namespace

bool CDBMetabase::CanUpgrade() {
  const MetabaseUpgradeHook hook = CurrentUpgradeHook();
  return hook.beforeLoad != nullptr && hook.afterLoad != nullptr;
}

bool CDBMetabase::UpdateNovaVerzeBeforeLoad() {
  const MetabaseUpgradeHook hook = CurrentUpgradeHook();
  return hook.beforeLoad != nullptr ? hook.beforeLoad(*this) : RefuseUpgrade();
}

bool CDBMetabase::UpdateNovaVerzeAfterLoad() {
  const MetabaseUpgradeHook hook = CurrentUpgradeHook();
  return hook.afterLoad != nullptr ? hook.afterLoad(*this) : RefuseUpgrade();
}

bool CDBMetabase::ImportData(const std::string& path) {
  CTraceScope scope("CDBMetabase::ImportData - " + path, IsThreadGateOpen());
  // The SharedOpen option decides whether other programs may have the dump open at the same time.
  const auto sharing =
      LoadOptions::Current().SharedOpen ? CExtStdioFile::Sharing::Shared : CExtStdioFile::Sharing::Exclusive;
  CExtStdioFile file;
  if (!file.Open(path, CExtStdioFile::Mode::Read, sharing)) {
    LogError("The text dump '" + path + "' cannot be opened!");
    return false;
  }
  return ImportDataFrom(file);
}

// The sections are read from one file in a fixed order: source data, main data, task description.
// Parameters and base data come from their own tables first, as the dump's rows may rest on them.
// An exception from any of these steps is logged and turned into false.
bool CDBMetabase::ImportDataFrom(CExtStdioFile& file) {
  try {
    if (m_params == nullptr || !m_params->Load() || !DBLoadBaseData())
      return false;
    if (!ImportSourceData(file) || !ImportMainData(file) || !ImportTaskDescriptionData(file))
      return false;
  } catch (const std::exception& error) {
    LogError(std::string("The text dump could not be read: ") + error.what());
    return false;
  }
  // A task description carries no interpretation or results: those tables
  // start empty and count as loaded.
  m_loaded[static_cast<int>(MetabaseGroup::Interpretation)] = true;
  for (MetabaseGroup group : kResultGroups)
    m_loaded[static_cast<int>(group)] = true;
  return true;
}

// The reader selects the catalog's list of sections, the group says what to mark as loaded
// afterwards. All tables are looked up before anything is read, so an unknown name fails with the
// file position unmoved.
bool CDBMetabase::ImportSectionGroup(CExtStdioFile& file, ImportReader reader, MetabaseGroup group) {
  LoadingScope loading(*this);
  std::vector<CSortDBObjectArray*> tables;
  for (std::string_view name : GetTableCatalog().importSections[static_cast<int>(reader)]) {
    CSortDBObjectArray* table = FindTableByName(name);
    if (table == nullptr) {
      LogError("The metabase has no table '" + std::string(name) + "' to read from the text dump!");
      return false;
    }
    tables.push_back(table);
  }
  if (!ImportDumpSections(file, tables))
    return false;
  if (group == MetabaseGroup::Source)
    SetValuesLoaded(true);
  m_loaded[static_cast<int>(group)] = true;
  return true;
}

// Writes the sections of every import reader in turn. It stops at the first failure, and sections
// written before it remain in the file, so a false result means the file is incomplete.
bool CDBMetabase::ExportTaskDescription(CExtStdioFile& file, const CDBObject& task) {
  for (int reader = 0; reader < kImportReaderCount; ++reader) {
    // The data description serves every task of the file alike.
    const CDBObject* owner = reader == static_cast<int>(ImportReader::Source) ? nullptr : &task;
    for (std::string_view name : GetTableCatalog().importSections[reader]) {
      CSortDBObjectArray* table = FindTableByName(name);
      if (table == nullptr) {
        LogError("The metabase has no table '" + std::string(name) + "' to write to the text dump!");
        return false;
      }
      if (!table->ExportText(file, owner))
        return false;
    }
  }
  return true;
}

// Appends to `tables` in the order of the names and does not empty it first. After a failure it
// holds the tables found so far.
bool CDBMetabase::FindSectionTables(std::span<const std::string_view> names,
                                    std::vector<CSortDBObjectArray*>& tables) const {
  for (std::string_view name : names) {
    CSortDBObjectArray* table = FindTableByName(name);
    if (table == nullptr) {
      LogError("The metabase has no table '" + std::string(name) + "' for its text dump!");
      return false;
    }
    tables.push_back(table);
  }
  return true;
}

// The tables are looked up before the first is written, so a missing one leaves the file
// untouched. ImportTaskResults uses the same catalog list, which keeps both sides in the same
// order.
bool CDBMetabase::ExportTaskResults(CExtStdioFile& file, const CDBObject& task) {
  std::vector<CSortDBObjectArray*> tables;
  if (!FindSectionTables(GetTableCatalog().resultSections, tables))
    return false;
  for (CSortDBObjectArray* table : tables)
    if (!table->ExportText(file, &task))
      return false;
  return true;
}

namespace {

// The highest key of the table in memory and in the database; 0 for none.
int32_t HighestKey(CDBObjectDatabase& database, const CSortDBObjectArray& table, const std::string& keyName) {
  // NewID is one above the highest key in memory, but a table that is not fully loaded may have
  // higher keys in the database. With NewID 13 and a stored maximum of 40 the result is 40, so key
  // 1 of a file becomes 41.
  int32_t highest = table.NewID() - 1;
  int32_t stored = 0;
  // No stored row reads as NULL, which converts to 0.
  if (database.SelectValue(&stored, ToCode(DBColumnType::Long), "Max(" + keyName + ")", table.GetTableName(), "", ""))
    highest = std::max(highest, stored);
  return highest;
}

// The key offsets of shifted sections: each table's key name, and the name of
// each reference from one of the tables to another (a parent row of the
// same table, say) under the referenced table's offset.
void SectionKeyOffsets(CDBObjectDatabase& database, const std::vector<CSortDBObjectArray*>& tables,
                      std::vector<int32_t>& offsets, CTextLongReverseMap& map) {
  // One unstored row per table, made only to ask for its key name and columns.
  std::vector<std::unique_ptr<CDBObject>> samples;
  for (CSortDBObjectArray* table : tables) {
    samples.push_back(table->NewObject());
    const std::string keyName = samples.back() == nullptr ? std::string() : samples.back()->ColumnIDNameSQL();
    // A table without a row or key name still gets an entry, because offsets are matched to tables
    // by index.
    offsets.push_back(keyName.empty() ? 0 : HighestKey(database, *table, keyName));
    if (!keyName.empty())
      map.Add(keyName, offsets.back());
  }
  // References are gathered in a second pass, when every table's own key is in the map and cannot
  // be displaced by a reference of the same name.
  for (const std::unique_ptr<CDBObject>& sample : samples) {
    if (sample == nullptr)
      continue;
    CDBColumnArray columns(nullptr);
    sample->DeclareColumns(columns);
    for (size_t i = 0; i < columns.GetSize(); ++i) {
      const auto* reference = dynamic_cast<const CDBColumnRef*>(&columns.GetAt(i));
      if (reference == nullptr)
        continue;
      // A name already there (a table's own key) keeps its offset.
      const auto referenced = std::find(tables.begin(), tables.end(), reference->GetTable());
      // A reference to a table outside the list is not entered, since that table's keys are not
      // shifted. If table A has offset 40 and B has 7, a column of B that refers to A is entered
      // with 40.
      if (referenced != tables.end())
        map.Add(reference->GetSQLName(), offsets[referenced - tables.begin()]);
    }
  }
}

// Drops the rows above `offset` that a failed store took into memory,
// the tables in reverse order so that children go before their parents.
void DropStoredRows(const std::vector<CSortDBObjectArray*>& tables, const std::vector<int32_t>& offsets) {
  for (size_t i = tables.size(); i-- > 0;) {
    CSortDBObjectArray& table = *tables[i];
    // Relies on rows standing in ascending key order, so the last one has the highest key. With
    // offset 40 and the keys 39, 40, 41 and 42, it drops 42 and 41 and stops at 40.
    while (!table.IsEmpty() && table.GetLast()->GetID() > offsets[i]) {
      CDBObject* row = table.GetLast();
      // The parent must forget the row before the table retires it, or it would keep a link to a
      // row that is gone.
      row->UnlinkFromParent();
      table.RetireRow(row);
    }
  }
}

} // namespace

bool CDBMetabase::ImportTaskResults(CExtStdioFile& file) {
  std::vector<CSortDBObjectArray*> tables;
  // A reference to no row would be stored as NULL and leave the row
  // unlinked: such a file is refused whole.
  return FindSectionTables(GetTableCatalog().resultSections, tables) &&
         StoreShiftedSections(file, tables, "The results of the file", {}, true);
}

// For a caller that has already opened a transaction. Nothing is undone here on failure: the
// caller rolls back, and takes a mark with MarkResultRows beforehand to clear memory with
// DropResultRowsAbove.
bool CDBMetabase::ImportTaskResultsInTransaction(CExtStdioFile& file, const RowHook& beforeAdd) {
  std::vector<CSortDBObjectArray*> tables;
  if (!FindSectionTables(GetTableCatalog().resultSections, tables))
    return false;
  std::vector<int32_t> offsets;
  CTextLongReverseMap map("SectionKeyOffsets");
  SectionKeyOffsets(*this, tables, offsets, map);
  return InsertShiftedSections(file, tables, "The results of the file", map, true, beforeAdd);
}

// Notes the highest key in memory for each result table, in catalog order. A missing table gets 0
// so that the positions still match when DropResultRowsAbove reads them.
std::vector<int32_t> CDBMetabase::MarkResultRows() const {
  std::vector<int32_t> mark;
  for (std::string_view name : GetTableCatalog().resultSections) {
    const CSortDBObjectArray* table = FindTableByName(name);
    mark.push_back(table == nullptr ? 0 : table->NewID() - 1);
  }
  return mark;
}

void CDBMetabase::DropResultRowsAbove(const std::vector<int32_t>& mark) {
  std::vector<CSortDBObjectArray*> tables;
  for (std::string_view name : GetTableCatalog().resultSections)
    tables.push_back(FindTableByName(name));
  std::vector<int32_t> kept(mark);
  // Entries absent from a shorter mark become 0, which drops every row with a positive key from
  // that table.
  kept.resize(tables.size(), 0);
  // A table the catalog lists but the metabase lacks has no rows to drop.
  for (size_t i = tables.size(); i-- > 0;)
    if (tables[i] == nullptr) {
      // The same position is erased from both lists to keep them parallel. Going from the back
      // leaves the positions still to be visited unchanged.
      tables.erase(tables.begin() + static_cast<std::ptrdiff_t>(i));
      kept.erase(kept.begin() + static_cast<std::ptrdiff_t>(i));
    }
  DropStoredRows(tables, kept);
}

bool CDBMetabase::ExportTaskDefinition(CExtStdioFile& file, const CDBObject& task) {
  std::vector<CSortDBObjectArray*> tables;
  if (!FindSectionTables(GetTableCatalog().taskDefinitionSections, tables))
    return false;
  for (CSortDBObjectArray* table : tables)
    if (!table->ExportText(file, &task))
      return false;
  return true;
}

// `accept` is asked after the rows are inserted but before the commit, so it can inspect them and
// still have everything undone by returning false.
bool CDBMetabase::ImportTaskDefinition(CExtStdioFile& file, const std::function<bool()>& accept) {
  std::vector<CSortDBObjectArray*> tables;
  return FindSectionTables(GetTableCatalog().taskDefinitionSections, tables) &&
         StoreShiftedSections(file, tables, "The rows of the task definition", accept, true);
}

// Fills `offsets` so that the caller can pass them to DropTaskDefinitionRowsAbove if its
// transaction is undone later. When the insert itself fails, the rows are removed from memory
// here, and the database side is left to the caller's rollback.
bool CDBMetabase::ImportTaskDefinitionInTransaction(CExtStdioFile& file, std::vector<int32_t>& offsets) {
  std::vector<CSortDBObjectArray*> tables;
  if (!FindSectionTables(GetTableCatalog().taskDefinitionSections, tables))
    return false;
  // SectionKeyOffsets appends, so leftovers would put the offsets out of step with the tables.
  offsets.clear();
  CTextLongReverseMap map("SectionKeyOffsets");
  SectionKeyOffsets(*this, tables, offsets, map);
  if (InsertShiftedSections(file, tables, "The rows of the task definition", map, true))
    return true;
  DropStoredRows(tables, offsets);
  return false;
}

void CDBMetabase::DropTaskDefinitionRowsAbove(const std::vector<int32_t>& offsets) {
  std::vector<CSortDBObjectArray*> tables;
  // Offsets that do not match the list of tables drop nothing, as they could not be assigned to
  // the right table.
  if (FindSectionTables(GetTableCatalog().taskDefinitionSections, tables) && offsets.size() == tables.size())
    DropStoredRows(tables, offsets);
}

bool CDBMetabase::StoreShiftedSections(CExtStdioFile& file, const std::vector<CSortDBObjectArray*>& tables,
                                       const std::string& what, const std::function<bool()>& accept,
                                       bool refuseMissingRows) {
  std::vector<int32_t> offsets;
  CTextLongReverseMap map("SectionKeyOffsets");
  // The offsets must be taken before the first insert; afterwards the highest keys would include
  // the new rows, and DropStoredRows would find nothing to remove.
  SectionKeyOffsets(*this, tables, offsets, map);
  if (!BeginTransaction())
    return false;
  if (!InsertShiftedSections(file, tables, what, map, refuseMissingRows)) {
    // A rollback restores only the database. The rows that the import put into memory have to be
    // dropped separately, here and in the branches below.
    RollbackTransaction();
    DropStoredRows(tables, offsets);
    return false;
  }
  if (accept && !accept()) {
    RollbackTransaction();
    DropStoredRows(tables, offsets);
    LogError(what + " were not stored.");
    return false;
  }
  if (CommitTransaction())
    return true;
  // A failed commit has already lost the work in the database, so no rollback follows and only
  // memory is cleared.
  DropStoredRows(tables, offsets);
  return false;
}

// Fills the tables in list order from the one file and stops at the first that fails. It neither
// opens a transaction nor cleans up, which is left to the callers.
bool CDBMetabase::InsertShiftedSections(CExtStdioFile& file, const std::vector<CSortDBObjectArray*>& tables,
                                        const std::string& what, const CTextLongReverseMap& map,
                                        bool refuseMissingRows, const RowHook& beforeAdd) {
  bool cancelled = false;
  for (CSortDBObjectArray* table : tables) {
    if (!table->ImportTextToDB(file, map, nullptr, cancelled, refuseMissingRows, beforeAdd)) {
      LogError(what + " were not stored: the table '" + table->GetTableName() + "' failed!");
      return false;
    }
  }
  return true;
}

// This and the next two functions each pair a reader's section list with the group it fills;
// ImportDataFrom calls them in this order.
bool CDBMetabase::ImportSourceData(CExtStdioFile& file) {
  return ImportSectionGroup(file, ImportReader::Source, MetabaseGroup::Source);
}

bool CDBMetabase::ImportMainData(CExtStdioFile& file) {
  return ImportSectionGroup(file, ImportReader::Main, MetabaseGroup::Main);
}

bool CDBMetabase::ImportTaskDescriptionData(CExtStdioFile& file) {
  return ImportSectionGroup(file, ImportReader::TaskDescription, MetabaseGroup::TaskDescription);
}

// Tries the identity reported by the open connection, then a file or database attribute of the
// connect string, then the DSN, and last a generated name. The result can therefore change when
// the connection is opened or closed.
std::string CDBMetabase::GetDatabaseFileName() {
  std::string name;
  const std::string identity =
      IsOpen() ? ConnectedIdentity(GetDriverKind(), Connection().CompletedConnectString()) : std::string();
  if (!identity.empty()) {
    name = identity;
    FlattenPath(name);
    // A dash, eight hexadecimal digits and the closing null take 10 of the 16 bytes.
    char hash[16];
    std::snprintf(hash, sizeof hash, "-%08x", static_cast<unsigned>(IdentityHash(identity)));
    name += hash;
  } else if (UsesConnectString()) {
    // Upper-casing lets the keys match in any spelling, and it also makes the resulting name upper
    // case. The first key with a non-empty value wins.
    const std::string upper = AsciiUpper(GetConnectString());
    for (std::string_view key : {"DBQ=", "FILEDSN=", "DATABASE="}) {
      name = TakeAttribute(upper, key);
      if (!name.empty())
        break;
    }
    FlattenPath(name);
  } else {
    name = GetDSN();
  }
  // A name of dots would lead the cache folder out of its parent.
  if (IsOnlyDots(name))
    name.clear();
  if (name.empty()) {
    // The generated name is kept, so repeated calls lead to the same folder until
    // ClearGeneratedName.
    if (m_generatedName.empty()) {
      const auto ticks =
          std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch());
      char buffer[40];
      // Process number and clock milliseconds in hexadecimal, the latter cut to 32 bits: process
      // 4660 at 255 ms gives "1234-ff".
      std::snprintf(buffer, sizeof buffer, "%x-%x", static_cast<unsigned>(getpid()),
                    static_cast<unsigned>(ticks.count()));
      m_generatedName = buffer;
    }
    name = m_generatedName;
  }
  std::replace(name.begin(), name.end(), ' ', '_');
  (void)MakeValidFileName(name); // always true
  return name;
}

std::string CDBMetabase::GetLocalDataCachePath() {
  // The parts are simply joined, so InstallRoot must end with a separator. The returned path has
  // none at its end.
  return ModuleEnvironment::Current().InstallRoot + "LocalDataCache/" + GetDatabaseFileName();
}

} // namespace zelkor
