// A category made of intervals over the attribute's values.
#pragma once

#include "core/arrays/Owning.h"
#include "model/description/CQZCategory.h"
#include "model/description/CQZInterval.h"

namespace zelkor {

class CQZCategoryInterval : public CQZCategory {
public:
  CQZCategoryInterval(CQZAttribute& attribute, CDBCategory* record);
  CQZCategoryInterval(CQZAttribute& attribute, const std::string& name, int32_t ord);
  CQZCategoryInterval(const CQZCategoryInterval& source, CQZAttribute& attribute);

  // Owned; each interval lists itself here (its Register).
  Owning<CSortQZIntervalArray>& Intervals() { return m_intervals; }
  const CSortQZIntervalArray& Intervals() const { return m_intervals; }

  // Registers, then builds the intervals of the row; false at the first
  // interval that cannot be linked.
  [[nodiscard]] bool LinkAfterLoad() override;
  // Every interval, then the row; false (the rest kept) at the first that
  // cannot be deleted.
  [[nodiscard]] bool Remove() override;
  // "Interval": the intervals.
  bool GetTagArray(TagArray*& array, std::string_view name) override;

  // A copy with inserted copies of the intervals (a failure leaves those
  // copied so far); the copy itself is not inserted.
  std::unique_ptr<CQZCategory> Clone(CQZAttribute& attribute) const override;
  // One text when the intervals adjoin, else each joined by ", ".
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

  // A new interval of this category over the bounds, inserted; false (the
  // bounds and any row deleted again) when it could not be.
  [[nodiscard]] bool AddInterval(std::unique_ptr<CQZValue> from, std::unique_ptr<CQZValue> to, int32_t leftBracketID,
                                 int32_t rightBracketID);

private:
  // Takes one value (or interval) out of every interval; the parts a split
  // makes are not walked again.
  template <class Cut>
  [[nodiscard]] bool CutFromIntervals(Cut cut);

  Owning<CSortQZIntervalArray> m_intervals;
};

} // namespace zelkor
