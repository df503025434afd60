// A node of the pattern group tree (a CDBLaqPatternGroup row) with its child groups and its
// patterns. Also the root's list of them by name.
#pragma once

#include "model/laq/CQZLaqPattern.h"
#include "model/laq/LaqGroupWrap.h"

namespace zelkor {

class CDBLaqPatternGroup;
class CQZLaqPatternGroup;

// Groups by Name (case ignored), then ID; the root's array owns them.
class CSortQZLaqPatternGroupNameArray : public CSortDBWrapNameArray {
public:
  // One group per row, parents first, each linked; false at the first
  // that fails.
  [[nodiscard]] bool LoadFromDB();
};

class CQZLaqPatternGroup : public LaqGroupWrap<CQZLaqPatternGroup, CDBLaqPatternGroup, CSortQZLaqPatternNameArray> {
public:
  using LaqGroupWrap::LaqGroupWrap;
  ~CQZLaqPatternGroup() override;

  static CSortDBWrapArray* RegistryArray();
  static CQZLaqPatternGroup** TopGroup();
};

} // namespace zelkor
