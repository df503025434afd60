/*
 * Stores a task's JSON texts as rows that can be inserted but not addressed by key afterwards.
 */
#include "schema/results/CDBHypothesisExt.h"

#include "schema/tasks/CDBTask.h"

namespace zelkor {

std::span<const ColumnSpec> CDBHypothesisExt::OwnColumns() {
  using Row = CDBHypothesisExt;
  static constexpr ColumnSpec kColumns[] = {
      RefCol<&Row::m_task>("TaskID", &TableOf<CDBTask>),
      Col<&Row::m_json>("JSONTxt", DBColumnType::Memo),
  };
  return kColumns;
}

void CDBHypothesisExt::AppendColumns(CDBColumnArray& columns) {
  DBTableRow::AppendColumns(columns);
  // Comes after the base call, so that no key column set while the columns are added remains.
  columns.SetIDColumn(nullptr);
}

CDBHypothesisExt::CDBHypothesisExt(int32_t id, CDBTask* task, std::string json)
    : DBTableRow(id), m_task(task), m_json(std::move(json)) {}

} // namespace zelkor
