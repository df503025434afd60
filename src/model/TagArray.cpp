/*
 * Answers template queries using only GetTagSize, which the deriving class supplies; an unknown
 * value name leaves the text unchanged.
 */
#include "model/TagArray.h"

#include "core/texts/Texts.h"

namespace zelkor {

bool TagArray::GetTagValue(std::string& text, std::string_view name) {
  if (!name.empty() && !EqualsNoCase(name, "Count"))
    return false;
  text = std::to_string(GetTagSize());
  return true;
}

bool TagArray::GetTagArray(TagArray*& array, std::string_view) {
  // The caller gets a pointer to this very object, not a copy.
  array = this;
  return true;
}

int32_t TagArray::GetTagArrayCount(const TagArray* array, std::string_view) { return array == this ? GetTagSize() : 0; }

} // namespace zelkor
