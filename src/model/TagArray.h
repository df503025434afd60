// What an array of model objects answers the export templates: its item
// count as the value "Count" (or an empty name), itself as any child array,
// and its own count when asked for the count of itself.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace zelkor {

class CQZObject;

class TagArray {
public:
  virtual ~TagArray() = default;

  virtual int32_t GetTagSize() const = 0;
  virtual CQZObject* GetTagElement(int32_t index) const = 0;

  // "Count" (case ignored) or an empty name: the number of items; any other
  // name: false.
  virtual bool GetTagValue(std::string& text, std::string_view name);
  // The array itself, whatever the name; true.
  virtual bool GetTagArray(TagArray*& array, std::string_view name);
  // The number of items when `array` is this array, else 0.
  virtual int32_t GetTagArrayCount(const TagArray* array, std::string_view name);
};

} // namespace zelkor
