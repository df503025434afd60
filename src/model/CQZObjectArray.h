// A plain list of model objects in list order, answering the templates as
// an array. It borrows them: the objects a row refers to, hypotheses in
// the order of their value.
#pragma once

#include "core/arrays/Borrowing.h"
#include "core/arrays/CExtObArray.h"
#include "model/CQZObject.h"
#include "model/TagArray.h"

namespace zelkor {

class CQZObjectArray : public Borrowing<CExtObArray<CQZObject>>, public TagArray {
public:
  int32_t GetTagSize() const override { return GetSize(); }
  CQZObject* GetTagElement(int32_t index) const override { return GetAt(index); }
};

} // namespace zelkor
