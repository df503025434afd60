// Objects of the model recorded under tags for the export templates: a tag
// finds the first object recorded under it (case ignored), and a tag
// beginning "LastRef" finds the most recently recorded object when that
// entry's tag ends with the name after the tag's first '.'. Never owns the
// objects.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "core/arrays/CSortStringArray.h"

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
  // Drops the tag with its object from the sorted tags, then the object's
  // first recorded entry and its distinct entry. False when the tag is not
  // known or an entry of its object is missing; what was found is dropped.
  [[nodiscard]] bool RemoveTag(std::string_view tag);
  // Drops the last recorded entry when its tag ends with the name after the
  // tag's first '.' (case ignored), then the first sorted entry and the
  // distinct entry of its object. False when there is no such last entry or
  // an entry of its object is missing; what was found is dropped.
  [[nodiscard]] bool RemoveLastRef(std::string_view tag);

private:
  // Drops the first sorted entry holding the object; false when none.
  bool RemoveSortedObject(const CQZObject* object);
  // Drops the object's distinct entry; false when none.
  bool RemoveDistinctObject(const CQZObject* object);

  std::string m_name;
  CSortStringArray m_sortedTags;
  std::vector<CQZObject*> m_sortedObjects; // parallel to m_sortedTags
  std::vector<std::string> m_recordedTags;
  std::vector<CQZObject*> m_recordedObjects;
  std::vector<CQZObject*> m_distinctObjects;
  std::vector<std::string> m_distinctTags;
};

} // namespace zelkor
