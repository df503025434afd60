// The child arrays an object offers the export templates, by name (case
// ignored). Built for one template question and dropped after it; it never
// owns the arrays.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "core/arrays/CSortStringArray.h"

namespace zelkor {

class TagArray;

class CTagQZObjectArrayMap {
public:
  // The tag: "MtbExport.<class name without its C>.Array".
  explicit CTagQZObjectArrayMap(std::string tag);
  virtual ~CTagQZObjectArrayMap() = default;

  const std::string& GetTag() const { return m_tag; }
  // Registers the array under the name; a name already known keeps its
  // first array. Always true.
  bool Add(std::string_view name, TagArray* array);
  // True with the array registered under the name.
  bool Lookup(std::string_view name, TagArray*& array) const;
  // Every distinct array in the order of first registration, with the name
  // it came under.
  const std::vector<TagArray*>& ArraysInOrder() const { return m_arraysInOrder; }
  const std::vector<std::string>& NamesInOrder() const { return m_namesInOrder; }

private:
  std::string m_tag;
  CSortStringArray m_names;
  std::vector<TagArray*> m_arrays; // parallel to m_names
  std::vector<TagArray*> m_arraysInOrder;
  std::vector<std::string> m_namesInOrder;
};

} // namespace zelkor
