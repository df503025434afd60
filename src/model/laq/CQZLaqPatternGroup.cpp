/*
 * Ties the shared group tree code to pattern groups: it names the root's list and top group slot
 * for them, apart from those of LAQ groups, and their level order for loading.
 */
#include "model/laq/CQZLaqPatternGroup.h"

#include "model/CQZMetabase.h"
#include "schema/laq/CDBLaqPatternGroup.h"

namespace zelkor {

bool CSortQZLaqPatternGroupNameArray::LoadFromDB() { return CQZLaqPatternGroup::LoadTree<CSortDBLaqPatternGroupLevelNameArray>(); }

CQZLaqPatternGroup::~CQZLaqPatternGroup() = default;

CSortDBWrapArray* CQZLaqPatternGroup::RegistryArray() { return RootArray(&CQZMetabase::LaqPatternGroups); }

CQZLaqPatternGroup** CQZLaqPatternGroup::TopGroup() {
  CQZMetabase* root = CQZMetabase::Current();
  return root == nullptr ? nullptr : &root->TopLaqPatternGroup();
}

} // namespace zelkor
