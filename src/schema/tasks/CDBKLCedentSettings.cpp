/*
 * Picks the procedure-row lists a KL cedent belongs to and hands the copying of cedents and
 * literals to the templates shared by attribute cedents.
 */
#include "schema/tasks/CDBKLCedentSettings.h"

#include "schema/tasks/CDBKLLiteralSettings.h"
#include "schema/tasks/CDBTaskDK.h"
#include "schema/tasks/CDBTaskKL.h"

namespace zelkor {

std::array<DBChildList<CDBKLCedentSettings>*, 2> CDBKLCedentSettings::ProcedureLists(const CDBTask& task,
                                                                                     int32_t cedentTypeID) {
  CDBTaskKL* klRow = CDBTaskKL::ProcedureRowOf(&task);
  CDBTaskDK* dkRow = CDBTaskDK::ProcedureRowOf(&task);
  // The KL list is in slot 0 and the SDKL list in slot 1; a task with neither row gives two nulls,
  // so callers must test each slot.
  return {klRow == nullptr ? nullptr : &klRow->CedentList(cedentTypeID),
          dkRow == nullptr ? nullptr : &dkRow->CedentList(cedentTypeID)};
}

bool CopyKLCedentsToTask(CDBTask& target, const DBChildList<CDBKLCedentSettings>& cedents) {
  return CopyAttributeCedentsToTask(target, cedents);
}

bool CopyKLLiteralsToCedent(CDBKLCedentSettings& target, CDBKLCedentSettings& source) {
  return CopyAttributeLiteralsToCedent(target, source);
}

} // namespace zelkor
