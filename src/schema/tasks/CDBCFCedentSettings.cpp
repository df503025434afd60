/*
 * Locates the task lists that hold a CF cedent and instantiates the shared attribute-cedent copy
 * templates for CF rows.
 */
#include "schema/tasks/CDBCFCedentSettings.h"

#include "schema/tasks/CDBCFLiteralSettings.h"
#include "schema/tasks/CDBTaskCF.h"
#include "schema/tasks/CDBTaskDC.h"

namespace zelkor {

// The slots are fixed, CF first and SDCF second: a task with only an SDCF row yields null and then
// that row's list, so callers must check each slot.
std::array<DBChildList<CDBCFCedentSettings>*, 2> CDBCFCedentSettings::ProcedureLists(const CDBTask& task, int32_t) {
  CDBTaskCF* cfRow = CDBTaskCF::ProcedureRowOf(&task);
  CDBTaskDC* dcRow = CDBTaskDC::ProcedureRowOf(&task);
  return {cfRow == nullptr ? nullptr : &cfRow->Cedents(), dcRow == nullptr ? nullptr : &dcRow->Cedents()};
}

bool CopyCFCedentsToTask(CDBTask& target, const DBChildList<CDBCFCedentSettings>& cedents) {
  return CopyAttributeCedentsToTask(target, cedents);
}

bool CopyCFLiteralsToCedent(CDBCFCedentSettings& target, CDBCFCedentSettings& source) {
  return CopyAttributeLiteralsToCedent(target, source);
}

} // namespace zelkor
