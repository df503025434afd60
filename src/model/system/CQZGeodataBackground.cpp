/*
 * Loads the map backgrounds into named wrappers and ties the class to the root's array for them.
 */
#include "model/system/CQZGeodataBackground.h"

#include <memory>

#include "model/CQZMetabase.h"
#include "model/WrapLoading.h"
#include "schema/system/CDBGeodataBackground.h"

namespace zelkor {

CQZGeodataBackground::CQZGeodataBackground(CDBGeodataBackground* record) : RootWrap(record) {}

// The row is handed on as its named base type, and ownership moves with it.
CQZGeodataBackground::CQZGeodataBackground(std::unique_ptr<CDBGeodataBackground> record)
    : RootWrap(std::unique_ptr<CDBObjectName>(std::move(record))) {}

CSortDBWrapArray* CQZGeodataBackground::RegistryArray() { return RootArray(&CQZMetabase::GeodataBackgrounds); }

bool CSortQZGeodataBackgroundNameArray::LoadFromDB() {
  return LoadWrappers<CDBGeodataBackground>([](CDBGeodataBackground* row) {
    // A null result leaves the row without a wrapper, so hidden backgrounds cannot be found by
    // name.
    return row->IsHiddenBackground() ? nullptr : std::make_unique<CQZGeodataBackground>(row);
  });
}

} // namespace zelkor
