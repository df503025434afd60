/*
 * Wraps one characteristic of a reverse case, resolving its data column and its two lookup columns
 * to the root's objects when it is built. Linking it also loads its enum values, and removing it
 * deletes those values first. The list orders the characteristics and creates them from the case's
 * rows.
 */
#include "model/reverse/CQZRMCharib.h"

#include <memory>

#include "model/CQZMetabase.h"
#include "model/WrapArrayRemoval.h"
#include "model/WrapLoading.h"
#include "model/description/CQZDataColumn.h"
#include "model/reverse/CQZRMCase.h"
#include "schema/reverse/CDBRMCase.h"
#include "schema/reverse/CDBRMCharib.h"

namespace zelkor {

namespace {

CQZDataColumn* ColumnOfRow(const CDBDataColumn* row) {
  CQZMetabase* root = CQZMetabase::Current();
  return row == nullptr || root == nullptr ? nullptr : root->DataTables().FindColumnByRecord(row);
}

} // namespace

CQZRMCharib::CQZRMCharib(CDBRMCharib* record, CQZRMCase& rmCase)
    : RMCaseChild(record, &rmCase), m_column(ColumnOfRow(record->GetDataColumn())),
      m_lookupSrc(ColumnOfRow(record->GetLookupAttributeSrc())),
      m_lookupDest(ColumnOfRow(record->GetLookupAttributeDest())) {}

CQZRMCharib::~CQZRMCharib() = default;

CDBRMCharib* CQZRMCharib::GetCharibRecord() const { return static_cast<CDBRMCharib*>(GetRecord()); }

// If a value cannot be removed, the own row stays, so no remaining value is left without its
// characteristic.
bool CQZRMCharib::Remove() { return RemoveAllWithProgress(m_values, false, {}) && RMCaseChild::Remove(); }

bool CQZRMCharib::LinkAfterLoad() {
  return RMCaseChild::LinkAfterLoad() && CQZRMCharibEnumValue::LoadForCharib(*this);
}

CSortDBWrapArray& CQZRMCharib::CaseList(CQZRMCase& rmCase) const { return rmCase.Charibs(); }

// Empty when the row names no column or the column has no object.
std::string CQZRMCharib::GetOwnNamePart() const { return m_column == nullptr ? std::string() : m_column->GetName(); }

int CSortQZRMCharibOrderArray::Compare(const CDBWrap* a, const CDBWrap* b) const {
  const int32_t left = static_cast<const CQZRMCharib*>(a)->GetCharibRecord()->GetOrd();
  const int32_t right = static_cast<const CQZRMCharib*>(b)->GetCharibRecord()->GetOrd();
  // Ord decides: 2 comes before 5. Equal Ords fall through to the base comparison.
  if (left != right)
    return left < right ? -1 : 1;
  return CSortDBWrapArray::Compare(a, b);
}

bool CSortQZRMCharibOrderArray::LoadFromDB(CQZRMCase& rmCase) {
  return LoadChildWrappers(rmCase.GetCaseRecord()->Charibs(), [&rmCase](CDBRMCharib* row) {
    // An invalid row gets no object. It stays in the table, and RemoveRowsWithoutObjects deletes
    // it together with the case.
    return row->IsValid() ? std::make_unique<CQZRMCharib>(row, rmCase) : nullptr;
  });
}

} // namespace zelkor
