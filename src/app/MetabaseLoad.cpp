#include "app/MetabaseLoad.h"

#include "model/CQZMetabase.h"

namespace zelkor {

bool LoadMetabase() {
  CQZMetabase* root = CQZMetabase::Current();
  return root != nullptr && root->LoadData();
}

} // namespace zelkor
