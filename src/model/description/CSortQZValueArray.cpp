/*
 * Orders values by CompareValues and answers membership questions about the sorted set through
 * FindBy. Each search compares the stored element, on the left, with the key, so its sign has to
 * agree with the order Compare sets. The raw searches take the key as it is, with no CQZValue
 * built for it.
 */
#include "model/description/CSortQZValueArray.h"

namespace zelkor {

namespace {

// The cast is unchecked: the arrays used here must hold CQZValue elements.
const CQZValue& ValueOf(const CDBWrap* element) { return *static_cast<const CQZValue*>(element); }

} // namespace

int CSortQZValueArray::Compare(const CDBWrap* a, const CDBWrap* b) const {
  return CompareValues(ValueOf(a), ValueOf(b));
}

bool CSortQZValueArray::Contains(const CQZValue& value) const {
  return FindBy([&value](const CDBWrap* element) { return CompareValues(ValueOf(element), value); }) != nullptr;
}

bool CSortQZValueArray::ContainsLong(int32_t n) const {
  return FindBy([n](const CDBWrap* element) { return CompareValueWithLong(ValueOf(element), n); }) != nullptr;
}

bool CSortQZValueArray::ContainsDouble(double x) const {
  return FindBy([x](const CDBWrap* element) { return CompareValueWithDouble(ValueOf(element), x); }) != nullptr;
}

bool CSortQZValueArray::ContainsBool(bool b) const {
  return FindBy([b](const CDBWrap* element) { return CompareValueWithBool(ValueOf(element), b); }) != nullptr;
}

bool CSortQZValueArray::ContainsText(std::string_view text) const {
  return FindBy([text](const CDBWrap* element) { return CompareValueWithText(ValueOf(element), text); }) != nullptr;
}

// Scans from the front, as the array passed need not be sorted; an empty one gives false.
bool HasNullValue(const CExtObArray<CDBWrap>& values) {
  for (const CDBWrap* element : values)
    if (ValueOf(element).IsNull())
      return true;
  return false;
}

} // namespace zelkor
