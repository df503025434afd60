/*
 * Builds the grid queue's wrappers from their rows and names the root array in which they are
 * registered.
 */
#include "model/system/CQZTaskGridie.h"

#include <memory>

#include "model/CQZMetabase.h"
#include "model/WrapLoading.h"

namespace zelkor {

CSortDBWrapArray* CQZTaskGridie::RegistryArray() { return RootArray(&CQZMetabase::TaskGridies); }

bool CSortQZTaskGridieArray::LoadFromDB() {
  return LoadWrappers<CDBTaskGridie>([](CDBTaskGridie* row) { return std::make_unique<CQZTaskGridie>(row); });
}

} // namespace zelkor
