// Tree cedents (tdETCedentD): a named group of attributes of an ETree task
// in one role, the attributes the trees split by or the class attribute.
// The row lists its literals and sits in one of the two cedent lists of its
// task's ETree procedure row, chosen by its cedent type.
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
class CDBETLiteralSettings;

inline constexpr DBTableInfo kTdETCedentD{"tdETCedentD", 440, 2};

class CDBETCedentSettings : public DBTableRow<CDBETCedentSettings, CDBObjectOrder> {
public:
  static constexpr const DBTableInfo& kTable = kTdETCedentD;
  static std::span<const ColumnSpec> OwnColumns();

  CDBETCedentSettings() = default;
  // A new cedent: MinLen and MaxLen 1, Notice "-".
  CDBETCedentSettings(int32_t id, CDBTask* task, CDBCedentType* cedentType, std::string name, int32_t ord);

  // Into (out of) the list of its cedent type in the task's ETree row.
  void LinkToParent() override;
  void UnlinkFromParent() override;
  // Unless the task is being deleted or imported: refused for the last
  // cedent of its list, and while the task has hypotheses. Told only in a
  // box.
  bool CanDelete(const WindowContext* context = nullptr) override;
  bool BelongsTo(const CDBObject* owner, bool throughParents) const override;
  bool BelongsToSet(const CDBObject* set) const override;

  // Moves the cedent to the list of its new type; the caller saves.
  void SetCedentType(CDBCedentType* cedentType);
  // Sorted insert; removing a row not listed does nothing.
  void AddLiteral(CDBETLiteralSettings* literal);
  void RemoveLiteral(const CDBETLiteralSettings* literal);

  DBChildList<CDBETLiteralSettings>& Literals() { return m_literals; }
  CDBTask* GetTask() const { return m_task; }
  CDBCedentType* GetCedentType() const { return m_cedentType; }
  int32_t GetCedentTypeID() const { return m_cedentType == nullptr ? -1 : m_cedentType->GetID(); }
  const std::string& GetName() const { return m_name; }
  int32_t GetMinLen() const { return m_minLen; }
  int32_t GetMaxLen() const { return m_maxLen; }
  void SetLengths(int32_t minLen, int32_t maxLen) {
    m_minLen = minLen;
    m_maxLen = maxLen;
  }
  const std::string& GetNotice() const { return m_notice; }
  void SetNotice(std::string notice) { m_notice = std::move(notice); }

private:
  friend DBTableRow;

  // The cedent list of the task's ETree row for this cedent's type, or
  // null while the task or its ETree row is missing.
  DBChildList<CDBETCedentSettings>* OwnList() const;

  CDBTask* m_task = nullptr;
  CDBCedentType* m_cedentType = nullptr;
  std::string m_name;
  int32_t m_minLen = 0;
  int32_t m_maxLen = 0;
  std::string m_notice;
  DBChildList<CDBETLiteralSettings> m_literals;

public:
  // IsValid needs it set and valid.
  static constexpr auto kRequiredParent = &CDBETCedentSettings::m_task;
};

class CSortDBETCedentSettingsArray : public DBTableArray<CDBETCedentSettings> {
public:
  using DBTableArray::DBTableArray;
};

} // namespace zelkor
