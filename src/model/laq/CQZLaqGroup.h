// A node of the LAQ group tree (a CDBLaqGroup row) with its child groups and its
// LAQs. Also the root's list of them by name.
#pragma once

#include "model/laq/CQZLaq.h"
#include "model/laq/LaqGroupWrap.h"

namespace zelkor {

class CDBLaqGroup;
class CQZLaqGroup;

// Groups by Name (case ignored), then ID; the root's array owns them.
class CSortQZLaqGroupNameArray : public CSortDBWrapNameArray {
public:
  // One group per row, parents first, each linked; false at the first
  // that fails.
  [[nodiscard]] bool LoadFromDB();
};

class CQZLaqGroup : public LaqGroupWrap<CQZLaqGroup, CDBLaqGroup, CSortQZLaqNameArray> {
public:
  using LaqGroupWrap::LaqGroupWrap;
  ~CQZLaqGroup() override;

  static CSortDBWrapArray* RegistryArray();
  static CQZLaqGroup** TopGroup();
};

} // namespace zelkor
