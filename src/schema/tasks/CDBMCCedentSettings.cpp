/*
 * Finds the one list a clustering cedent can enter, that of the task's clustering row; the second
 * slot stays null.
 */
#include "schema/tasks/CDBMCCedentSettings.h"

#include "schema/tasks/CDBMCLiteralSettings.h"
#include "schema/tasks/CDBTaskMC.h"

namespace zelkor {

std::array<DBChildList<CDBMCCedentSettings>*, 2> CDBMCCedentSettings::ProcedureLists(const CDBTask& task, int32_t) {
  CDBTaskMC* clustering = CDBTaskMC::ProcedureRowOf(&task);
  return {clustering == nullptr ? nullptr : &clustering->Cedents(), nullptr};
}

} // namespace zelkor
