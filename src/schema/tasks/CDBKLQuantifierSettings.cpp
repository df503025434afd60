#include "schema/tasks/CDBKLQuantifierSettings.h"

#include "schema/description/CDBStoredPattern.h"
#include "schema/system/BuiltInRows.h"

namespace zelkor {

std::span<const ColumnSpec> CDBKLQuantifierSettings::OwnColumns() {
  using Row = CDBKLQuantifierSettings;
  static constexpr ColumnSpec kColumns[] = {
      TaskColumn(),
      RefCol<&Row::m_quantifierType>("KLQuantifierTypeID", &TableOf<CDBKLQuantifierType>),
      RefCol<&Row::m_klTableValueType>("KLQuantifierKLTableValueTypeID", &TableOf<CDBKLQuantifierKLTableValueType>),
      Col<&Row::m_threshold>("Threshold", DBColumnType::Double),
      Col<&Row::m_formula>("Formula", DBColumnType::Text),
      Col<&Row::m_fromRow>("FromRow", DBColumnType::Long),
      Col<&Row::m_fromCol>("FromCol", DBColumnType::Long),
      Col<&Row::m_toRow>("ToRow", DBColumnType::Long),
      Col<&Row::m_toCol>("ToCol", DBColumnType::Long),
      RefCol<&Row::m_compareType>("CompareTypeID", &TableOf<CDBCompareType>),
      Col<&Row::m_valuePar>("ValuePar", DBColumnType::Double),
      RefCol<&Row::m_valueType>("KLQuantifierValueTypeID", &TableOf<CDBKLQuantifierValueType>),
      RefCol<&Row::m_storedPattern>("StoredPatternID", &TableOf<CDBStoredPattern>),
      Col<&Row::m_patternNormalize>("PatternNormalizeFlag", DBColumnType::Boolean),
      Col<&Row::m_kendalAbsValueTauB>("KendalAbsValueTauB", DBColumnType::Boolean),
      Col<&Row::m_primaryIM>("PrimaryIM", DBColumnType::Boolean),
      Col<&Row::m_primaryIMNormalize>("PrimaryIMNormalize", DBColumnType::Boolean),
      Col<&Row::m_primaryIMNormalizeMin>("PrimaryIMNormalizeMin", DBColumnType::Double),
      Col<&Row::m_primaryIMNormalizeMax>("PrimaryIMNormalizeMax", DBColumnType::Double),
      Col<&Row::m_generationInfoFlag>("GenerationInfoFlag", DBColumnType::Boolean),
      Col<&Row::m_generationInfoValueMin>("GenerationInfoValueMin", DBColumnType::Double),
      Col<&Row::m_generationInfoValueMax>("GenerationInfoValueMax", DBColumnType::Double),
      Col<&Row::m_notice>("Notice", DBColumnType::Memo),
  };
  return kColumns;
}

std::span<const CountedRef> CDBKLQuantifierSettings::CountedRefs() {
  static constexpr CountedRef kRefs[] = {Counts<&CDBKLQuantifierSettings::m_storedPattern>()};
  return kRefs;
}

CDBKLQuantifierSettings::CDBKLQuantifierSettings(int32_t id, CDBTask* task, CDBKLQuantifierType* quantifierType,
                                                 CDBObjectList* compareType, CDBKLQuantifierValueType* valueType,
                                                 int32_t ord)
    : DBTaskQuantifierRow(id, task, ord), m_quantifierType(quantifierType),
      m_klTableValueType(FindDBKLQuantifierKLTableValueType(CodeID(KLQuantifierKLTableValueType::Abs))),
      m_compareType(compareType), m_valueType(valueType), m_notice("-") {}

void CDBKLQuantifierSettings::RefreshGenerationInfo() {
  (void)ReadBoolColumn("GenerationInfoFlag", m_generationInfoFlag);
  (void)ReadDoubleColumn("GenerationInfoValueMin", m_generationInfoValueMin);
  (void)ReadDoubleColumn("GenerationInfoValueMax", m_generationInfoValueMax);
}

bool CopyKLQuantifiersToTask(CDBTask& target, const DBChildList<CDBKLQuantifierSettings>& quantifiers) {
  return CopyTaskQuantifiersToTask(target, quantifiers);
}

} // namespace zelkor
