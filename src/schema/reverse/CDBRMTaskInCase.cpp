/*
 * Ties a task to a reverse case with its targets and keeps the numbers reached beside them.
 * Targets are settings and go into a clone, while reached numbers are results and start again at
 * -1, the mark for none.
 */
#include "schema/reverse/CDBRMTaskInCase.h"

namespace zelkor {

std::span<const ColumnSpec> CDBRMTaskInCase::OwnColumns() {
  using Row = CDBRMTaskInCase;
  static constexpr ColumnSpec kColumns[] = {
      RefCol<&Row::m_case>("RMCaseID", &TableOf<CDBRMCase>),
      RefCol<&Row::m_task>("TaskID", &TableOf<CDBTask>),
      Col<&Row::m_targetCountMin>("TargetHypothesisCountMin", DBColumnType::Long),
      Col<&Row::m_targetCountMax>("TargetHypothesisCountMax", DBColumnType::Long),
      Col<&Row::m_weight>("Weight", DBColumnType::Double),
      Col<&Row::m_tolerance>("Tolerance", DBColumnType::Double),
      Col<&Row::m_realCount>("RealHypothesisCount", DBColumnType::Long),
      Col<&Row::m_realCountWeight>("RealHypothesisCountWeight", DBColumnType::Double),
      Col<&Row::m_description>("Description", DBColumnType::Memo),
  };
  return kColumns;
}

std::span<const CountedRef> CDBRMTaskInCase::CountedRefs() {
  // Only the task is counted; the case lists the row through ParentLinks.
  static constexpr CountedRef kRefs[] = {Counts<&CDBRMTaskInCase::m_task>()};
  return kRefs;
}

std::span<const ParentLink> CDBRMTaskInCase::ParentLinks() {
  static constexpr ParentLink kLinks[] = {LinkInto<&CDBRMTaskInCase::m_case, &CDBRMCase::Tasks>()};
  return kLinks;
}

// The tolerance is not in this list and keeps the 0.0 of its member initializer.
CDBRMTaskInCase::CDBRMTaskInCase(int32_t id, CDBRMCase* rmCase, CDBTask* task)
    : DBTableRow(id), m_case(rmCase), m_task(task), m_targetCountMin(-1), m_targetCountMax(-1), m_weight(1.0),
      m_realCount(-1), m_realCountWeight(-1.0), m_description("-") {}

std::unique_ptr<CDBRMTaskInCase> CDBRMTaskInCase::Clone(CDBRMCase* target) const {
  // The constructor leaves both reached numbers at -1 and nothing below touches them. The settings
  // are copied one by one, so a new setting must be added here too, or clones get its default.
  auto clone = std::make_unique<CDBRMTaskInCase>(NewID(), target, m_task);
  clone->m_targetCountMin = m_targetCountMin;
  clone->m_targetCountMax = m_targetCountMax;
  clone->m_weight = m_weight;
  clone->m_tolerance = m_tolerance;
  clone->m_description = m_description;
  return clone;
}

void CDBRMTaskInCase::ResetRealCounts() {
  // Puts back the values the constructor gives, so a reset row and a new one look alike here.
  m_realCount = -1;
  m_realCountWeight = -1.0;
}

bool CDBRMTaskInCase::IsValid() const { return DBTableRow::IsValid() && ParentsSetAndValid({m_case, m_task}); }

bool CDBRMTaskInCase::BelongsToSet(const CDBObject* set) const {
  return set == nullptr || (m_case != nullptr && m_case->BelongsToSet(set));
}

} // namespace zelkor
