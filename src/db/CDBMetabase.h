// The metabase: the object database that holds everything the system knows.
// It builds a table for every unit of its member list, reads them group by
// group in the fixed orders of the installed table catalog, and refuses a
// metabase of a newer structure than this program's.
#pragma once

#include <array>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "db/CDBObjectDatabase.h"
#include "db/GlobalMetabase.h"
#include "db/RowHook.h"
#include "db/TableCatalog.h"

namespace zelkor {

class CDBObjectArrayArray;
class CExtStdioFile;
class CSortDBParamsMBArray;
class CTextLongReverseMap;

// Said where a metabase file that a program was given does not exist
// (CDBDatabase::RefuseMissingFile).
inline constexpr const char* kNewMetabaseHint = "a new metabase is made by zelkor-new-metabase";

class CDBMetabase : public CDBObjectDatabase {
public:
  // Builds the registered tables in member order; the tpParamsDB table
  // becomes the database's parameter table.
  CDBMetabase();
  // Destroys the tables in the reverse order.
  ~CDBMetabase() override;

  CSortDBParamsMBArray& GetParams() const { return *m_params; }

  // The whole load: the structure-version gate (a newer metabase, or an
  // older one without both upgrade stages, is refused before anything is
  // written), the parameters, the before-load upgrade, the base data, then
  // each group whose load option is set (every group when upgrading) and
  // the after-load upgrade. False at the first failure, reported.
  [[nodiscard]] bool DBLoadData();
  // One group loader: its tables in its order, each read (or resolved);
  // sets the group's loaded flag on success.
  [[nodiscard]] bool DBLoadGroup(MetabaseGroup group);
  [[nodiscard]] bool DBLoadBaseData();
  // The interpretation tables (the last step resolves the source hypotheses
  // of the data columns, whose misses are reported but do not fail the
  // load), then each result group whose load option is set, or every one
  // with `allResults`.
  [[nodiscard]] bool DBLoadInterpretationData(bool allResults);
  bool IsGroupLoaded(MetabaseGroup group) const { return m_loaded[static_cast<int>(group)]; }
  // The schema upgrade of an older metabase, before and after the reads,
  // through the stages of the process context's upgrade hook. A stage the
  // program does not have refuses (reported) and writes nothing, so an
  // older metabase is never stamped with the current version.
  [[nodiscard]] bool UpdateNovaVerzeBeforeLoad();
  [[nodiscard]] bool UpdateNovaVerzeAfterLoad();
  // Both stages are there.
  static bool CanUpgrade();
  // The load of a task description file (a text dump) while database
  // access is off: the parameters and the base data in memory, then the
  // sections of the three readers in their fixed order; every group then
  // counts as loaded, the result tables staying empty. The file is opened
  // shared when LoadOptions::Current().SharedOpen is set, else exclusively. False,
  // logged, when the file does not open or any step fails; the tables keep
  // the rows read so far.
  [[nodiscard]] bool ImportData(const std::string& path);
  // ImportData from an open file: the bytes-in entry of the load.
  [[nodiscard]] bool ImportDataFrom(CExtStdioFile& file);
  // The task description file of one task, as ImportData reads it: every
  // section of the three readers in their order, the data description
  // whole, the task groups, task and settings tables with the rows that
  // belong to `task` only. False, logged, when a section cannot be written.
  [[nodiscard]] bool ExportTaskDescription(CExtStdioFile& file, const CDBObject& task);
  // The table sections of a grid job's result file: every result table of
  // the catalog's result list in its order, with the valid rows that
  // belong to `task`. False, logged, at the first table that cannot be
  // written; the later tables are left out.
  [[nodiscard]] bool ExportTaskResults(CExtStdioFile& file, const CDBObject& task);
  // Stores the table sections of a result file (read from the first one
  // on) into the database, every key and every reference between result
  // rows shifted past the highest key of its table, so that the rows of
  // several jobs never meet; references to the task and to its description
  // stay as written. Every row keeps the key the shift gave it, and a
  // reference to a row that neither the file nor the metabase holds fails
  // the store (it would be stored as none, leaving the row unlinked). All
  // sections or none: the inserts run in one transaction, and after a
  // failure the rows taken into memory are dropped again. False, logged,
  // when a section does not read, a shifted key leaves the 32-bit range, a
  // reference names no row or a row cannot be stored.
  [[nodiscard]] bool ImportTaskResults(CExtStdioFile& file);
  // ImportTaskResults inside a transaction the caller began and ends, so
  // that several files and other changes commit together: no transaction
  // of its own and no drop after a failure (the caller rolls back and
  // drops the rows above its MarkResultRows). `beforeAdd` as for
  // CSortDBObjectArray::ImportTextToDB.
  [[nodiscard]] bool ImportTaskResultsInTransaction(CExtStdioFile& file, const RowHook& beforeAdd = {});
  // The highest key in memory of each result table of the catalog's result
  // list, in its order: a mark to drop the rows of a failed store back to.
  std::vector<int32_t> MarkResultRows() const;
  // Drops the result rows above the mark from memory, children first; the
  // database is not touched.
  void DropResultRowsAbove(const std::vector<int32_t>& mark);
  // The definition of one task as a text dump: the sections of the
  // catalog's task-definition list with the valid rows that belong to
  // `task`. False, logged, at the first table that cannot be written.
  [[nodiscard]] bool ExportTaskDefinition(CExtStdioFile& file, const CDBObject& task);
  // Stores one task definition of a file (read from its next section on)
  // as ImportTaskResults stores results: keys and the references between
  // the definition's rows shifted past the stored ones, so that the task
  // is a new one beside those there; references to the task's group and
  // to the data description stay as written and must name rows the
  // metabase holds. All rows or none: `accept`, asked once the rows are in,
  // may still refuse them.
  [[nodiscard]] bool ImportTaskDefinition(CExtStdioFile& file, const std::function<bool()>& accept);
  // ImportTaskDefinition inside a transaction the caller began and ends,
  // so that several definitions and other changes commit together: no
  // transaction of its own. A failure drops the rows it took into memory
  // (the caller rolls back). `offsets` gets each task-definition table's
  // key shift in the catalog's order: a stored row's key less its table's
  // shift is the key the file gave it.
  [[nodiscard]] bool ImportTaskDefinitionInTransaction(CExtStdioFile& file, std::vector<int32_t>& offsets);
  // Drops the task-definition rows above the offsets that
  // ImportTaskDefinitionInTransaction gave from memory, children first;
  // the database is not touched.
  void DropTaskDefinitionRowsAbove(const std::vector<int32_t>& offsets);
  // The section readers: each reads the sections of its list in order and
  // sets its group's loaded flag. False at the first section that does not
  // read (reported by its table).
  [[nodiscard]] bool ImportSourceData(CExtStdioFile& file);
  [[nodiscard]] bool ImportMainData(CExtStdioFile& file);
  [[nodiscard]] bool ImportTaskDescriptionData(CExtStdioFile& file);

