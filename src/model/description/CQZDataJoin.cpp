/*
 * Ties a join record to its matrix and relationship, either of which may be null. Being listed in
 * the matrix's Joins() is what counts as registered; without a matrix, registering and
 * unregistering do nothing. The name array orders joins by matrix, parent and son names.
 */
#include "model/description/CQZDataJoin.h"

#include "model/description/CQZDataTable.h"
#include "model/description/CQZRelationship.h"
#include "schema/description/CDBDataJoin.h"

namespace zelkor {

CQZDataJoin::CQZDataJoin(CDBDataJoin* record, CQZDataTable* matrix, CQZRelationship* relationship)
    : CDBWrap(record), m_matrix(matrix), m_relationship(relationship) {}

bool CQZDataJoin::IsRegistered() const { return m_matrix != nullptr && m_matrix->Joins().IndexOfElement(this) != -1; }

void CQZDataJoin::Register() {
  if (m_matrix != nullptr)
    ListIn(m_matrix->Joins());
}

void CQZDataJoin::Unregister() {
  if (m_matrix != nullptr)
    UnlistFrom(m_matrix->Joins());
}

// Elements must be CQZDataJoin objects, as the cast is unchecked. Missing parts become empty
// strings: matrix "A" without a relationship gives {"A", "", ""}.
std::array<std::string, 3> CSortQZDataJoinNameArray::SortNames(const CDBWrap* element) {
  const auto* join = static_cast<const CQZDataJoin*>(element);
  const CQZRelationship* relationship = join->GetRelationship();
  const auto nameOf = [](const CQZDataTable* matrix) { return matrix == nullptr ? std::string() : matrix->GetName(); };
  return {nameOf(join->GetMatrix()), nameOf(relationship == nullptr ? nullptr : relationship->GetParentMatrix()),
          nameOf(relationship == nullptr ? nullptr : relationship->GetSonMatrix())};
}

// Scans linearly because the matrix may be either end of the relationship. The first match in
// array order wins, and the join's own GetMatrix() is not considered.
CQZDataJoin* CSortQZDataJoinNameArray::FindJoinByMatrix(const CQZDataTable* matrix) const {
  for (CDBWrap* element : *this) {
    auto* join = static_cast<CQZDataJoin*>(element);
    const CQZRelationship* relationship = join->GetRelationship();
    if (relationship != nullptr &&
        (relationship->GetParentMatrix() == matrix || relationship->GetSonMatrix() == matrix))
      return join;
  }
  return nullptr;
}

} // namespace zelkor
