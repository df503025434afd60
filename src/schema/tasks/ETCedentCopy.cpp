/*
 * Hands the copying of tree cedents and of their literals to the shared attribute-cedent copy
 * functions and returns their answer as it comes.
 */
#include "schema/tasks/ETCedentCopy.h"

#include "schema/tasks/CDBETCedentSettings.h"
#include "schema/tasks/CDBETLiteralSettings.h"
#include "schema/tasks/CDBTask.h"

namespace zelkor {

bool CopyETCedentsToTask(CDBTask& target, const DBChildList<CDBETCedentSettings>& cedents) {
  return CopyAttributeCedentsToTask(target, cedents);
}

bool CopyETLiteralsToCedent(CDBETCedentSettings& target, CDBETCedentSettings& source) {
  return CopyAttributeLiteralsToCedent(target, source);
}

} // namespace zelkor