  // Appends every metabase table in the order of the schema script (the
  // installed catalog's list); a table the metabase lacks is left out.
  void GetSchemaTableList(CDBObjectArrayArray& list) const;
  // Drops the rows of every loaded group, the result groups first and the
  // base data last, and clears the loaded flags; the database is not
  // touched. The parameter rows stay.
  void UnloadAll();

  // The metabase's own tables in member order.
  const std::vector<std::unique_ptr<CSortDBObjectArray>>& GetOwnTables() const { return m_ownTables; }

  bool IsMetabase() const override { return true; }

  // A text usable as a file name that identifies the metabase. While
  // connected through the SQLite or the PostgreSQL driver: the file, or the
  // server, port and database, that the driver reports (never the user or
  // the password), flattened and followed by a hash of the unflattened
  // text, so that two metabases never share a name. Otherwise the file
  // named by DBQ=, FILEDSN= or Database= of a connection string, the DSN,
  // or a generated name. Never a name made only of dots.
  std::string GetDatabaseFileName();
  // The folder of the metabase's local bit-string cache files.
  std::string GetLocalDataCachePath();
  // Forgets the generated name; each load of an unnamed metabase gets a
  // new one.
  void ClearGeneratedName() { m_generatedName.clear(); }

private:
  [[nodiscard]] bool RunLoadStep(const LoadStep& step);
  [[nodiscard]] bool LoadGroupIfWanted(MetabaseGroup group, bool upgrading);
  [[nodiscard]] bool ImportSectionGroup(CExtStdioFile& file, ImportReader reader, MetabaseGroup group);
  // The tables of a list of the catalog in its order; false, logged, when
  // one is missing.
  [[nodiscard]] bool FindSectionTables(std::span<const std::string_view> names,
                                       std::vector<CSortDBObjectArray*>& tables) const;
  // Stores the sections of `tables` with keys shifted (ImportTaskResults);
  // `what` names the rows in the log line of a failure; `refuseMissingRows`
  // as for CSortDBObjectArray::ImportTextToDB.
  [[nodiscard]] bool StoreShiftedSections(CExtStdioFile& file, const std::vector<CSortDBObjectArray*>& tables,
                                          const std::string& what, const std::function<bool()>& accept = {},
                                          bool refuseMissingRows = false);
  // The inserts of StoreShiftedSections in the transaction that is open;
  // false, logged, at the first table that fails.
  [[nodiscard]] bool InsertShiftedSections(CExtStdioFile& file, const std::vector<CSortDBObjectArray*>& tables,
                                           const std::string& what, const CTextLongReverseMap& map,
                                           bool refuseMissingRows, const RowHook& beforeAdd = {});
  // Reports that an older metabase cannot be upgraded; false.
  [[nodiscard]] bool RefuseUpgrade() const;

  std::string m_generatedName;
  std::vector<std::unique_ptr<CSortDBObjectArray>> m_ownTables;
  CSortDBParamsMBArray* m_params = nullptr;
  int32_t m_storedVersion = 0; // VersionDB as the load found it
  std::array<bool, kMetabaseGroupCount> m_loaded{};
};

} // namespace zelkor
