// Copies of the clustering definitions of one MCluster task into another:
// cedents with their literals. Each copy gets the next free key of its
// table; a copy whose Add fails is dropped and the operation answers false,
// keeping what it added before.
#pragma once

#include "db/DBUnitRules.h"

namespace zelkor {

class CDBTask;
class CDBMCCedentSettings;

// Each cedent keeps its cedent type, name, Ord, lengths and notice, then
// gets copies of its literals.
[[nodiscard]] bool CopyMCCedentsToTask(CDBTask& target, const DBChildList<CDBMCCedentSettings>& cedents);
// Each literal keeps its attribute, Ord, centre type, category-fraction
// switch, weight and notice, whatever the new-row default would be.
[[nodiscard]] bool CopyMCLiteralsToCedent(CDBMCCedentSettings& target, CDBMCCedentSettings& source);

} // namespace zelkor
