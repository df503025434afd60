/*
 * Maps SDKL quantifier rows to their table columns and sets up new ones. The range covers rows as
 * well as columns of a table, so the table range group replaces the single range used for
 * histograms, and there are no step columns.
 */
#include "schema/tasks/CDBDKQuantifierSettings.h"

namespace zelkor {

std::span<const ColumnSpec> CDBDKQuantifierSettings::OwnColumns() {
  using Row = CDBDKQuantifierSettings;
  // Static, since the caller receives a span into this array rather than a copy.
  static constexpr auto kColumns = JoinColumns(
      std::array{TaskColumn(), RefCol<&Row::m_quantifierType>("DKQuantifierTypeID", &TableOf<CDBDKQuantifierType>),
                 RefCol<&Row::m_sourceType>("SDQuantifierSourceTypeID", &TableOf<CDBSDQuantifierSourceType>),
                 Col<&Row::m_threshold>("Threshold", DBColumnType::Double)},
      TableRangeColumns(), ComparisonColumns(),
      std::array{RefCol<&Row::m_valueType>("DKQuantifierValueTypeID", &TableOf<CDBDKQuantifierValueType>),
                 Col<&Row::m_kendalAbsValueTauB>("KendalAbsValueTauB", DBColumnType::Boolean)},
      PrimaryIMColumns(), NoticeColumn());
  return kColumns;
}

// Threshold 1 and the absolute tau-b flag come from the member initialisers; the type, source and
// value type pointers are stored as passed.
CDBDKQuantifierSettings::CDBDKQuantifierSettings(int32_t id, CDBTask* task, CDBDKQuantifierType* quantifierType,
                                                 CDBSDQuantifierSourceType* sourceType, CDBObjectList* compareType,
                                                 CDBDKQuantifierValueType* valueType, int32_t ord)
    : DBTableRangeQuantifierRow(id, task, ord, compareType), m_quantifierType(quantifierType), m_sourceType(sourceType),
      m_valueType(valueType) {}

bool CopyDKQuantifiersToTask(CDBTask& target, const DBChildList<CDBDKQuantifierSettings>& quantifiers) {
  return CopyTaskQuantifiersToTask(target, quantifiers);
}

} // namespace zelkor
