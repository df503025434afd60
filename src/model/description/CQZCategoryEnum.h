// A category made of a list of values of the attribute (each with its
// tmCategoryEnumValue row), sorted, without duplicates.
#pragma once

#include "model/description/CQZCategory.h"
#include "model/description/CSortQZValueArray.h"

namespace zelkor {

class CDBCategoryEnumValue;

class CQZCategoryEnum : public CQZCategory {
public:
  CQZCategoryEnum(CQZAttribute& attribute, CDBCategory* record);
  CQZCategoryEnum(CQZAttribute& attribute, const std::string& name, int32_t ord);
  CQZCategoryEnum(const CQZCategoryEnum& source, CQZAttribute& attribute);

  CSortQZValueArray& Values() { return m_values; }
  const CSortQZValueArray& Values() const { return m_values; }

  // Registers, then the values of the row's value rows; false for a value
  // of an unknown sub-type.
  [[nodiscard]] bool LinkAfterLoad() override;
  // Every value with its row, then the category row; false (the rest kept)
  // at the first that cannot be deleted.
  [[nodiscard]] bool Remove() override;
  // "Enum": the values.
  bool GetTagArray(TagArray*& array, std::string_view name) override;

  // A copy with copies of the values (not inserted).
  std::unique_ptr<CQZCategory> Clone(CQZAttribute& attribute) const override;
  // The values' texts joined by "/".
  std::string GetText() const override;
  bool Contains(const CQZValue& value) const override;
  bool ContainsLong(int32_t n) const override;
  bool ContainsDouble(double x) const override;
  bool ContainsBool(bool b) const override;
  bool ContainsText(std::string_view text) const override;
  bool OverlapsInterval(const CQZInterval& interval) const override;
  bool HasValueSubType(int32_t valueSubTypeID) const override;
  bool IsNumeric() const override;
  double GetMean() const override;
  bool Overlaps(const CQZCategory& other) const override;
  [[nodiscard]] bool Subtract(const CQZCategory& other, bool& emptied) override;
  bool IsEmpty() const override;

  // Inserts the value's row and its tmCategoryEnumValue row and lists the
  // value (once: an equal value already listed keeps its place, the rows
  // are made all the same). False when either row cannot be inserted: the
  // value's row is deleted again and nothing is listed.
  [[nodiscard]] bool AddValue(std::unique_ptr<CQZValue> value);

private:
  // The tmCategoryEnumValue row of the value's row, deleted, then the
  // value's row; the value leaves the list. False when a row could not be
  // deleted (the value stays).
  [[nodiscard]] bool RemoveListedValue(CQZValue* value);
  CDBCategoryEnumValue* FindEnumValueRow(const CQZValue& value) const;

  CSortQZValueArray m_values;
};

} // namespace zelkor
