/*
 * Instantiates both base templates of the SD4ft quantifier here, with CQZTaskDF fully defined, to
 * match the header's extern declarations.
 */
#include "tasks/CQZDFQuantifierSettings.h"

#include "tasks/CQZTaskDF.h"
#include "tasks/FourFoldPairQuantifierSettingsImpl.h"

namespace zelkor {

template class TaskQuantifierSettings<CQZDFQuantifierSettings, CQZTaskDF, CDBDFQuantifierSettings>;
template class FourFoldPairQuantifierSettings<CQZDFQuantifierSettings, CQZTaskDF, CDBDFQuantifierSettings, CDFCetnost,
                                              &ComputeDFQuantifierValue>;

} // namespace zelkor
