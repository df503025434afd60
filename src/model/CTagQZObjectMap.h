// Objects of the model recorded under tags for the export templates: a tag
// finds the first object recorded under it (case ignored), and a tag
// beginning "LastRef" finds the most recently recorded object when that
// entry's tag ends with the name after the tag's first '.'. Never owns the
// objects.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "core/CSortStringArray.h"

namespace zelkor {

class CQZObject;

class CTagQZObjectMap {
public:
  explicit CTagQZObjectMap(std::string name);
  virtual ~CTagQZObjectMap() = default;

  const std::string& GetName() const { return m_name; }
  // Records the object under the tag. True when the object was not yet
  // recorded under any tag.
  bool AddTag(std::string_view tag, CQZObject* object);
  // True with the object for a known tag (see above).
  bool FindTag(std::string_view tag, CQZObject*& object) const;

private:
  std::string m_name;
  CSortStringArray m_sortedTags;
  std::vector<CQZObject*> m_sortedObjects; // parallel to m_sortedTags
  std::vector<std::string> m_recordedTags;
  std::vector<CQZObject*> m_recordedObjects;
  std::vector<CQZObject*> m_distinctObjects;
  std::vector<std::string> m_distinctTags;
};

} // namespace zelkor
