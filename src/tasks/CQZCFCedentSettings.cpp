/*
 * Instantiates the cedent and literal templates for CFDefinition once; the header's extern
 * declarations spare other includers the work.
 */
#include "tasks/CQZCFCedentSettings.h"

#include "tasks/AttributeCedentSettingsImpl.h"
#include "tasks/CQZTaskCF.h"

namespace zelkor {

template class AttributeLiteralSettings<CFDefinition>;
template class AttributeLiteralList<CFDefinition>;
template class AttributeCedentSettings<CFDefinition>;
template class AttributeCedentList<CFDefinition>;

} // namespace zelkor
