/*
 * Gives the shared cedent template its way into a mutual dependency: the owning list of cedents,
 * and the calls that enter a cedent in the list of its type and take it out.
 */
#include "model/knowledge/CQZBKMICedent.h"

#include "model/knowledge/BKCedentWrapImpl.h"
#include "model/knowledge/CQZMutualDep.h"
#include "schema/knowledge/CDBBKMICedent.h"

namespace zelkor {

// Matches the extern declaration in the header.
template class BKCedentWrap<CQZBKMICedent, CDBBKMICedent, CQZMutualDep, CQZBKMILiteral, CSortQZBKMILiteralOrderArray>;

CQZBKMICedent::~CQZBKMICedent() = default;

CSortDBWrapArray& CQZBKMICedent::ParentCedents(CQZMutualDep& dependency) { return dependency.Cedents(); }

void CQZBKMICedent::Attach(CQZMutualDep& dependency, CQZBKMICedent* cedent) { dependency.AddBKMICedent(cedent); }

void CQZBKMICedent::Detach(CQZMutualDep& dependency, CQZBKMICedent* cedent) { dependency.RemoveBKMICedent(cedent); }

} // namespace zelkor
