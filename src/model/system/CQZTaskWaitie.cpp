/*
 * Builds the pooler queue's wrappers from their rows and names the root array in which they are
 * registered.
 */
#include "model/system/CQZTaskWaitie.h"

#include <memory>

#include "model/CQZMetabase.h"
#include "model/WrapLoading.h"

namespace zelkor {

CSortDBWrapArray* CQZTaskWaitie::RegistryArray() { return RootArray(&CQZMetabase::TaskWaities); }

bool CSortQZTaskWaitieArray::LoadFromDB() {
  return LoadWrappers<CDBTaskWaitie>([](CDBTaskWaitie* row) { return std::make_unique<CQZTaskWaitie>(row); });
}

} // namespace zelkor
