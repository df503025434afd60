// One SD4ft quantifier of a task (tdDFQuantifier) in the object model: a
// measure taken on the first set, the second set or a difference of the two of
// a hypothesis's pair of four-fold tables, and its threshold.
#pragma once

#include "core/arrays/Borrowing.h"
#include "core/arrays/CExtObArray.h"
#include "counting/CDFCetnost.h"
#include "schema/tasks/CDBDFQuantifierSettings.h"
#include "tasks/FourFoldPairQuantifierSettings.h"
#include "tasks/QuantifierSettingsList.h"
#include "tasks/SDQuantifierValue.h"

namespace zelkor {

class CQZTaskDF;

class CQZDFQuantifierSettings
    : public FourFoldPairQuantifierSettings<CQZDFQuantifierSettings, CQZTaskDF, CDBDFQuantifierSettings, CDFCetnost,
                                            &ComputeDFQuantifierValue> {
public:
  using FourFoldPairQuantifierSettings::FourFoldPairQuantifierSettings;
};

// A task's SD4ft quantifiers by Ord, then ID; owns them.
class CSortQZDFQuantifierSettingsOrderArray : public QuantifierSettingsOrderArray<CQZDFQuantifierSettings> {};

// A plain, borrowing list of settings.
class CQZDFQuantifierSettingsArray : public Borrowing<CExtObArray<CQZDFQuantifierSettings>> {};

extern template class TaskQuantifierSettings<CQZDFQuantifierSettings, CQZTaskDF, CDBDFQuantifierSettings>;
extern template class FourFoldPairQuantifierSettings<CQZDFQuantifierSettings, CQZTaskDF, CDBDFQuantifierSettings,
                                                     CDFCetnost, &ComputeDFQuantifierValue>;

} // namespace zelkor
