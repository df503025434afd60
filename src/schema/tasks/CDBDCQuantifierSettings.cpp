#include "schema/tasks/CDBDCQuantifierSettings.h"
#include "schema/system/BuiltInRows.h"

namespace zelkor {

std::span<const ColumnSpec> CDBDCQuantifierSettings::OwnColumns() {
  using Row = CDBDCQuantifierSettings;
  static constexpr ColumnSpec kColumns[] = {
      TaskColumn(),
      RefCol<&Row::m_quantifierType>("DCQuantifierTypeID", &TableOf<CDBDCQuantifierType>),
      RefCol<&Row::m_sourceType>("SDQuantifierSourceTypeID", &TableOf<CDBSDQuantifierSourceType>),
      Col<&Row::m_threshold>("Threshold", DBColumnType::Double),
      Col<&Row::m_formula>("Formula", DBColumnType::Text),
      Col<&Row::m_fromCol>("FromCol", DBColumnType::Long),
      Col<&Row::m_toCol>("ToCol", DBColumnType::Long),
      RefCol<&Row::m_compareType>("CompareTypeID", &TableOf<CDBCompareType>),
      Col<&Row::m_valuePar>("ValuePar", DBColumnType::Double),
      RefCol<&Row::m_valueType>("DCQuantifierValueTypeID", &TableOf<CDBDCQuantifierValueType>),
      RefCol<&Row::m_stepCountType>("DCQuantifierStepCountTypeID", &TableOf<CDBDCQuantifierStepCountType>),
      Col<&Row::m_stepsConsecutive>("StepsConsecutiveFlag", DBColumnType::Boolean),
      Col<&Row::m_stepSize>("StepSize", DBColumnType::Double),
      RefCol<&Row::m_stepSizeType>("DCQuantifierStepSizeTypeID", &TableOf<CDBDCQuantifierStepSizeType>),
      Col<&Row::m_primaryIM>("PrimaryIM", DBColumnType::Boolean),
      Col<&Row::m_primaryIMNormalize>("PrimaryIMNormalize", DBColumnType::Boolean),
      Col<&Row::m_primaryIMNormalizeMin>("PrimaryIMNormalizeMin", DBColumnType::Double),
      Col<&Row::m_primaryIMNormalizeMax>("PrimaryIMNormalizeMax", DBColumnType::Double),
      Col<&Row::m_notice>("Notice", DBColumnType::Memo),
  };
  return kColumns;
}

CDBDCQuantifierSettings::CDBDCQuantifierSettings(int32_t id, CDBTask* task, CDBDCQuantifierType* quantifierType,
                                                 CDBSDQuantifierSourceType* sourceType, CDBObjectList* compareType,
                                                 CDBDCQuantifierValueType* valueType, int32_t ord)
    : DBTaskQuantifierRow(id, task, ord), m_quantifierType(quantifierType), m_sourceType(sourceType),
      m_compareType(compareType), m_valueType(valueType),
      m_stepCountType(FindDBDCQuantifierStepCountType(CodeID(DCQuantifierStepCountType::Abs))),
      m_stepSizeType(FindDBDCQuantifierStepSizeType(CodeID(DCQuantifierStepSizeType::Abs))), m_notice("-") {}

bool CopyDCQuantifiersToTask(CDBTask& target, const DBChildList<CDBDCQuantifierSettings>& quantifiers) {
  return CopyTaskQuantifiersToTask(target, quantifiers);
}

} // namespace zelkor
