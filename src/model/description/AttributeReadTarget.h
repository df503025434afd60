// What a column's per-row walk (ReadIntoAttribute) needs of the attribute
// whose property cards it fills: the attribute implements this small seam,
// so the column reads without knowing categories or cards.
#pragma once

#include <cstdint>
#include <string>

namespace zelkor {

class CQZCategory;
class CQZValue;

class AttributeReadTarget {
public:
  virtual ~AttributeReadTarget() = default;

  // For messages.
  virtual std::string GetName() const = 0;
  // The tsValueSubType ID of the values it takes.
  virtual int32_t GetValueSubTypeID() const = 0;
  // Attribute row i takes the value of table row i + ItemShift.
  virtual int32_t GetItemShift() const = 0;
  // Rows of the attribute: its matrix's RecordCount.
  virtual int32_t GetRecordCount() const = 0;
  // The statement parts of its matrix: FROM list, WHERE text (empty or with
  // its trailing blank), ORDER BY list.
  virtual std::string GetMatrixFromText() const = 0;
  virtual std::string GetMatrixWhereText() const = 0;
  virtual std::string GetMatrixOrderText() const = 0;
  // Row `row` holds `value`: it joins the card of its category.
  virtual void PutRowInCategory(int32_t row, const CQZValue& value) = 0;
  // Whether a reader may do the same in two steps, and remember the
  // category of each value it read: the category `value` falls in (null
  // for none), then a row joining its card.
  virtual bool TakesRowsByCategory() const { return false; }
  virtual CQZCategory* CategoryOfValue([[maybe_unused]] const CQZValue& value) { return nullptr; }
  virtual void PutRowIn([[maybe_unused]] CQZCategory& category, [[maybe_unused]] int32_t row) {}
  // A failure of the read, reported for the task `taskID` (-1 for none).
  virtual void ReportError(const std::string& text, int32_t taskID) = 0;
};

} // namespace zelkor
