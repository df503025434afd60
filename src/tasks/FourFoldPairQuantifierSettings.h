// The quantifier settings of the SD4ft and Ac4ft tasks, one shape over a
// pair of four-fold tables: `Row` (tdDFQuantifier, tdAFQuantifier) names
// its code tables (TypeTable, SourceTable, ValueTypeTable), `Pair` is the
// pair of tables of a hypothesis and `Compute` the value of a quantifier
// type and source type on it.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "tasks/TaskQuantifierSettings.h"

namespace zelkor {

class COutputASCII;

template <class Self, class Task, class Row, class Pair, double (*Compute)(int32_t, int32_t, const Pair&)>
class FourFoldPairQuantifierSettings : public TaskQuantifierSettings<Self, Task, Row> {
  using Base = TaskQuantifierSettings<Self, Task, Row>;

public:
  using PairType = Pair;

  // A new setting of the task with a new row (next free key, the defaults
  // of a new quantifier); Ord -1 places it after the last setting. Nothing
  // written before Add.
  FourFoldPairQuantifierSettings(Task* task, typename Row::TypeTable* quantifierType,
                                 typename Row::SourceTable* sourceType, CDBObjectList* compareType,
                                 typename Row::ValueTypeTable* valueType, int32_t ord);
  // Over a loaded row.
  FourFoldPairQuantifierSettings(Task* task, Row* record) : Base(task, record) {}

  // The value on the pair of tables by the row's quantifier type and source
  // type.
  double ComputeValue(const Pair& pair) const;
  // The survey row of the description report: the type's name, then source
  // type, comparison, threshold and value type.
  void WriteSurveyLine(COutputASCII& report) const;
  // "Threshold" (any case): ValuePar with 6 decimals; else the row.
  bool GetTagValue(std::string& text, std::string_view name) override;
};

} // namespace zelkor
