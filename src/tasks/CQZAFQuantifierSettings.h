// One Ac4ft quantifier of a task (tdAFQuantifier) in the object model: a
// measure taken on the state before, the state after or a difference of the two of
// a hypothesis's pair of four-fold tables, and its threshold.
#pragma once

#include "core/arrays/Borrowing.h"
#include "core/arrays/CExtObArray.h"
#include "counting/CAFCetnost.h"
#include "schema/tasks/CDBAFQuantifierSettings.h"
#include "tasks/FourFoldPairQuantifierSettings.h"
#include "tasks/QuantifierSettingsList.h"
#include "tasks/SDQuantifierValue.h"

namespace zelkor {

class CQZTaskAF;

class CQZAFQuantifierSettings
    : public FourFoldPairQuantifierSettings<CQZAFQuantifierSettings, CQZTaskAF, CDBAFQuantifierSettings, CAFCetnost,
                                            &ComputeAFQuantifierValue> {
public:
  using FourFoldPairQuantifierSettings::FourFoldPairQuantifierSettings;
};

// A task's Ac4ft quantifiers by Ord, then ID; owns them.
class CSortQZAFQuantifierSettingsOrderArray : public QuantifierSettingsOrderArray<CQZAFQuantifierSettings> {};

// A plain, borrowing list of settings.
class CQZAFQuantifierSettingsArray : public Borrowing<CExtObArray<CQZAFQuantifierSettings>> {};

extern template class TaskQuantifierSettings<CQZAFQuantifierSettings, CQZTaskAF, CDBAFQuantifierSettings>;
extern template class FourFoldPairQuantifierSettings<CQZAFQuantifierSettings, CQZTaskAF, CDBAFQuantifierSettings,
                                                     CAFCetnost, &ComputeAFQuantifierValue>;

} // namespace zelkor
