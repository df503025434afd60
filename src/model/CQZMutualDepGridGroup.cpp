/*
 * Builds the grid groups and their row and column lines from the metabase's records. LoadFromDB
 * wraps each group record and calls LinkAfterLoad, which links the group itself and then loads its
 * Rows and Cols through one shared template. The first failed link ends the whole load.
 */
#include "model/CQZMutualDepGridGroup.h"

#include <memory>

#include "db/CDBMetabase.h"
#include "db/DBUnitRules.h"
#include "model/CQZAttribute.h"
#include "model/CQZMetabase.h"
#include "schema/knowledge/CDBMutualInfluenceGridGroup.h"

namespace zelkor {

namespace {

// Null for a row without an attribute or when there is no current root. The lookup goes by record
// pointer, so an attribute not yet loaded gives null too.
CQZAttribute* AttributeOfRow(const CDBAttribute* row) {
  CQZMetabase* root = CQZMetabase::Current();
  return row == nullptr || root == nullptr ? nullptr : static_cast<CQZAttribute*>(root->Attributes().FindByRecord(row));
}

// One line object per listed row, with its attribute resolved, each
// linked; the grid's list holds every registered one.
template <class Line, class Record>
bool LoadLines(const DBChildList<Record>& rows, CQZMutualDepGridGroup& grid) {
  for (Record* row : rows) {
    auto line = std::make_unique<Line>(row, &grid, AttributeOfRow(row->GetAttribute()));
    const bool linked = line->LinkAfterLoad();
    // Asked before the link result is looked at: a line may be registered although linking failed,
    // and the unique_ptr must not delete what the list holds.
    if (line->IsRegistered())
      (void)line.release(); // the grid's list holds it
    if (!linked)
      return false;
  }
  return true;
}

} // namespace

bool CSortQZMutualDepGridGroupNameArray::LoadFromDB() {
  const CSortDBObjectArray* table = FindTableOf<CDBMutualInfluenceGridGroup>(GetGlobalMetabase());
  // A metabase without this table counts as having no grids, not as a failure.
  if (table == nullptr)
    return true;
  for (int32_t index = 0; index < table->GetSize(); ++index) {
    auto grid = std::make_unique<CQZMutualDepGridGroup>(static_cast<CDBMutualInfluenceGridGroup*>(table->GetAt(index)));
    const bool linked = grid->LinkAfterLoad();
    if (grid->IsRegistered())
      (void)grid.release(); // the root's array holds it
    if (!linked)
      return false;
  }
  return true;
}

CQZMutualDepGridGroup::CQZMutualDepGridGroup(CDBMutualInfluenceGridGroup* record) : RootWrap(record) {}

CQZMutualDepGridGroup::~CQZMutualDepGridGroup() = default;

CSortDBWrapArray* CQZMutualDepGridGroup::RegistryArray() { return RootArray(&CQZMetabase::MutualDepGridGroups); }

CDBMutualInfluenceGridGroup* CQZMutualDepGridGroup::GetGridRecord() const {
  return static_cast<CDBMutualInfluenceGridGroup*>(GetRecord());
}

// The chain stops at the first failure, so the group itself is removed only after both its line
// lists report success.
bool CQZMutualDepGridGroup::Remove() {
  return m_rows.RemoveAllWithProgress(false, {}) && m_cols.RemoveAllWithProgress(false, {}) && RootWrap::Remove();
}

bool CQZMutualDepGridGroup::LinkAfterLoad() { return RootWrap::LinkAfterLoad() && LoadRows() && LoadCols(); }

bool CQZMutualDepGridGroup::LoadRows() { return LoadLines<CQZMutualDepGridRow>(GetGridRecord()->Rows(), *this); }

bool CQZMutualDepGridGroup::LoadCols() { return LoadLines<CQZMutualDepGridCol>(GetGridRecord()->Cols(), *this); }

} // namespace zelkor
