// A vector map layer (tpGeodataLayer) in the object model: found by name and reached from
// the export templates; registered in the root's array.
#pragma once

#include <memory>

#include "model/CDBWrapName.h"
#include "model/CSortDBWrapNameArray.h"
#include "model/RootWrap.h"

namespace zelkor {

class CDBGeodataVector;

class CQZGeodataVector : public RootWrap<CQZGeodataVector, CDBWrapName> {
public:
  explicit CQZGeodataVector(CDBGeodataVector* record);
  // Over a new row, owned until Add.
  explicit CQZGeodataVector(std::unique_ptr<CDBGeodataVector> record);
  static CSortDBWrapArray* RegistryArray();
};

// By Name, then ID.
class CSortQZGeodataVectorNameArray : public CSortDBWrapNameArray {
public:
  // One object per tpGeodataLayer row.
  [[nodiscard]] bool LoadFromDB();
};

} // namespace zelkor
