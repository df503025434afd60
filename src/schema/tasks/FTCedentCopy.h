// Copies of the cedent definitions of one 4ft-family task into another:
// bags, partial cedents with their equivalence classes and literals. Each
// copy gets the next free key of its table; a copy whose Add fails is
// dropped and the operation answers false, keeping what it added before.
#pragma once

#include "db/DBUnitRules.h"

namespace zelkor {

class CDBTask;
class CDBFTCedentBagSettings;
class CDBFTCedentSettings;

[[nodiscard]] bool CopyFTCedentBagsToTask(CDBTask& target, const DBChildList<CDBFTCedentBagSettings>& bags);
// Each partial cedent keeps its cedent type and Ord, then gets copies of
// its classes and literals.
[[nodiscard]] bool CopyFTCedentsToTask(CDBTask& target, const DBChildList<CDBFTCedentSettings>& cedents);
[[nodiscard]] bool CopyFTEquivalenceClassesToCedent(CDBFTCedentSettings& target, CDBFTCedentSettings& source);
// Run after the classes: a copied literal takes the class at its source
// class's position.
[[nodiscard]] bool CopyFTLiteralsToCedent(CDBFTCedentSettings& target, CDBFTCedentSettings& source);

} // namespace zelkor
