/*
 * Maps CF quantifier rows to their table columns, sets up new rows and keeps them linked correctly
 * when one of their type references changes. The column list joins groups shared with other
 * quantifiers to the fields of this class. The three type setters all go through Relink, and
 * copying to another task is left to the shared template.
 */
#include "schema/tasks/CDBCFQuantifierSettings.h"

#include "schema/description/CDBStoredPattern.h"
#include "schema/system/BuiltInRows.h"

namespace zelkor {

std::span<const ColumnSpec> CDBCFQuantifierSettings::OwnColumns() {
  using Row = CDBCFQuantifierSettings;
  // Static storage is required because the function returns a span over this array. A new
  // persisted field needs an entry here as well as a member.
  static constexpr auto kColumns = JoinColumns(
      std::array{TaskColumn(), RefCol<&Row::m_quantifierType>("CFQuantifierTypeID", &TableOf<CDBCFQuantifierType>),
                 RefCol<&Row::m_histogramValueType>("CFQuantifierHistogramValueTypeID",
                                                    &TableOf<CDBCFQuantifierHistogramValueType>)},
      RangeColumns(), ComparisonColumns(),
      std::array{RefCol<&Row::m_valueType>("CFQuantifierValueTypeID", &TableOf<CDBCFQuantifierValueType>),
                 RefCol<&Row::m_stepCountType>("CFQuantifierStepCountTypeID", &TableOf<CDBCFQuantifierStepCountType>),
                 Col<&Row::m_stepsConsecutive>("StepsConsecutiveFlag", DBColumnType::Boolean),
                 Col<&Row::m_stepSize>("StepSize", DBColumnType::Double),
                 RefCol<&Row::m_stepSizeType>("CFQuantifierStepSizeTypeID", &TableOf<CDBCFQuantifierStepSizeType>)},
      PatternColumns(), PrimaryIMColumns(), GenerationInfoColumns(), NoticeColumn());
  return kColumns;
}

// Only the stored pattern is counted; the references to type rows are not listed, so changing them
// moves no count.
std::span<const CountedRef> CDBCFQuantifierSettings::CountedRefs() {
  static constexpr CountedRef kRefs[] = {Counts<&CDBCFQuantifierSettings::m_storedPattern>()};
  return kRefs;
}

// The histogram value, step count and step size types are looked up by their Abs codes. The other
// defaults, such as a step size of 1 and consecutive steps, come from the member initialisers.
CDBCFQuantifierSettings::CDBCFQuantifierSettings(int32_t id, CDBTask* task, CDBCFQuantifierType* quantifierType,
                                                 CDBObjectList* compareType, CDBCFQuantifierValueType* valueType,
                                                 int32_t ord)
    : DBPatternQuantifierRow(id, task, ord, compareType), m_quantifierType(quantifierType),
      m_histogramValueType(FindDBCFQuantifierHistogramValueType(CodeID(CFQuantifierHistogramValueType::Abs))),
      m_valueType(valueType), m_stepCountType(FindDBCFQuantifierStepCountType(CodeID(CFQuantifierStepCountType::Abs))),
      m_stepSizeType(FindDBCFQuantifierStepSizeType(CodeID(CFQuantifierStepSizeType::Abs))) {}

// Pointers are compared, so setting the current value again leaves the links untouched. Otherwise
// the row is unlinked while it still holds the old value and linked again once it holds the new
// one, so both steps see a consistent row.
template <class Type>
void CDBCFQuantifierSettings::Relink(Type* CDBCFQuantifierSettings::*member, Type* value) {
  if (this->*member == value)
    return;
  UnlinkFromParent();
  this->*member = value;
  LinkToParent();
}

void CDBCFQuantifierSettings::SetHistogramValueType(CDBCFQuantifierHistogramValueType* type) {
  Relink(&CDBCFQuantifierSettings::m_histogramValueType, type);
}

void CDBCFQuantifierSettings::SetStepCountType(CDBCFQuantifierStepCountType* type) {
  Relink(&CDBCFQuantifierSettings::m_stepCountType, type);
}

void CDBCFQuantifierSettings::SetStepSizeType(CDBCFQuantifierStepSizeType* type) {
  Relink(&CDBCFQuantifierSettings::m_stepSizeType, type);
}

bool CopyCFQuantifiersToTask(CDBTask& target, const DBChildList<CDBCFQuantifierSettings>& quantifiers) {
  return CopyTaskQuantifiersToTask(target, quantifiers);
}

} // namespace zelkor
