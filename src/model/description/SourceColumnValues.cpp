/*
 * Decides whether the analysed data can be reached and has source columns load their per-row
 * values from it. The connection test is the shared gate: the bulk read refuses quietly without
 * it, while the column check turns its failure into a message. A caller that needs rows must look
 * at the result, since a stopped read leaves the later columns unloaded.
 */
#include "model/description/SourceColumnValues.h"

#include <algorithm>
#include <string>

#include "core/files/AppLog.h"
#include "core/dialogs/CGenerovaniInfoDlgObal.h"
#include "core/dialogs/GenerationProgress.h"
#include "core/process/LoadOptions.h"
#include "core/process/ProcessContext.h"
#include "db/CDBDataMiningDatabase.h"
#include "model/CQZValidator.h"
#include "model/description/CQZDataColumn.h"
#include "model/description/CQZDataTable.h"
#include "model/description/ColumnReadRules.h"
#include "schema/description/CDBDataTable.h"

namespace zelkor {

bool AnalysedDataConnected() {
  const ProcessContext* context = ProcessContext::Current();
  const CDBDataMiningDatabase* database = context == nullptr ? nullptr : context->DataMiningDatabase();
  return database != nullptr && database->IsConnected();
}

bool ReadSourceColumnValues(const CQZDataTable& matrix, const std::vector<CQZDataColumn*>& columns) {
  // Values already in memory need neither a connection nor the row limit; an empty column list
  // also succeeds here.
  if (std::all_of(columns.begin(), columns.end(), [](const CQZDataColumn* c) { return c->ValuesLoaded(); }))
    return true;
  // The connection test also proves that a current process context exists, which the dereference
  // below relies on. The limit is inclusive: 250000 rows are still read, 250001 are not.
  if (!AnalysedDataConnected() || matrix.GetDataTableRecord()->GetRecordCount() > kColumnRowValuesRecordsMax)
    return false;
  GenerationProgress& progress = ProcessContext::Current()->Progress();
  CGenerovaniInfoDlgObal step(progress, "Reading columns data from database", static_cast<int32_t>(columns.size()));
  for (CQZDataColumn* column : columns) {
    if (progress.CheckGenerationInterrupt())
      return false;
    // Starts at false for each column, and a raised flag counts as failure even when the load
    // itself returned true.
    bool interrupted = false;
    if (!column->EnsureValuesLoaded(interrupted) || interrupted)
      return false;
    step.StepIt();
  }
  return true;
}

bool CheckOnlineColumn(CQZValidator& validator, std::string_view kind, std::string_view name) {
  if (AnalysedDataConnected())
    return true;
  const std::string text = std::string(kind) +
                           " data columns are available only with on-line connection to analyzed data database! ('" +
                           std::string(name) + "')";
  validator.AddError(text);
  LogError(text);
  if (!LoadOptions::Current().Quiet && !validator.IsSilent())
    ShowErrorMessage(text);
  return false;
}

} // namespace zelkor
