// The implicit category of everything an attribute holds outside one chosen
// category (its base): a setting that works with one category against the
// rest makes it and owns it. It is never stored; its row stays unsaved.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "model/description/CQZCategory.h"

namespace zelkor {

class CKartaVlastnosti;

class CQZCategoryAllOthers : public CQZCategory {
public:
  // A new row for the base's attribute: the base's sub-type, the complement
  // of its name, the Ord after the base's.
  CQZCategoryAllOthers(CQZAttribute& attribute, CQZCategory& base);
  ~CQZCategoryAllOthers() override;

  // "No" for "Yes", "Ne" for "Ano" (case ignored), else "¬" before the name.
  static std::string MakeComplementName(std::string_view baseName);

  CQZCategory* GetBase() const { return m_base; }

  bool GetTagArray(TagArray*&, std::string_view) override { return false; }
  bool IsAllOthers() const override { return true; }
  bool Contains(const CQZValue& value) const override { return !m_base->Contains(value); }
  bool ContainsLong(int32_t n) const override { return !m_base->ContainsLong(n); }
  bool ContainsDouble(double x) const override { return !m_base->ContainsDouble(x); }
  bool ContainsBool(bool b) const override { return !m_base->ContainsBool(b); }
  bool ContainsText(std::string_view text) const override { return !m_base->ContainsText(text); }
  bool OverlapsInterval(const CQZInterval& interval) const override { return !m_base->OverlapsInterval(interval); }
  bool HasValueSubType(int32_t valueSubTypeID) const override { return m_base->HasValueSubType(valueSubTypeID); }
  bool IsNumeric() const override { return m_base->IsNumeric(); }
  // The mean of the other categories' means; 0 when the base is the only one.
  double GetMean() const override;
  // Some category of the attribute other than the base overlaps `other`.
  bool Overlaps(const CQZCategory& other) const override;
  bool IsEmpty() const override { return !m_base->IsEmpty(); }
  // The negation of the base's card, rebuilt when the base's card object
  // changes; null while the base has none.
  CKartaVlastnosti* GetKarta() const override;

private:
  CQZCategory* m_base;
  mutable std::unique_ptr<CKartaVlastnosti> m_complement;
  mutable const CKartaVlastnosti* m_source = nullptr;
};

} // namespace zelkor
