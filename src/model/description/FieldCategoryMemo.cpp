/*
 * Remembers which slot a raw database field led to, so that a repeated field can skip conversion
 * and search. Find and Remember choose the same store by the field's kind and must stay in step: a
 * kind handled in only one of them would never be found.
 */
#include "model/description/FieldCategoryMemo.h"

#include <bit>

namespace zelkor {

namespace {

// `slot` is left alone when the key is missing.
template <class Map, class Key>
bool FindIn(const Map& map, const Key& key, int32_t& slot) {
  const auto found = map.find(key);
  if (found == map.end())
    return false;
  slot = found->second;
  return true;
}

} // namespace

bool FieldCategoryMemo::Find(const DBVariant& field, int32_t& slot) const {
  switch (field.kind) {
    case DBVariantKind::Null:
      // The slot is written even before a NULL was seen; only the return value tells whether it
      // counts.
      slot = m_nullSlot;
      return m_nullSeen;
    case DBVariantKind::Long:
      if (field.longValue >= 0 && field.longValue < kSmallLongs) {
        // The table stays empty until the first small integer is remembered, so its size is tested
        // before indexing.
        if (m_smallLongs.empty() || !m_smallLongs[static_cast<size_t>(field.longValue)].seen)
          return false;
        slot = m_smallLongs[static_cast<size_t>(field.longValue)].slot;
        return true;
      }
      return FindIn(m_longs, field.longValue, slot);
    // Keyed by bits, 0.0 and -0.0 are separate entries, and a NaN, which equals nothing as a
    // number, can still be found.
    case DBVariantKind::Double: return FindIn(m_doubles, std::bit_cast<uint64_t>(field.doubleValue), slot);
    case DBVariantKind::NarrowString: return FindIn(m_texts, std::string_view(field.text), slot);
    default: return false;
  }
}

void FieldCategoryMemo::Remember(const DBVariant& field, int32_t slot) {
  // NULL has its own member and is handled before the size test, so a full memo still takes it.
  if (field.kind == DBVariantKind::Null) {
    m_nullSeen = true;
    m_nullSlot = slot;
    return;
  }
  if (m_size >= kValuesMax)
    return;
  switch (field.kind) {
    case DBVariantKind::Long:
      if (field.longValue >= 0 && field.longValue < kSmallLongs) {
        if (m_smallLongs.empty())
          m_smallLongs.resize(kSmallLongs);
        m_smallLongs[static_cast<size_t>(field.longValue)] = {true, slot};
      } else {
        m_longs.emplace(field.longValue, slot);
      }
      break;
    case DBVariantKind::Double: m_doubles.emplace(std::bit_cast<uint64_t>(field.doubleValue), slot); break;
    case DBVariantKind::NarrowString: m_texts.emplace(field.text, slot); break;
    default: return;
  }
  ++m_size;
}

} // namespace zelkor
