// A tab of the workspace window (tpWintab) in the object model: found by name and reached from
// the export templates; registered in the root's array.
#pragma once

#include <memory>

#include "model/CDBWrapName.h"
#include "model/CSortDBWrapNameArray.h"
#include "model/RootWrap.h"

namespace zelkor {

class CDBWintab;

class CQZWintab : public RootWrap<CQZWintab, CDBWrapName> {
public:
  explicit CQZWintab(CDBWintab* record);
  // Over a new row, owned until Add.
  explicit CQZWintab(std::unique_ptr<CDBWintab> record);
  static CSortDBWrapArray* RegistryArray();
};

// By Name, then ID.
class CSortQZWintabNameArray : public CSortDBWrapNameArray {
public:
  // One object per tpWintab row.
  [[nodiscard]] bool LoadFromDB();
};

} // namespace zelkor
