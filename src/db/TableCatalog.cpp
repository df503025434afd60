/*
 * Checks a table catalog for consistency and publishes it through one global pointer.
 * InstallTableCatalog sets that pointer only after CheckTableCatalog has found the listed names
 * among the registered units; GetTableCatalog reads it and substitutes an empty catalog while it
 * is null. The pointer has no lock, so installation has to come before any concurrent use.
 */
#include "db/TableCatalog.h"

#include <set>
#include <string>

#include "core/files/AppLog.h"

namespace zelkor {

namespace {

// Not owned: the installed catalog, and the arrays its spans view, must outlive every use.
const TableCatalog* g_catalog = nullptr;

bool CheckListed(std::span<const TableUnit> units, std::string_view tableName, std::string_view list) {
  if (FindTableUnit(units, tableName) != nullptr)
    return true;
  LogError("The table list '" + std::string(list) + "' names the table '" + std::string(tableName) +
           "', which no table unit makes!");
  return false;
}

bool CheckNameList(std::span<const TableUnit> units, std::span<const std::string_view> names, std::string_view list) {
  bool sound = true;
  // The check stands left of && so that it runs, and logs, even after an earlier name has failed.
  for (std::string_view name : names)
    sound = CheckListed(units, name, list) && sound;
  return sound;
}

bool CheckUnitsDistinct(std::span<const TableUnit> units, std::string_view list) {
  bool sound = true;
  std::set<std::string_view> names;
  for (const TableUnit& unit : units) {
    // A unit without a maker is not inserted, so its name does not make a later unit of that name
    // a duplicate.
    if (unit.makeTable != nullptr && names.insert(unit.tableName).second)
      continue;
    LogError("The table register '" + std::string(list) + "' holds the table '" + std::string(unit.tableName) +
             "' twice or without a maker!");
    sound = false;
  }
  return sound;
}

// Indexed by reader number, in the order of ImportReader; used only in log texts.
constexpr std::string_view kImportListNames[kImportReaderCount] = {"source sections", "main sections",
                                                                   "task description sections"};

} // namespace

const TableUnit* FindTableUnit(std::span<const TableUnit> units, std::string_view tableName) {
  for (const TableUnit& unit : units)
    if (unit.tableName == tableName)
      return &unit;
  return nullptr;
}

bool CheckTableCatalog(const TableCatalog& catalog) {
  // The two registers are checked apart, so one name may stand in both.
  bool sound = CheckUnitsDistinct(catalog.units, "metabase");
  sound = CheckUnitsDistinct(catalog.knowledgebaseUnits, "knowledge base") && sound;
  sound = CheckNameList(catalog.units, catalog.objectDatabaseOrder, "object database tables") && sound;
  sound = CheckNameList(catalog.units, catalog.metabaseOrder, "metabase tables") && sound;
  if (catalog.groupLoaders.size() != static_cast<size_t>(kMetabaseGroupCount)) {
    LogError("The table catalog has " + std::to_string(catalog.groupLoaders.size()) + " group loaders instead of " +
             std::to_string(kMetabaseGroupCount) + "!");
    sound = false;
  }
  for (const GroupLoader& loader : catalog.groupLoaders)
    for (const LoadStep& step : loader.steps)
      sound = CheckListed(catalog.units, step.tableName, "group loaders") && sound;
  for (int reader = 0; reader < kImportReaderCount; ++reader)
    sound = CheckNameList(catalog.units, catalog.importSections[reader], kImportListNames[reader]) && sound;
  sound = CheckNameList(catalog.units, catalog.resultSections, "result sections") && sound;
  sound = CheckNameList(catalog.units, catalog.taskDefinitionSections, "task definition sections") && sound;
  sound = CheckNameList(catalog.units, catalog.schemaScriptOrder, "schema script tables") && sound;
  return sound;
}

bool InstallTableCatalog(const TableCatalog& catalog) {
  if (!CheckTableCatalog(catalog))
    return false;
  g_catalog = &catalog;
  return true;
}

const TableCatalog& GetTableCatalog() {
  // Even the empty catalog has a loader, without steps, for each group, so indexing groupLoaders
  // by group stays in range before an installation.
  static const GroupLoader kNoLoaders[kMetabaseGroupCount] = {};
  static const TableCatalog kEmpty{{}, {}, {}, kNoLoaders, {}, {}, {}, {}, {}};
  return g_catalog == nullptr ? kEmpty : *g_catalog;
}

} // namespace zelkor
