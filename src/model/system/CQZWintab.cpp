/*
 * Wraps tab rows as model objects: loading passes LoadWrappers a factory that makes a wrapper over
 * a raw row pointer, while the other constructor moves a new row's ownership into the base.
 */
#include "model/system/CQZWintab.h"

#include <memory>

#include "model/CQZMetabase.h"
#include "model/WrapLoading.h"
#include "schema/system/CDBWintab.h"

namespace zelkor {

CQZWintab::CQZWintab(CDBWintab* record) : RootWrap(record) {}

CQZWintab::CQZWintab(std::unique_ptr<CDBWintab> record) : RootWrap(std::unique_ptr<CDBObjectName>(std::move(record))) {}

CSortDBWrapArray* CQZWintab::RegistryArray() { return RootArray(&CQZMetabase::Wintabs); }

bool CSortQZWintabNameArray::LoadFromDB() {
  return LoadWrappers<CDBWintab>([](CDBWintab* row) { return std::make_unique<CQZWintab>(row); });
}

} // namespace zelkor
