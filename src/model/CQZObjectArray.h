// A plain list of model objects in list order, answering the templates as
// an array. Owning by default; lists of borrowed objects clear the flag.
#pragma once

#include "core/arrays/CExtObArray.h"
#include "model/CQZObject.h"
#include "model/TagArray.h"

namespace zelkor {

class CQZObjectArray : public CExtObArray<CQZObject>, public TagArray {
public:
  int32_t GetTagSize() const override { return GetSize(); }
  CQZObject* GetTagElement(int32_t index) const override { return GetAt(index); }
};

} // namespace zelkor
