// A plain list of wrappers in list order. Owning by default.
#pragma once

#include "core/arrays/CExtObArray.h"
#include "model/CDBWrap.h"

namespace zelkor {

class CDBWrapArray : public CExtObArray<CDBWrap> {};

} // namespace zelkor
