#include "model/CTagQZObjectMap.h"

#include <algorithm>

#include "core/Texts.h"

namespace zelkor {

namespace {

constexpr std::string_view kLastRefPrefix = "LastRef";

} // namespace

CTagQZObjectMap::CTagQZObjectMap(std::string name) : m_name(std::move(name)) {}

bool CTagQZObjectMap::AddTag(std::string_view tag, CQZObject* object) {
  int32_t index = 0;
  if (!m_sortedTags.FindInsertPos(tag, index)) {
    (void)m_sortedTags.Add(std::string(tag));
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
  if (StartsWithNoCase(tag, kLastRefPrefix)) {
    const size_t dot = tag.find('.');
    const std::string_view name = dot == std::string_view::npos ? std::string_view() : tag.substr(dot + 1);
    if (m_recordedTags.empty() || !EndsWithNoCase(m_recordedTags.back(), name))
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

} // namespace zelkor
