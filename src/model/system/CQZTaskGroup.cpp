/*
 * Loads the task groups, finds the default one and announces the removal of a group to other
 * programs.
 */
#include "model/system/CQZTaskGroup.h"

#include <memory>

#include "db/CSortDBParamsMBArray.h"
#include "model/CQZMetabase.h"
#include "model/WrapLoading.h"
#include "schema/tasks/CDBTaskGroup.h"

namespace zelkor {

namespace {

constexpr int32_t kDefaultTaskGroupID = 1;

} // namespace

CQZTaskGroup::CQZTaskGroup(CDBTaskGroup* record) : RootWrap(record) {}

CSortDBWrapArray* CQZTaskGroup::RegistryArray() { return RootArray(&CQZMetabase::TaskGroups); }

bool CQZTaskGroup::Remove() {
  if (!RootWrap::Remove())
    return false;
  // The stamps are touched only after a successful removal; a failed one leaves them alone, as
  // nothing has changed for other programs.
  TouchLastMetaTaskChange();
  TouchLastMetaControlPanelChange();
  return true;
}

bool CSortQZTaskGroupNameArray::LoadFromDB() {
  return LoadWrappers<CDBTaskGroup>([](CDBTaskGroup* row) { return std::make_unique<CQZTaskGroup>(row); });
}

CQZTaskGroup* CSortQZTaskGroupNameArray::GetDefaultGroup() const {
  int32_t index = 0;
  // The array is sorted by Name, so the group is sought by its ID; index counts only when the
  // search succeeds.
  return FindIndexByID(kDefaultTaskGroupID, index) ? static_cast<CQZTaskGroup*>(GetAt(index)) : nullptr;
}

} // namespace zelkor
