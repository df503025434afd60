/*
 * Stores named groups of hypotheses and the memberships that tie a hypothesis to a group. Each
 * group hangs under its task and each membership under its group, through the parent links given
 * here. A membership has no task of its own, so on insert it borrows the one of its hypothesis.
 * AppendColumns and BindColumns must therefore walk the columns in the same order.
 */
#include "schema/results/CDBHypothesisGroup.h"

#include "schema/results/CDBHypothesis.h"
#include "schema/results/InsertOnlyTaskColumn.h"
#include "schema/tasks/CDBTask.h"

namespace zelkor {

std::span<const ColumnSpec> CDBHypothesisGroup::OwnColumns() {
  static constexpr ColumnSpec kColumns[] = {
      RefCol<&CDBHypothesisGroup::m_task>("TaskID", &TableOf<CDBTask>),
  };
  return kColumns;
}

std::span<const ParentLink> CDBHypothesisGroup::ParentLinks() {
  static constexpr ParentLink kLinks[] = {LinkInto<&CDBHypothesisGroup::m_task, &CDBTask::HypothesisGroups>()};
  return kLinks;
}

CDBHypothesisGroup::CDBHypothesisGroup(int32_t id, std::string name, CDBTask* task)
    : DBTableRow(id, std::move(name)), m_task(task) {}

bool CDBHypothesisGroup::Remove() {
  // A group that is in no table skips this step and goes straight to the base Remove.
  if (CSortDBObjectArray* table = GetTable())
    table->RetireRow(this);
  return CDBObjectName::Remove();
}

std::span<const ColumnSpec> CDBHypothesisInGroup::OwnColumns() {
  using Row = CDBHypothesisInGroup;
  static constexpr ColumnSpec kColumns[] = {
      RefCol<&Row::m_hypothesis>("HypothesisID", &TableOf<CDBHypothesis>),
      RefCol<&Row::m_group>("HypothesisGroupID", &TableOf<CDBHypothesisGroup>),
  };
  return kColumns;
}

std::span<const ParentLink> CDBHypothesisInGroup::ParentLinks() {
  static constexpr ParentLink kLinks[] = {LinkInto<&CDBHypothesisInGroup::m_group, &CDBHypothesisGroup::Members>()};
  return kLinks;
}

void CDBHypothesisInGroup::AppendColumns(CDBColumnArray& columns) {
  DBTableRow::AppendColumns(columns);
  // Appended behind the row's own columns, the same place at which BindColumns binds it.
  InsertOnlyTaskColumn<&CDBHypothesisInGroup::m_exportTask, CDBTask>::Append(columns);
}

void CDBHypothesisInGroup::BindColumns(CDBColumnArray& columns, size_t& index) {
  DBTableRow::BindColumns(columns, index);
  // Worked out again at each bind, before the next line uses the member, so a task left from an
  // earlier bind is not written. Without a hypothesis it becomes null.
  m_exportTask = m_hypothesis == nullptr ? nullptr : m_hypothesis->GetTask();
  InsertOnlyTaskColumn<&CDBHypothesisInGroup::m_exportTask, CDBTask>::Bind(columns, index, *this);
}

CDBHypothesisInGroup::CDBHypothesisInGroup(int32_t id, CDBHypothesis* hypothesis, CDBHypothesisGroup* group)
    : DBTableRow(id), m_hypothesis(hypothesis), m_group(group) {}

CDBHypothesisInGroup* CSortDBHypothesisInGroupArray::FindByHypothesis(const DBChildList<CDBHypothesisInGroup>& members,
                                                                      const CDBHypothesis* hypothesis) {
  // Compares pointers, not keys, and walks the list from the front. A null hypothesis would match
  // a member that has none.
  for (CDBHypothesisInGroup* member : members)
    if (member->GetHypothesis() == hypothesis)
      return member;
  return nullptr;
}

} // namespace zelkor
