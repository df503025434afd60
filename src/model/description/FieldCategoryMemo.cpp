#include "model/description/FieldCategoryMemo.h"

#include <bit>

namespace zelkor {

namespace {

template <class Map, class Key>
bool FindIn(const Map& map, const Key& key, CQZCategory*& category) {
  const auto found = map.find(key);
  if (found == map.end())
    return false;
  category = found->second;
  return true;
}

} // namespace

bool FieldCategoryMemo::Find(const DBVariant& field, CQZCategory*& category) const {
  switch (field.kind) {
    case DBVariantKind::Null:
      category = m_nullCategory;
      return m_nullSeen;
    case DBVariantKind::Long:
      if (field.longValue >= 0 && field.longValue < kSmallLongs) {
        if (m_smallLongs.empty() || !m_smallLongs[static_cast<size_t>(field.longValue)].seen)
          return false;
        category = m_smallLongs[static_cast<size_t>(field.longValue)].category;
        return true;
      }
      return FindIn(m_longs, field.longValue, category);
    case DBVariantKind::Double: return FindIn(m_doubles, std::bit_cast<uint64_t>(field.doubleValue), category);
    case DBVariantKind::NarrowString: return FindIn(m_texts, std::string_view(field.text), category);
    default: return false;
  }
}

void FieldCategoryMemo::Remember(const DBVariant& field, CQZCategory* category) {
  if (field.kind == DBVariantKind::Null) {
    m_nullSeen = true;
    m_nullCategory = category;
    return;
  }
  if (m_size >= kValuesMax)
    return;
  switch (field.kind) {
    case DBVariantKind::Long:
      if (field.longValue >= 0 && field.longValue < kSmallLongs) {
        if (m_smallLongs.empty())
          m_smallLongs.resize(kSmallLongs);
        m_smallLongs[static_cast<size_t>(field.longValue)] = {true, category};
      } else {
        m_longs.emplace(field.longValue, category);
      }
      break;
    case DBVariantKind::Double: m_doubles.emplace(std::bit_cast<uint64_t>(field.doubleValue), category); break;
    case DBVariantKind::NarrowString: m_texts.emplace(field.text, category); break;
    default: return;
  }
  ++m_size;
}

} // namespace zelkor
