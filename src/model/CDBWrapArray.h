// A plain list of wrappers in list order; Owning or Borrowing chooses the
// holding.
#pragma once

#include "core/arrays/CExtObArray.h"
#include "model/CDBWrap.h"

namespace zelkor {

class CDBWrapArray : public CExtObArray<CDBWrap> {};

} // namespace zelkor
