// The shape the KL, CF, ETree and clustering definitions share: a cedent
// (tdKLCedentD, tdCFCedentD, tdETCedentD, tdMCCedentD) is a named group of
// attributes with a role in its task, and each of its literals
// (tdKLLiteralD, tdCFLiteralD) names one attribute. The procedure's row
// class states which lists of the task's procedure rows a cedent enters,
// and may state other lengths for a new cedent (kNewMinLen, kNewMaxLen) and
// that every refusal to delete goes through the caller's context
// (kContextRefusals, see CanDelete):
//
//   class CDBKLCedentSettings : public DBAttributeCedentRow<CDBKLCedentSettings, CDBKLLiteralSettings> {
//     // The lists, first of the KL row, then of the SDKL row, that take a
//     // cedent of this type; null where the task has no such row.
//     static std::array<DBChildList<CDBKLCedentSettings>*, 2> ProcedureLists(const CDBTask&, int32_t cedentTypeID);
//   };
//   class CDBKLLiteralSettings : public DBAttributeLiteralRow<CDBKLLiteralSettings, CDBKLCedentSettings> {
//     static constexpr std::string_view kCedentColumn = "KLCedentDID";
//   };
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "core/files/AppLog.h"
#include "db/CDBObjectOrder.h"
#include "db/DBTableUnit.h"
#include "schema/description/CDBAttribute.h"
#include "schema/system/CodeLists.h"
#include "schema/tasks/CDBTask.h"

namespace zelkor {

template <class Self, class Literal>
class DBAttributeCedentRow : public DBTableRow<Self, CDBObjectOrder> {
  using Row = DBTableRow<Self, CDBObjectOrder>;

public:
  DBAttributeCedentRow() = default;
  // A new cedent: MinLen and MaxLen 1 (or the class's kNewMinLen and
  // kNewMaxLen), Notice "-".
  DBAttributeCedentRow(int32_t id, CDBTask* task, CDBCedentType* cedentType, std::string name, int32_t ord)
      : Row(id, ord), m_task(task), m_cedentType(cedentType), m_name(std::move(name)), m_minLen(NewMinLen()),
        m_maxLen(NewMaxLen()), m_notice("-") {}

  static std::span<const ColumnSpec> OwnColumns() {
    using Shape = DBAttributeCedentRow;
    static constexpr ColumnSpec kColumns[] = {
        RefCol<&Shape::m_task>("TaskID", &TableOf<CDBTask>),
        RefCol<&Shape::m_cedentType>("CedentTypeID", &TableOf<CDBCedentType>),
        Col<&Shape::m_name>("Name", DBColumnType::Text),
        Col<&Shape::m_minLen>("MinLen", DBColumnType::Long),
        Col<&Shape::m_maxLen>("MaxLen", DBColumnType::Long),
        Col<&Shape::m_notice>("Notice", DBColumnType::Memo),
    };
    return kColumns;
  }

  // A new cedent of `task` with this one's type, name, Ord, lengths and
  // notice, without literals; not added.
  std::unique_ptr<Self> Clone(CDBTask* task) const {
    auto copy = std::make_unique<Self>(Self::NewID(), task, m_cedentType, m_name, this->GetOrd());
    copy->m_minLen = m_minLen;
    copy->m_maxLen = m_maxLen;
    copy->m_notice = m_notice;
    return copy;
  }

