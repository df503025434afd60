// The members of FourFoldPairQuantifierSettings, included where a settings
// class is instantiated.
#pragma once

#include "core/values/Numbers.h"
#include "core/texts/Texts.h"
#include "tasks/FourFoldPairQuantifierSettings.h"
#include "tasks/SetDifferenceReport.h"
#include "tasks/TaskQuantifierSettingsImpl.h"

namespace zelkor {

// Builds the new row from its code-table rows and hands it to the base as a unique_ptr, so the
// base decides when it is added. A null task gives the row a null task record instead of being
// dereferenced, while NewOrd receives the task pointer as it is and resolves the requested
// position.
template <class Self, class Task, class Row, class Pair, double (*Compute)(int32_t, int32_t, const Pair&)>
FourFoldPairQuantifierSettings<Self, Task, Row, Pair, Compute>::FourFoldPairQuantifierSettings(
    Task* task, typename Row::TypeTable* quantifierType, typename Row::SourceTable* sourceType,
    CDBObjectList* compareType, typename Row::ValueTypeTable* valueType, int32_t ord)
    : Base(task, std::make_unique<Row>(Row::NewID(), task == nullptr ? nullptr : task->GetTaskRecord(), quantifierType,
                                       sourceType, compareType, valueType, Base::NewOrd(task, ord))) {}

template <class Self, class Task, class Row, class Pair, double (*Compute)(int32_t, int32_t, const Pair&)>
double FourFoldPairQuantifierSettings<Self, Task, Row, Pair, Compute>::ComputeValue(const Pair& pair) const {
  const Row* row = this->GetQuantifierRecord();
  // Compute is a template argument, so each settings class is bound to its arithmetic at compile
  // time. It takes plain integer keys, which is why the source type row goes through CodeRowKey
  // first.
  return Compute(this->GetTypeID(), CodeRowKey(row->GetSourceType()), pair);
}

template <class Self, class Task, class Row, class Pair, double (*Compute)(int32_t, int32_t, const Pair&)>
void FourFoldPairQuantifierSettings<Self, Task, Row, Pair, Compute>::WriteSurveyLine(COutputASCII& report) const {
  const Row* row = this->GetQuantifierRecord();
  // The empty braces fill the argument between source type and comparison, for which this row
  // supplies nothing.
  WriteSetQuantifierSurveyLine(report, this->GetName(), row->GetSourceType(), {}, row->GetCompareType(),
                               row->GetValuePar(), row->GetValueType());
}

template <class Self, class Task, class Row, class Pair, double (*Compute)(int32_t, int32_t, const Pair&)>
bool FourFoldPairQuantifierSettings<Self, Task, Row, Pair, Compute>::GetTagValue(std::string& text,
                                                                                 std::string_view name) {
  if (EqualsNoCase(name, "Threshold")) {
    text = FormatDouble(this->GetQuantifierRecord()->GetValuePar(), 6);
    return true;
  }
  // The qualified call goes straight to CDBWrap and passes over an override in the classes
  // between.
  return CDBWrap::GetTagValue(text, name);
}

} // namespace zelkor
