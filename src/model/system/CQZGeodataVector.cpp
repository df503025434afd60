/*
 * Loads the vector map layers into named wrappers, one for each row with no filter, and ties the
 * class to the root's array for them.
 */
#include "model/system/CQZGeodataVector.h"

#include <memory>

#include "model/CQZMetabase.h"
#include "model/WrapLoading.h"
#include "schema/system/CDBGeodataVector.h"

namespace zelkor {

CQZGeodataVector::CQZGeodataVector(CDBGeodataVector* record) : RootWrap(record) {}

// Ownership of the new row passes to the base under its named base type.
CQZGeodataVector::CQZGeodataVector(std::unique_ptr<CDBGeodataVector> record)
    : RootWrap(std::unique_ptr<CDBObjectName>(std::move(record))) {}

CSortDBWrapArray* CQZGeodataVector::RegistryArray() { return RootArray(&CQZMetabase::GeodataVectors); }

bool CSortQZGeodataVectorNameArray::LoadFromDB() {
  return LoadWrappers<CDBGeodataVector>([](CDBGeodataVector* row) { return std::make_unique<CQZGeodataVector>(row); });
}

} // namespace zelkor
