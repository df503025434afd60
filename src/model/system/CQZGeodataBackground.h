// A raster map background (tpGeodataBackground) in the object model: found by name and reached from
// the export templates; registered in the root's array.
#pragma once

#include <memory>

#include "model/CDBWrapName.h"
#include "model/CSortDBWrapNameArray.h"
#include "model/RootWrap.h"

namespace zelkor {

class CDBGeodataBackground;

class CQZGeodataBackground : public RootWrap<CQZGeodataBackground, CDBWrapName> {
public:
  explicit CQZGeodataBackground(CDBGeodataBackground* record);
  // Over a new row, owned until Add.
  explicit CQZGeodataBackground(std::unique_ptr<CDBGeodataBackground> record);
  static CSortDBWrapArray* RegistryArray();
};

// By Name, then ID.
class CSortQZGeodataBackgroundNameArray : public CSortDBWrapNameArray {
public:
  // One object per tpGeodataBackground row but the hidden backgrounds 1 and 2.
  [[nodiscard]] bool LoadFromDB();
};

} // namespace zelkor
