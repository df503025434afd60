/*
 * Loads, links and deletes mutual-influence grids with their rows and columns. Linking handles the
 * grid itself first, then wraps its row records and its column records, giving each line this grid
 * and its attribute's object. Attributes must therefore be loaded before grids.
 */
#include "model/knowledge/CQZMutualDepGridGroup.h"

#include <memory>

#include "db/CDBMetabase.h"
#include "db/DBUnitRules.h"
#include "model/CQZMetabase.h"
#include "model/WrapArrayRemoval.h"
#include "model/WrapLoading.h"
#include "model/description/CQZAttribute.h"
#include "schema/knowledge/CDBMutualInfluenceGridGroup.h"

namespace zelkor {

bool CSortQZMutualDepGridGroupNameArray::LoadFromDB() {
  return LoadWrappers<CDBMutualInfluenceGridGroup>(
      [](CDBMutualInfluenceGridGroup* row) { return std::make_unique<CQZMutualDepGridGroup>(row); });
}

CQZMutualDepGridGroup::CQZMutualDepGridGroup(CDBMutualInfluenceGridGroup* record) : RootWrap(record) {}

CQZMutualDepGridGroup::~CQZMutualDepGridGroup() = default;

CSortDBWrapArray* CQZMutualDepGridGroup::RegistryArray() { return RootArray(&CQZMetabase::MutualDepGridGroups); }

CDBMutualInfluenceGridGroup* CQZMutualDepGridGroup::GetGridRecord() const {
  return static_cast<CDBMutualInfluenceGridGroup*>(GetRecord());
}

// A line that cannot be deleted ends the chain, so the grid's own row is not deleted while lines
// remain.
bool CQZMutualDepGridGroup::Remove() {
  return RemoveAllWithProgress(m_rows, false, {}) && RemoveAllWithProgress(m_cols, false, {}) && RootWrap::Remove();
}

bool CQZMutualDepGridGroup::LinkAfterLoad() { return RootWrap::LinkAfterLoad() && LoadRows() && LoadCols(); }

bool CQZMutualDepGridGroup::LoadRows() {
  return LoadChildWrappers(GetGridRecord()->Rows(), [this](CDBMutualInfluenceGridRow* row) {
    // The attribute may come out null; the line then registers with the grid alone.
    return std::make_unique<CQZMutualDepGridRow>(row, this, CQZAttribute::OfRecord(row->GetAttribute()));
  });
}

bool CQZMutualDepGridGroup::LoadCols() {
  return LoadChildWrappers(GetGridRecord()->Cols(), [this](CDBMutualInfluenceGridCol* col) {
    return std::make_unique<CQZMutualDepGridCol>(col, this, CQZAttribute::OfRecord(col->GetAttribute()));
  });
}

} // namespace zelkor
