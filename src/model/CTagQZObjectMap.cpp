/*
 * Records model objects in three pairs of parallel lists: by sorted tag for lookup, every
 * recording in order for the "LastRef" tags, and each object once. AddTag feeds them, and the two
 * removals start from one pair and then search the others by object pointer. A tag list and its
 * object list must change together, since entries are matched by index.
 */
#include "model/CTagQZObjectMap.h"

#include <algorithm>

#include "core/texts/Texts.h"

namespace zelkor {

namespace {

constexpr std::string_view kLastRefPrefix = "LastRef";

// The name after the first '.' of a "LastRef" tag; empty when it has none.
std::string_view LastRefSuffix(std::string_view tag) {
  // "LastRef.Task" gives "Task"; only the first dot counts, so "LastRef.A.B" gives "A.B".
  const size_t dot = tag.find('.');
  return dot == std::string_view::npos ? std::string_view() : tag.substr(dot + 1);
}

} // namespace

CTagQZObjectMap::CTagQZObjectMap(std::string name) : m_name(std::move(name)) {}

bool CTagQZObjectMap::AddTag(std::string_view tag, CQZObject* object) {
  int32_t index = 0;
  // A known tag keeps its first object. The new one is still recorded below, where a "LastRef" tag
  // can find it.
  if (!m_sortedTags.FindInsertPos(tag, index)) {
    (void)m_sortedTags.Add(std::string(tag)); // absent, so stored at that index
    m_sortedObjects.insert(m_sortedObjects.begin() + index, object);
  }
  m_recordedTags.emplace_back(tag);
  m_recordedObjects.push_back(object);
  if (std::find(m_distinctObjects.begin(), m_distinctObjects.end(), object) != m_distinctObjects.end())
    return false;
  m_distinctObjects.push_back(object);
  m_distinctTags.emplace_back(tag);
  return true;
}

bool CTagQZObjectMap::FindTag(std::string_view tag, CQZObject*& object) const {
  // Tested before the sorted lookup, so a recorded tag that itself begins with "LastRef" is not
  // searched for by its full name.
  if (StartsWithNoCase(tag, kLastRefPrefix)) {
    // Only the newest entry is looked at: after "Task" and then "Group" were recorded,
    // "LastRef.Task" finds nothing.
    if (m_recordedTags.empty() || !EndsWithNoCase(m_recordedTags.back(), LastRefSuffix(tag)))
      return false;
    object = m_recordedObjects.back();
    return true;
  }
  int32_t index = 0;
  if (!m_sortedTags.FindInsertPos(tag, index))
    return false;
  object = m_sortedObjects[static_cast<size_t>(index)];
  return true;
}

bool CTagQZObjectMap::RemoveTag(std::string_view tag) {
  int32_t index = 0;
  if (!m_sortedTags.FindInsertPos(tag, index))
    return false;
  const CQZObject* object = m_sortedObjects[static_cast<size_t>(index)];
  m_sortedTags.RemoveAt(index);
  m_sortedObjects.erase(m_sortedObjects.begin() + index);
  // Searched by object, not by tag: if one object was recorded as "A" and then "B", removing "B"
  // drops the recorded entry "A".
  auto recorded = std::find(m_recordedObjects.begin(), m_recordedObjects.end(), object);
  if (recorded == m_recordedObjects.end())
    return false;
  m_recordedTags.erase(m_recordedTags.begin() + (recorded - m_recordedObjects.begin()));
  m_recordedObjects.erase(recorded);
  return RemoveDistinctObject(object);
}

bool CTagQZObjectMap::RemoveLastRef(std::string_view tag) {
  if (m_recordedTags.empty() || !EndsWithNoCase(m_recordedTags.back(), LastRefSuffix(tag)))
    return false;
  const CQZObject* object = m_recordedObjects.back();
  m_recordedTags.pop_back();
  m_recordedObjects.pop_back();
  // Kept apart from the return so that the distinct entry is dropped even when no sorted one is
  // found. That happens when the object was recorded under a tag that already had another object.
  const bool sortedFound = RemoveSortedObject(object);
  return RemoveDistinctObject(object) && sortedFound;
}

bool CTagQZObjectMap::RemoveSortedObject(const CQZObject* object) {
  auto sorted = std::find(m_sortedObjects.begin(), m_sortedObjects.end(), object);
  if (sorted == m_sortedObjects.end())
    return false;
  // Taken before the erase, which makes the iterator invalid.
  const auto index = sorted - m_sortedObjects.begin();
  m_sortedTags.RemoveAt(static_cast<int32_t>(index));
  m_sortedObjects.erase(sorted);
  return true;
}

bool CTagQZObjectMap::RemoveDistinctObject(const CQZObject* object) {
  auto distinct = std::find(m_distinctObjects.begin(), m_distinctObjects.end(), object);
  if (distinct == m_distinctObjects.end())
    return false;
  m_distinctTags.erase(m_distinctTags.begin() + (distinct - m_distinctObjects.begin()));
  m_distinctObjects.erase(distinct);
  return true;
}

} // namespace zelkor
