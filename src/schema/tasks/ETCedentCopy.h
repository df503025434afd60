// Copies of the tree cedents of one ETree task into another, with their
// literals. Each copy gets the next free key of its table; a copy whose Add
// fails is dropped and the operation answers false, keeping what it added
// before.
#pragma once

#include "db/DBUnitRules.h"

namespace zelkor {

class CDBTask;
class CDBETCedentSettings;

// Each cedent keeps its cedent type, name, Ord, lengths and notice, then
// gets copies of its literals.
[[nodiscard]] bool CopyETCedentsToTask(CDBTask& target, const DBChildList<CDBETCedentSettings>& cedents);
[[nodiscard]] bool CopyETLiteralsToCedent(CDBETCedentSettings& target, CDBETCedentSettings& source);

} // namespace zelkor
