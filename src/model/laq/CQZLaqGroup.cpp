/*
 * Ties the shared group tree code to LAQ groups: it names the root's list and top group slot for
 * them and the level order their rows load in.
 */
#include "model/laq/CQZLaqGroup.h"

#include "model/CQZMetabase.h"
#include "schema/laq/CDBLaqGroup.h"

namespace zelkor {

bool CSortQZLaqGroupNameArray::LoadFromDB() { return CQZLaqGroup::LoadTree<CSortDBLaqGroupLevelNameArray>(); }

CQZLaqGroup::~CQZLaqGroup() = default;

CSortDBWrapArray* CQZLaqGroup::RegistryArray() { return RootArray(&CQZMetabase::LaqGroups); }

CQZLaqGroup** CQZLaqGroup::TopGroup() {
  CQZMetabase* root = CQZMetabase::Current();
  return root == nullptr ? nullptr : &root->TopLaqGroup();
}

} // namespace zelkor
