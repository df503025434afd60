/*
 * Generates the cedent and literal templates for KLDefinition once, so files that include the
 * header link to these copies.
 */
#include "tasks/CQZKLCedentSettings.h"

#include "tasks/AttributeCedentSettingsImpl.h"
#include "tasks/CQZTaskKL.h"

namespace zelkor {

template class AttributeLiteralSettings<KLDefinition>;
template class AttributeLiteralList<KLDefinition>;
template class AttributeCedentSettings<KLDefinition>;
template class AttributeCedentList<KLDefinition>;

} // namespace zelkor
