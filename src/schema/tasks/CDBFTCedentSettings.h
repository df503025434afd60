// Partial cedents (tdCedentD): a named conjunction or disjunction of literals
// with length limits of its own, one of the parts of a cedent of a 4ft-family
// task. The row lists its equivalence classes and its literals.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include "db/CDBObjectOrder.h"
#include "db/DBTableUnit.h"
#include "schema/system/CodeLists.h"

namespace zelkor {

class CDBTask;
class CDBFTEquivalenceClass;
class CDBFTLiteralSettings;

inline constexpr DBTableInfo kTdCedentD{"tdCedentD", 401, 2};

class CDBFTCedentSettings : public DBTableRow<CDBFTCedentSettings, CDBObjectOrder> {
public:
  static constexpr const DBTableInfo& kTable = kTdCedentD;
  static std::span<const ColumnSpec> OwnColumns();

  CDBFTCedentSettings() = default;
  // A new partial cedent: MinLen 0, MaxLen 5, a conjunction, both flags
  // off, Notice "-".
  CDBFTCedentSettings(int32_t id, CDBTask* task, CDBCedentType* cedentType, std::string name, int32_t ord);

  // A new partial cedent of `task` and `cedentType` at `ord` with this one's
  // name, limits, operator, flags and notice, without classes or literals;
  // not added.
  std::unique_ptr<CDBFTCedentSettings> Clone(CDBTask* task, CDBCedentType* cedentType, int32_t ord) const;

  // Into (out of) the task's list for its cedent type.
  void LinkToParent() override;
  void UnlinkFromParent() override;
  // Unless the task is being deleted or imported: refused for the last
  // partial cedent of its cedent type, and while the task has hypotheses.
  // Told only in a box.
  bool CanDelete(const WindowContext* context = nullptr) override;
  std::string GetDisplayName() const override { return m_name; }
  bool BelongsTo(const CDBObject* owner, bool throughParents) const override;
  bool BelongsToSet(const CDBObject* set) const override;

  // Relinks the row when the operator changes; the caller saves.
  void SetBoolOpType(CDBBoolOpType* boolOpType);
  void AddEquivalenceClass(CDBFTEquivalenceClass* row);
  void RemoveEquivalenceClass(const CDBFTEquivalenceClass* row);

  DBChildList<CDBFTEquivalenceClass>& EquivalenceClasses() { return m_classes; }
  DBChildList<CDBFTLiteralSettings>& Literals() { return m_literals; }
  CDBTask* GetTask() const { return m_task; }
  CDBCedentType* GetCedentType() const { return m_cedentType; }
  int32_t GetCedentTypeID() const { return m_cedentType == nullptr ? -1 : m_cedentType->GetID(); }
  CDBBoolOpType* GetBoolOpType() const { return m_boolOpType; }
  const std::string& GetName() const { return m_name; }
  int32_t GetMinLen() const { return m_minLen; }
  int32_t GetMaxLen() const { return m_maxLen; }
  void SetLengths(int32_t minLen, int32_t maxLen) {
    m_minLen = minLen;
    m_maxLen = maxLen;
  }
  bool GetSequenceOfLiteralsOnly() const { return m_sequenceOfLiteralsOnly; }
  bool GetLinkedCoefficients() const { return m_linkedCoefficients; }
  void SetFlags(bool sequenceOfLiteralsOnly, bool linkedCoefficients) {
    m_sequenceOfLiteralsOnly = sequenceOfLiteralsOnly;
    m_linkedCoefficients = linkedCoefficients;
  }
  const std::string& GetNotice() const { return m_notice; }
  void SetNotice(std::string notice) { m_notice = std::move(notice); }

private:
  friend DBTableRow;

  CDBTask* m_task = nullptr;
  CDBCedentType* m_cedentType = nullptr;
  std::string m_name;
  int32_t m_minLen = 0;
  int32_t m_maxLen = 0;
  CDBBoolOpType* m_boolOpType = nullptr;
  bool m_sequenceOfLiteralsOnly = false;
  bool m_linkedCoefficients = false;
  std::string m_notice;
  DBChildList<CDBFTEquivalenceClass> m_classes;
  DBChildList<CDBFTLiteralSettings> m_literals;

public:
  // IsValid needs it set and valid.
  static constexpr auto kRequiredParent = &CDBFTCedentSettings::m_task;
};

class CSortDBFTCedentSettingsArray : public DBTableArray<CDBFTCedentSettings> {
public:
  using DBTableArray::DBTableArray;
};

} // namespace zelkor