  // Into (out of) the cedent lists of the task's procedure rows.
  void LinkToParent() override {
    Row::LinkToParent();
    for (DBChildList<Self>* list : ListsAtTask())
      if (list != nullptr)
        list->Add(static_cast<Self*>(this));
  }
  void UnlinkFromParent() override {
    for (DBChildList<Self>* list : ListsAtTask())
      if (list != nullptr)
        list->Remove(static_cast<Self*>(this));
    Row::UnlinkFromParent();
  }
  // Unless the task is being deleted or imported, the last cedent of its
  // list stays (a box unless "Quiet"); while the task has hypotheses no
  // cedent goes, and that refusal is shown whatever the caller and "Quiet"
  // say. With kContextRefusals a task being deleted or imported lets every
  // cedent go, and the hypotheses refusal is told like the other. Nothing
  // is logged.
  bool CanDelete(const WindowContext* context = nullptr) override {
    if (m_task == nullptr)
      return true;
    const bool taskGoing = m_task->IsBeingDeleted() || m_task->IsBeingImported();
    if (taskGoing && ContextRefusals())
      return true;
    if (!taskGoing)
      for (const DBChildList<Self>* list : ListsAtTask())
        if (list != nullptr && list->GetSize() == 1)
          return RefuseDeletion(context, RefusalReport::BoxUnlessQuiet, "Cannot remove last partial cedent from task!");
    if (!m_task->Hypotheses().IsEmpty()) {
      static constexpr std::string_view kRefusal =
          "Cannot remove cedent from task, when there are some hypotheses generated!";
      if constexpr (ContextRefusals())
        return RefuseDeletion(context, RefusalReport::BoxUnlessQuiet, kRefusal);
      ShowErrorMessage(kRefusal);
      return false;
    }
    return true;
  }
  bool BelongsTo(const CDBObject* owner, bool throughParents) const override {
    return owner == nullptr || (m_task != nullptr && m_task->BelongsTo(owner, throughParents));
  }
  bool BelongsToSet(const CDBObject* set) const override {
    return set == nullptr || (m_task != nullptr && m_task->BelongsToSet(set));
  }

  // Moves the cedent to the lists of its new type; the caller saves.
  void SetCedentType(CDBCedentType* cedentType) {
    if (cedentType == m_cedentType)
      return;
    this->UnlinkFromParent();
    m_cedentType = cedentType;
    this->LinkToParent();
  }
  void AddLiteral(Literal* literal) { m_literals.Add(literal); }
  void RemoveLiteral(const Literal* literal) { m_literals.Remove(literal); }

  DBChildList<Literal>& Literals() { return m_literals; }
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
  static constexpr int32_t NewMinLen() {
    if constexpr (requires { Self::kNewMinLen; })
      return Self::kNewMinLen;
    return 1;
  }
  static constexpr int32_t NewMaxLen() {
    if constexpr (requires { Self::kNewMaxLen; })
      return Self::kNewMaxLen;
    return 1;
  }
  static constexpr bool ContextRefusals() {
    if constexpr (requires { Self::kContextRefusals; })
      return Self::kContextRefusals;
    return false;
  }

  std::array<DBChildList<Self>*, 2> ListsAtTask() const {
    if (m_task == nullptr)
      return {};
    return Self::ProcedureLists(*m_task, GetCedentTypeID());
  }

  CDBTask* m_task = nullptr;
  CDBCedentType* m_cedentType = nullptr;
  std::string m_name;
  int32_t m_minLen = 0;
  int32_t m_maxLen = 0;
  std::string m_notice;
  DBChildList<Literal> m_literals;

public:
  // IsValid needs it set and valid.
  static constexpr auto kRequiredParent = &DBAttributeCedentRow::m_task;
};

template <class Self, class Cedent>
class DBAttributeLiteralRow : public DBTableRow<Self, CDBObjectOrder> {
  using Row = DBTableRow<Self, CDBObjectOrder>;

public:
  DBAttributeLiteralRow() = default;
  // A new literal: Notice "-".
  DBAttributeLiteralRow(int32_t id, Cedent* cedent, CDBAttribute* attribute, int32_t ord)
      : Row(id, ord), m_cedent(cedent), m_attribute(attribute), m_notice("-") {}

  static std::span<const ColumnSpec> OwnColumns() {
    using Shape = DBAttributeLiteralRow;
    static constexpr ColumnSpec kColumns[] = {
        RefCol<&Shape::m_cedent>(Self::kCedentColumn, &TableOf<Cedent>),
        RefCol<&Shape::m_attribute>("QuantityID", &TableOf<CDBAttribute>),
        Col<&Shape::m_notice>("Notice", DBColumnType::Memo),
    };
    return kColumns;
  }
  // Add raises, Remove lowers the attribute's "wSavedCountUsed".
  static std::span<const CountedRef> CountedRefs() {
    static constexpr CountedRef kRefs[] = {Counts<&DBAttributeLiteralRow::m_attribute>()};
    return kRefs;
  }

