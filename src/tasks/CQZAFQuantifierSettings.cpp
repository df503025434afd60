/*
 * Explicitly instantiates both quantifier settings templates for CQZAFQuantifierSettings, with
 * ComputeAFQuantifierValue fixed at compile time as an argument of the four-fold pair one.
 */
#include "tasks/CQZAFQuantifierSettings.h"

#include "tasks/CQZTaskAF.h"
#include "tasks/FourFoldPairQuantifierSettingsImpl.h"

namespace zelkor {

template class TaskQuantifierSettings<CQZAFQuantifierSettings, CQZTaskAF, CDBAFQuantifierSettings>;
template class FourFoldPairQuantifierSettings<CQZAFQuantifierSettings, CQZTaskAF, CDBAFQuantifierSettings, CAFCetnost,
                                              &ComputeAFQuantifierValue>;

} // namespace zelkor
