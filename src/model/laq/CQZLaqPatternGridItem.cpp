/*
 * Links a grid cell to its pattern, its two attribute groups and the LAQs made from it. The groups
 * are looked up in the root once, on construction, and kept as plain pointers. The cell lists
 * itself with its pattern on registering, and before its row is deleted it makes its LAQs let go
 * of it.
 */
#include "model/laq/CQZLaqPatternGridItem.h"

#include <memory>
#include <utility>

#include "model/CQZMetabase.h"
#include "model/description/CQZAttributeGroup.h"
#include "model/laq/CQZLaqPattern.h"
#include "schema/laq/CDBLaqPatternGridItem.h"

namespace zelkor {

namespace {

CQZAttributeGroup* GridGroupOfRow(const CDBAttributeGroup* row) {
  CQZMetabase* root = CQZMetabase::Current();
  return row == nullptr || root == nullptr ? nullptr : root->AttributeGroups().FindGroupByRecord(row);
}

} // namespace

CQZLaqPatternGridItem::CQZLaqPatternGridItem(CDBLaqPatternGridItem* record, CQZLaqPattern& pattern)
    : CDBWrap(record), m_pattern(&pattern), m_rowGroup(GridGroupOfRow(record->GetRowGroup())),
      m_colGroup(GridGroupOfRow(record->GetColGroup())) {}

// The row is read back through the base because the parameter has been moved from and is null by
// the time the groups are looked up.
CQZLaqPatternGridItem::CQZLaqPatternGridItem(std::unique_ptr<CDBLaqPatternGridItem> record, CQZLaqPattern& pattern)
    : CDBWrap(std::move(record)), m_pattern(&pattern), m_rowGroup(GridGroupOfRow(GetItemRecord()->GetRowGroup())),
      m_colGroup(GridGroupOfRow(GetItemRecord()->GetColGroup())) {}

CQZLaqPatternGridItem::~CQZLaqPatternGridItem() = default;

// The row group comes from the caller as a wrapper, the column group straight from this cell's
// row; a null row group gives a cell without one.
std::unique_ptr<CQZLaqPatternGridItem> CQZLaqPatternGridItem::CopyTo(CQZLaqPattern& pattern,
                                                                     CQZAttributeGroup* rowGroup) const {
  CDBLaqPatternGridItem* row = GetItemRecord();
  return std::make_unique<CQZLaqPatternGridItem>(
      row->Clone(pattern.GetTextRecord(), rowGroup == nullptr ? nullptr : rowGroup->GetGroupRecord(),
                 row->GetColGroup()),
      pattern);
}

CDBLaqPatternGridItem* CQZLaqPatternGridItem::GetItemRecord() const {
  return static_cast<CDBLaqPatternGridItem*>(GetRecord());
}

// Each LAQ is saved without the cell, so that no stored LAQ names a cell
// that is gone; one that cannot be saved keeps the cell, and the cell stays.
bool CQZLaqPatternGridItem::Remove() {
  // The loop ends because letting go of the cell takes the LAQ out of this list. With three LAQs
  // and a failed save of the second, one has already left for good and two remain.
  while (!m_laqs.IsEmpty()) {
    auto* laq = static_cast<CQZLaq*>(m_laqs.GetAt(m_laqs.GetSize() - 1));
    laq->SetGridItem(nullptr);
    if (!laq->Save()) {
      laq->SetGridItem(this);
      return false;
    }
  }
  return CDBWrap::Remove();
}

// Looks for this very object in the pattern's list, so a cell built but not yet registered gives
// false.
bool CQZLaqPatternGridItem::IsRegistered() const { return m_pattern->GridItems().IndexOfElement(this) != -1; }

void CQZLaqPatternGridItem::Register() {
  ListIn(m_pattern->GridItems());
  CDBWrap::Register();
}

void CQZLaqPatternGridItem::Unregister() {
  UnlistFrom(m_pattern->GridItems());
  CDBWrap::Unregister();
}

} // namespace zelkor
