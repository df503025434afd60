/*
 * Keeps a mutual dependency's condition listed with that dependency and its literals loaded
 * beneath it. Loading registers the condition first and then builds the literals; removal goes the
 * other way.
 */
#include "model/CQZBKMICedent.h"

#include <memory>

#include "model/CQZAttribute.h"
#include "model/CQZMetabase.h"
#include "model/CQZMutualDep.h"
#include "model/WrapLoading.h"
#include "schema/knowledge/CDBBKMICedent.h"

namespace zelkor {

namespace {

int32_t TypeOrd(const CDBWrap* wrap) {
  const CDBObjectList* type = static_cast<const CDBBKMICedent*>(wrap->GetRecord())->GetCedentType();
  // A cedent without a type sorts ahead of those whose Ord is 0 or more.
  return type == nullptr ? -1 : type->GetOrd();
}

} // namespace

CQZBKMICedent::CQZBKMICedent(CDBBKMICedent* record, CQZMutualDep& dependency)
    : CDBWrap(record), m_dependency(&dependency) {}

CDBBKMICedent* CQZBKMICedent::GetCedentRecord() const { return static_cast<CDBBKMICedent*>(GetRecord()); }

int32_t CQZBKMICedent::GetCedentTypeID() const {
  const CDBObjectList* type = GetCedentRecord()->GetCedentType();
  return type == nullptr ? 0 : type->GetID();
}

// The && stops before the own row when a literal could not be deleted, so no literal is left
// without its cedent.
bool CQZBKMICedent::Remove() { return m_literals.RemoveAllWithProgress(false, {}) && CDBWrap::Remove(); }

bool CQZBKMICedent::IsRegistered() const { return m_dependency->Cedents().IndexOfElement(this) != -1; }

void CQZBKMICedent::Register() {
  m_dependency->AddBKMICedent(this);
  CDBWrap::Register();
}

void CQZBKMICedent::Unregister() {
  m_dependency->RemoveBKMICedent(this);
  CDBWrap::Unregister();
}

bool CQZBKMICedent::LinkAfterLoad() { return CDBWrap::LinkAfterLoad() && LoadLiterals(); }

bool CQZBKMICedent::LoadLiterals() {
  // Each literal gets this cedent as its owner and the model attribute that stands for its row's
  // attribute.
  return LoadChildWrappers(GetCedentRecord()->Literals(), [this](CDBBKMILiteral* row) {
    return std::make_unique<CQZBKMILiteral>(row, *this, CQZAttribute::OfRecord(row->GetAttribute()));
  });
}

int CSortQZBKMICedentOrderArray::Compare(const CDBWrap* a, const CDBWrap* b) const {
  const int32_t left = TypeOrd(a);
  const int32_t right = TypeOrd(b);
  if (left != right)
    return left < right ? -1 : 1;
  // Cedents of one type are told apart by the base order, so they do not count as equal and shut
  // each other out.
  return CSortDBWrapArray::Compare(a, b);
}

// IDs are not in order across types: ID 7 of Ord 1 stands before ID 3 of Ord 2, so a binary search
// by ID would miss.
bool CSortQZBKMICedentOrderArray::FindIndexByID(int32_t id, int32_t& index) const { return ScanForID(id, index); }

} // namespace zelkor
