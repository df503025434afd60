/*
 * Remembers which category each value got, so that repeated values need no new search. The caller
 * asks Find first and, on false, searches and hands the result to Remember. A null category is an
 * answer too: it means that the value is known to fall in none.
 */
#include "model/description/CategoryMemo.h"

#include <bit>

#include "model/description/CQZValue.h"
#include "schema/system/BuiltInRows.h"

namespace zelkor {

CategoryMemo::CategoryMemo(int32_t valueSubTypeID)
    : m_valueSubTypeID(valueSubTypeID), m_kept(valueSubTypeID == static_cast<int32_t>(ValueSubType::Integer) ||
                                               valueSubTypeID == static_cast<int32_t>(ValueSubType::Float) ||
                                               valueSubTypeID == static_cast<int32_t>(ValueSubType::Boolean) ||
                                               valueSubTypeID == static_cast<int32_t>(ValueSubType::String)) {}

// NULL and the infinities are sorted out first, so NumberKey and the text lookup see plain values
// only.
int CategoryMemo::SpecialSlot(const CQZValue& value) {
  if (value.IsNull())
    return 0;
  if (value.IsPlusInfinity())
    return 1;
  return value.IsMinusInfinity() ? 2 : -1;
}

uint64_t CategoryMemo::NumberKey(const CQZValue& value) const {
  const CDBValue& row = *value.GetValueRecord();
  switch (static_cast<ValueSubType>(m_valueSubTypeID)) {
    // Going through uint32_t keeps negative numbers distinct: -1 becomes 4294967295.
    case ValueSubType::Integer: return static_cast<uint32_t>(row.valueLong);
    case ValueSubType::Boolean: return row.valueBool ? 1 : 0;
    // 0.0 and -0.0 have different bits and so take two entries, which costs one more search but
    // changes no answer.
    default: return std::bit_cast<uint64_t>(row.valueFloat);
  }
}

// Only the return value tells whether the value is known: for an unseen NULL or infinity,
// `category` is still set to null.
bool CategoryMemo::Find(const CQZValue& value, CQZCategory*& category) const {
  if (!m_kept || value.GetSubTypeID() != m_valueSubTypeID)
    return false;
  if (const int slot = SpecialSlot(value); slot >= 0) {
    category = m_specialCategory[slot];
    return m_specialSeen[slot];
  }
  if (m_valueSubTypeID == static_cast<int32_t>(ValueSubType::String)) {
    const auto found = m_texts.find(std::string_view(value.GetValueRecord()->valueString));
    if (found == m_texts.end())
      return false;
    category = found->second;
    return true;
  }
  const auto found = m_numbers.find(NumberKey(value));
  if (found == m_numbers.end())
    return false;
  category = found->second;
  return true;
}

void CategoryMemo::Remember(const CQZValue& value, CQZCategory* category) {
  if (!m_kept || value.GetSubTypeID() != m_valueSubTypeID)
    return;
  if (const int slot = SpecialSlot(value); slot >= 0) {
    m_specialSeen[slot] = true;
    m_specialCategory[slot] = category;
    return;
  }
  // The special slots are filled before this test, so NULL and the infinities are remembered even
  // when the memo is full.
  if (Size() >= kValuesMax)
    return;
  if (m_valueSubTypeID == static_cast<int32_t>(ValueSubType::String))
    m_texts.emplace(value.GetValueRecord()->valueString, category);
  else
    m_numbers.emplace(NumberKey(value), category);
}

} // namespace zelkor
