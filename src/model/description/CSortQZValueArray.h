// Value arrays: a plain list of values, and the sorted set of values in the
// order of CompareValues (NULL, -inf, finite ascending, +inf; at most one
// of each equal value) with its searches by value and by raw number or
// text.
#pragma once

#include <cstdint>
#include <string_view>

#include "model/CDBWrapArray.h"
#include "model/CSortDBWrapArray.h"
#include "model/description/CQZValue.h"

namespace zelkor {

// Values in list order; borrows them unless the owner flag is set.
class CQZValueArray : public CDBWrapArray {
public:
  CQZValueArray() { SetOwner(false); }
  CQZValue* GetValue(int32_t index) const { return static_cast<CQZValue*>(GetAt(index)); }
};

// Owns its values and refuses one equal to a value present.
class CSortQZValueArray : public CSortDBWrapArray {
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
[[nodiscard]] bool AppendClones(CExtObArray<CDBWrap>& target, const CExtObArray<CDBWrap>& source);

} // namespace zelkor
