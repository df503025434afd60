/*
 * Finds the one list of a task's ETree row that matches a cedent type; the second slot of the
 * result is always null.
 */
#include "schema/tasks/CDBETCedentSettings.h"

#include "schema/tasks/CDBETLiteralSettings.h"
#include "schema/tasks/CDBTaskET.h"

namespace zelkor {

std::array<DBChildList<CDBETCedentSettings>*, 2> CDBETCedentSettings::ProcedureLists(const CDBTask& task,
                                                                                     int32_t cedentTypeID) {
  CDBTaskET* procedureRow = CDBTaskET::ProcedureRowOf(&task);
  return {procedureRow == nullptr ? nullptr : &procedureRow->CedentList(cedentTypeID), nullptr};
}

} // namespace zelkor
