// The knowledge base's parameter table: the dialect parameters, its
// structure version and the stamp of its last change.
#pragma once

#include "db/CDBParams.h"

namespace zelkor {

class CSortDBParamsKBArray : public CSortDBParamsArray {
public:
  using CSortDBParamsArray::CSortDBParamsArray;

  // The base Load, then VersionDB (5) and LastKBaseChange (now) when
  // missing, each added at once.
  [[nodiscard]] bool Load() override;
};

} // namespace zelkor