  // A new literal of `cedent` with this one's attribute, Ord and notice;
  // not added.
  std::unique_ptr<Self> Clone(Cedent* cedent) const {
    auto copy = std::make_unique<Self>(Self::NewID(), cedent, m_attribute, this->GetOrd());
    copy->m_notice = m_notice;
    return copy;
  }

  // Into the cedent's literals, and one reference of the attribute in the
  // task's attributes in use; the reverse.
  void LinkToParent() override {
    Row::LinkToParent();
    if (m_cedent == nullptr)
      return;
    m_cedent->AddLiteral(static_cast<Self*>(this));
    if (m_cedent->GetTask() != nullptr && m_attribute != nullptr)
      m_cedent->GetTask()->AddAttributeRef(m_attribute);
  }
  void UnlinkFromParent() override {
    if (m_cedent != nullptr) {
      m_cedent->RemoveLiteral(static_cast<Self*>(this));
      if (m_cedent->GetTask() != nullptr && m_attribute != nullptr)
        m_cedent->GetTask()->ReleaseAttributeRef(m_attribute);
    }
    Row::UnlinkFromParent();
  }
  // The cedent set and valid, and the attribute, when set, valid.
  bool IsValid() const override {
    if (!Row::IsValid() || m_cedent == nullptr || !m_cedent->IsValid())
      return false;
    return m_attribute == nullptr || m_attribute->IsValid();
  }
  // Refused while the task has hypotheses, unless it is being deleted; a
  // box unless "Quiet", nothing logged.
  bool CanDelete(const WindowContext* context = nullptr) override {
    CDBTask* task = GetTask();
    if (task == nullptr || task->IsBeingDeleted() || task->Hypotheses().IsEmpty())
      return true;
    return RefuseDeletion(context, RefusalReport::BoxUnlessQuiet,
                          "Cannot remove quantity from cedent, when there are some hypotheses generated!");
  }
  bool BelongsTo(const CDBObject* owner, bool throughParents) const override {
    return owner == nullptr || (m_cedent != nullptr && m_cedent->BelongsTo(owner, throughParents));
  }
  bool BelongsToSet(const CDBObject* set) const override {
    return set == nullptr || (m_cedent != nullptr && m_cedent->BelongsToSet(set));
  }

  Cedent* GetCedent() const { return m_cedent; }
  CDBTask* GetTask() const { return m_cedent == nullptr ? nullptr : m_cedent->GetTask(); }
  CDBAttribute* GetQuantity() const { return m_attribute; }
  // Moves the literal's count and its reference in the task's attributes
  // in use from the old attribute to the new one (either may be none);
  // nothing when unchanged. Before the row is added only the member
  // changes: Add counts it. The caller saves.
  void SetQuantity(CDBAttribute* attribute) { MoveAttributeRef(*this, m_attribute, attribute, GetTask()); }
  const std::string& GetNotice() const { return m_notice; }
  void SetNotice(std::string notice) { m_notice = std::move(notice); }

protected:
  Cedent* m_cedent = nullptr;
  CDBAttribute* m_attribute = nullptr;
  std::string m_notice;
};

// Copies each cedent of `cedents` into `target`, each with copies of its
// literals; false at the first copy whose Add fails (rows added before it
// stay).
template <class Cedent>
[[nodiscard]] bool CopyAttributeCedentsToTask(CDBTask& target, const DBChildList<Cedent>& cedents);

// Copies the literals of `source` into `target`; false at the first copy
// whose Add fails (rows added before it stay).
template <class Cedent>
[[nodiscard]] bool CopyAttributeLiteralsToCedent(Cedent& target, Cedent& source) {
  for (const auto* literal : source.Literals().Snapshot())
    if (AddNewRow(literal->Clone(&target)) == nullptr)
      return false;
  return true;
}

template <class Cedent>
bool CopyAttributeCedentsToTask(CDBTask& target, const DBChildList<Cedent>& cedents) {
  for (Cedent* source : cedents.Snapshot()) {
    Cedent* copy = AddNewRow(source->Clone(&target));
    if (copy == nullptr || !CopyAttributeLiteralsToCedent(*copy, *source))
      return false;
  }
  return true;
}

} // namespace zelkor
