/*
 * Binds the shared literal template to 4ft rule cedents and builds new literals for them.
 */
#include "model/knowledge/CQZBKFTAALiteral.h"

#include "model/knowledge/BKLiteralWrapImpl.h"
#include "model/knowledge/CQZBKFTAACedent.h"
#include "schema/description/CDBAttribute.h"
#include "schema/knowledge/CDBBKFTAARule.h"

namespace zelkor {

template class BKLiteralWrap<CDBBKFTAALiteral, CQZBKFTAACedent>;

// Rule and cedent type are taken from the cedent's own row, so the new literal row agrees with its
// cedent.
CQZBKFTAALiteral::CQZBKFTAALiteral(CQZBKFTAACedent& cedent, CQZAttribute& attribute)
    : BKLiteralWrap(std::make_unique<CDBBKFTAALiteral>(0, cedent.GetCedentRecord()->GetRule(),
                                                       cedent.GetCedentRecord()->GetCedentType(),
                                                       attribute.GetAttributeRecord()),
                    cedent, &attribute) {}

CQZBKFTAALiteral::~CQZBKFTAALiteral() = default;

} // namespace zelkor
