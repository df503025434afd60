// Literal definitions (tdLiteralD): an attribute in a partial cedent with
// its coefficient type and lengths, literal type, sign and, optionally, its
// equivalence class. The attribute and the two categories count the literal.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include "db/CDBObjectOrder.h"
#include "db/DBTableUnit.h"
#include "schema/system/CodeLists.h"

namespace zelkor {

class CDBAttribute;
class CDBCategory;
class CDBFTCedentSettings;
class CDBFTEquivalenceClass;

inline constexpr DBTableInfo kTdLiteralD{"tdLiteralD", 402, 2};

class CDBFTLiteralSettings : public DBTableRow<CDBFTLiteralSettings, CDBObjectOrder> {
public:
  static constexpr const DBTableInfo& kTable = kTdLiteralD;
  static std::span<const ColumnSpec> OwnColumns();
  static std::span<const CountedRef> CountedRefs();

  CDBFTLiteralSettings() = default;
  // A new literal: MinLen and MaxLen 1, basic, positive, a subset
  // coefficient, no class and no categories, Notice "-".
  CDBFTLiteralSettings(int32_t id, CDBFTCedentSettings* cedent, CDBAttribute* attribute, int32_t ord);

  // A new literal of `cedent` with this one's settings; its class is the one
  // at the same position in `cedent`'s classes as this one's class in its
  // own partial cedent. Not added.
  std::unique_ptr<CDBFTLiteralSettings> Clone(CDBFTCedentSettings* cedent) const;

  // Into the partial cedent's and the class's literals, and one reference
  // of the attribute in the task's attributes in use; the reverse.
  void LinkToParent() override;
  void UnlinkFromParent() override;
  // The partial cedent set and valid, and the attribute, when set, valid.
  bool IsValid() const override;
  // Refused while the task has hypotheses, unless it is being deleted.
  bool CanDelete(const WindowContext* context = nullptr) override;
  bool BelongsTo(const CDBObject* owner, bool throughParents) const override;
  bool BelongsToSet(const CDBObject* set) const override;

  // The setters change the row in memory; the caller saves. A row in its
  // table moves the counters of the rows it leaves and takes; a row not yet
  // added leaves the counting to its Add.
  void SetQuantity(CDBAttribute* attribute);
  void SetCategory(CDBCategory* category);
  void SetCategoryVarAfter(CDBCategory* category);
  void SetGaceType(CDBFTGaceType* gaceType);
  void SetEquivalenceClass(CDBFTEquivalenceClass* equivalenceClass);

  CDBFTCedentSettings* GetCedent() const { return m_cedent; }
  CDBAttribute* GetQuantity() const { return m_attribute; }
  CDBFTLiteralType* GetLiteralType() const { return m_literalType; }
  void SetLiteralType(CDBFTLiteralType* literalType) { m_literalType = literalType; }
  CDBFTGaceType* GetGaceType() const { return m_gaceType; }
  CDBFTEquivalenceClass* GetEquivalenceClass() const { return m_class; }
  CDBFTCoefficientType* GetCoefficientType() const { return m_coefficientType; }
  void SetCoefficientType(CDBFTCoefficientType* coefficientType) { m_coefficientType = coefficientType; }
  int32_t GetMinLen() const { return m_minLen; }
  int32_t GetMaxLen() const { return m_maxLen; }
  void SetLengths(int32_t minLen, int32_t maxLen) {
    m_minLen = minLen;
    m_maxLen = maxLen;
  }
  bool GetHideCoefficient() const { return m_hideCoefficient; }
  void SetHideCoefficient(bool hide) { m_hideCoefficient = hide; }
  CDBCategory* GetCategory() const { return m_category; }
  CDBCategory* GetCategoryVarAfter() const { return m_categoryVarAfter; }
  const std::string& GetNotice() const { return m_notice; }
  void SetNotice(std::string notice) { m_notice = std::move(notice); }

private:
  friend DBTableRow;

  CDBFTCedentSettings* m_cedent = nullptr;
  CDBAttribute* m_attribute = nullptr;
  CDBFTLiteralType* m_literalType = nullptr;
  CDBFTGaceType* m_gaceType = nullptr;
  CDBFTEquivalenceClass* m_class = nullptr;
  CDBFTCoefficientType* m_coefficientType = nullptr;
  int32_t m_minLen = 0;
  int32_t m_maxLen = 0;
  bool m_hideCoefficient = false;
  CDBCategory* m_category = nullptr;
  CDBCategory* m_categoryVarAfter = nullptr;
  std::string m_notice;
};

class CSortDBFTLiteralSettingsArray : public DBTableArray<CDBFTLiteralSettings> {
public:
  using DBTableArray::DBTableArray;
};

} // namespace zelkor
