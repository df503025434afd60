// An attribute for the tests of a column's per-row walk: it records each row
// the walk hands it with the value's text ("NULL" for a NULL) and number,
// and the errors reported.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "model/description/AttributeReadTarget.h"
#include "model/description/CQZValue.h"
#include "schema/system/BuiltInRows.h"

namespace zelkor::test {

// What an attribute says of itself and its matrix.
struct RecordingAttributeShape {
  std::string name;
  ValueSubType valueSubType;
  int32_t recordCount;
  std::string from;
  std::string order;
};

class RecordingAttribute : public AttributeReadTarget {
public:
  RecordingAttribute(RecordingAttributeShape shape, int32_t itemShift)
      : m_shape(std::move(shape)), m_itemShift(itemShift) {}
  std::string GetName() const override { return m_shape.name; }
  int32_t GetValueSubTypeID() const override { return static_cast<int32_t>(m_shape.valueSubType); }
  int32_t GetItemShift() const override { return m_itemShift; }
  int32_t GetRecordCount() const override { return m_shape.recordCount; }
  std::string GetMatrixFromText() const override { return m_shape.from; }
  std::string GetMatrixWhereText() const override { return ""; }
  std::string GetMatrixOrderText() const override { return m_shape.order; }
  void PutRowInCategory(int32_t row, const CQZValue& value) override {
    rows.emplace_back(row, value.IsNull() ? "NULL" : value.GetText());
    numbers.push_back(value.GetDouble());
  }
  void ReportError(const std::string& text, int32_t) override { errors.push_back(text); }

  // (attribute row, value text) in the order handed over; the numbers alike.
  std::vector<std::pair<int32_t, std::string>> rows;
  std::vector<double> numbers;
  std::vector<std::string> errors;

private:
  RecordingAttributeShape m_shape;
  int32_t m_itemShift;
};

} // namespace zelkor::test
