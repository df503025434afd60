// Value arrays: a plain list of values, and the sorted set of values in the
// order of CompareValues (NULL, -inf, finite ascending, +inf; at most one
// of each equal value) with its searches by value and by raw number or
// text.
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

#include "core/arrays/Borrowing.h"
#include "core/arrays/Owning.h"
#include "model/CDBWrapArray.h"
#include "model/CSortDBWrapArray.h"
#include "model/description/CQZValue.h"

namespace zelkor {

// Values in list order, borrowed.
class CQZValueArray : public Borrowing<CDBWrapArray> {
public:
  CQZValue* GetValue(int32_t index) const { return static_cast<CQZValue*>(GetAt(index)); }
};

// Owns its values and refuses one equal to a value present.
class CSortQZValueArray : public Owning<CSortDBWrapArray> {
public:
  int Compare(const CDBWrap* a, const CDBWrap* b) const override;
  CQZValue* GetValue(int32_t index) const { return static_cast<CQZValue*>(GetAt(index)); }

  bool Contains(const CQZValue& value) const;
  // Raw searches: a hit needs equality (exact for numbers, case ignored
  // for texts).
  bool ContainsLong(int32_t n) const;
  bool ContainsDouble(double x) const;
  bool ContainsBool(bool b) const;
  bool ContainsText(std::string_view text) const;
};

// True when some value of the array is NULL.
bool HasNullValue(const CExtObArray<CDBWrap>& values);
// Appends a clone of every source value to the target in order; false at
// the first value that cannot be cloned (the clones made stay).
template <class List>
[[nodiscard]] bool AppendClones(Owning<List>& target, const CExtObArray<CDBWrap>& source) {
  for (const CDBWrap* element : source) {
    std::unique_ptr<CQZValue> clone = CloneValue(*static_cast<const CQZValue*>(element));
    if (clone == nullptr)
      return false;
    target.Append(std::move(clone));
  }
  return true;
}

} // namespace zelkor
