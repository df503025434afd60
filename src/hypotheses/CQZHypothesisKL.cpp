/*
 * Supplies the parts of the K x L table hypothesis that depend on the KL task: finding the two
 * attribute settings, storing the cell counts and passing the table to the shared text, JSON and
 * highlight builders. Index 0 is the row attribute and index 1 the column attribute throughout.
 */
#include "hypotheses/CQZHypothesisKL.h"

#include "schema/results/HypothesisFrequencies.h"
#include "schema/tasks/CDBKLQuantifierSettings.h"
#include "tasks/CQZTaskKL.h"

namespace zelkor {

std::array<CQZKLLiteralSettings*, 2> KLTableSettings::Find(CQZTaskTop* task, const CDBKLLiteralSettings* row,
                                                           const CDBKLLiteralSettings* col) {
  auto* kl = dynamic_cast<CQZTaskKL*>(task);
  // A task of another type gives two null settings, which LiteralRow turns into null rows.
  if (kl == nullptr)
    return {};
  return {kl->GetRowCedents().FindLiteralSettings(row), kl->GetColumnCedents().FindLiteralSettings(col)};
}

bool KLHypothesisShape::AddFrequencies(DetailRow& detail, const Table& table) {
  // True, because a table without rows or columns has no cell to store, which is no failure.
  if (detail.GetRows() <= 0 || detail.GetCols() <= 0)
    return true;
  return AddKLFrequencies(detail, CellsOf(table));
}

std::string CQZHypothesisKL::GetText() const {
  return HypothesisTexts::TableText(*this, GetAttributeName(0), GetAttributeName(1),
                                    AggregateViewOf<CQZTaskKL>(GetTask()));
}

std::string CQZHypothesisKL::GetJson() const {
  return HypothesisTexts::TableJson(*this, GetAttributeName(0), GetAttributeName(1),
                                    AggregateViewOf<CQZTaskKL>(GetTask()));
}

void CQZHypothesisKL::GetHighlightParts(CSExtListBoxHiliteArray& list, intptr_t key) const {
  const AggregateView aggregate = AggregateViewOf<CQZTaskKL>(GetTask());
  HypothesisTexts::AddTableParts(*this, list, key, GetAttributeName(0), GetAttributeName(1), &aggregate);
}

} // namespace zelkor
