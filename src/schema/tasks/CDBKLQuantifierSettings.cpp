/*
 * Describes a KL quantifier to the table layer through its columns and its counted reference, sets
 * up a new row, and leaves copying to the shared quantifier template.
 */
#include "schema/tasks/CDBKLQuantifierSettings.h"

#include "schema/description/CDBStoredPattern.h"
#include "schema/system/BuiltInRows.h"

namespace zelkor {

std::span<const ColumnSpec> CDBKLQuantifierSettings::OwnColumns() {
  using Row = CDBKLQuantifierSettings;
  // Base-class column groups are joined with the columns of this class into one list; it is static
  // because the returned span points into it.
  static constexpr auto kColumns = JoinColumns(
      std::array{
          TaskColumn(), RefCol<&Row::m_quantifierType>("KLQuantifierTypeID", &TableOf<CDBKLQuantifierType>),
          RefCol<&Row::m_klTableValueType>("KLQuantifierKLTableValueTypeID", &TableOf<CDBKLQuantifierKLTableValueType>),
          Col<&Row::m_threshold>("Threshold", DBColumnType::Double)},
      TableRangeColumns(), ComparisonColumns(),
      std::array{RefCol<&Row::m_valueType>("KLQuantifierValueTypeID", &TableOf<CDBKLQuantifierValueType>)},
      PatternColumns(), std::array{Col<&Row::m_kendalAbsValueTauB>("KendalAbsValueTauB", DBColumnType::Boolean)},
      PrimaryIMColumns(), GenerationInfoColumns(), NoticeColumn());
  return kColumns;
}

std::span<const CountedRef> CDBKLQuantifierSettings::CountedRefs() {
  // Just the stored pattern is counted; the references to type rows and code lists move no
  // counter.
  static constexpr CountedRef kRefs[] = {Counts<&CDBKLQuantifierSettings::m_storedPattern>()};
  return kRefs;
}

// The table value type is not an argument: it is looked up as the absolute one. Threshold and the
// tau-b switch keep their member initialisers, 1 and true.
CDBKLQuantifierSettings::CDBKLQuantifierSettings(int32_t id, CDBTask* task, CDBKLQuantifierType* quantifierType,
                                                 CDBObjectList* compareType, CDBKLQuantifierValueType* valueType,
                                                 int32_t ord)
    : DBPatternQuantifierRow(id, task, ord, compareType), m_quantifierType(quantifierType),
      m_klTableValueType(FindDBKLQuantifierKLTableValueType(CodeID(KLQuantifierKLTableValueType::Abs))),
      m_valueType(valueType) {}

bool CopyKLQuantifiersToTask(CDBTask& target, const DBChildList<CDBKLQuantifierSettings>& quantifiers) {
  return CopyTaskQuantifiersToTask(target, quantifiers);
}

} // namespace zelkor
