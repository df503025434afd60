/*
 * Maps SDCF quantifier rows to their table columns and sets up new ones. The layout follows the CF
 * quantifier's, but adds a source type and a threshold and has no histogram value type, stored
 * pattern or generation info. Copying to another task goes through the shared template.
 */
#include "schema/tasks/CDBDCQuantifierSettings.h"
#include "schema/system/BuiltInRows.h"

namespace zelkor {

std::span<const ColumnSpec> CDBDCQuantifierSettings::OwnColumns() {
  using Row = CDBDCQuantifierSettings;
  // Kept static because the returned span points into it. The range, comparison, measure and
  // notice groups come from shared helpers, so a change to one of those helpers reaches the other
  // quantifier tables that use it.
  static constexpr auto kColumns = JoinColumns(
      std::array{TaskColumn(), RefCol<&Row::m_quantifierType>("DCQuantifierTypeID", &TableOf<CDBDCQuantifierType>),
                 RefCol<&Row::m_sourceType>("SDQuantifierSourceTypeID", &TableOf<CDBSDQuantifierSourceType>),
                 Col<&Row::m_threshold>("Threshold", DBColumnType::Double)},
      RangeColumns(), ComparisonColumns(),
      std::array{RefCol<&Row::m_valueType>("DCQuantifierValueTypeID", &TableOf<CDBDCQuantifierValueType>),
                 RefCol<&Row::m_stepCountType>("DCQuantifierStepCountTypeID", &TableOf<CDBDCQuantifierStepCountType>),
                 Col<&Row::m_stepsConsecutive>("StepsConsecutiveFlag", DBColumnType::Boolean),
                 Col<&Row::m_stepSize>("StepSize", DBColumnType::Double),
                 RefCol<&Row::m_stepSizeType>("DCQuantifierStepSizeTypeID", &TableOf<CDBDCQuantifierStepSizeType>)},
      PrimaryIMColumns(), NoticeColumn());
  return kColumns;
}

// Step count and step size types start at the Abs codes of the SDCF enums, which are separate from
// the CF ones. Threshold, step size and the consecutive flag keep their member initialisers.
CDBDCQuantifierSettings::CDBDCQuantifierSettings(int32_t id, CDBTask* task, CDBDCQuantifierType* quantifierType,
                                                 CDBSDQuantifierSourceType* sourceType, CDBObjectList* compareType,
                                                 CDBDCQuantifierValueType* valueType, int32_t ord)
    : DBRangeQuantifierRow(id, task, ord, compareType), m_quantifierType(quantifierType), m_sourceType(sourceType),
      m_valueType(valueType), m_stepCountType(FindDBDCQuantifierStepCountType(CodeID(DCQuantifierStepCountType::Abs))),
      m_stepSizeType(FindDBDCQuantifierStepSizeType(CodeID(DCQuantifierStepSizeType::Abs))) {}

bool CopyDCQuantifiersToTask(CDBTask& target, const DBChildList<CDBDCQuantifierSettings>& quantifiers) {
  return CopyTaskQuantifiersToTask(target, quantifiers);
}

} // namespace zelkor
