// Hypothesis groups (tiHypothesisGroup): named collections of the
// hypotheses of one task, and their memberships (tiHypothesisInGroup), one
// row per hypothesis in a group. A group lists its memberships; neither
// belongs to a task's text dump.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "db/CDBObject.h"
#include "db/CDBObjectName.h"
#include "db/DBTableUnit.h"

namespace zelkor {

class CDBHypothesis;
class CDBHypothesisInGroup;
class CDBTask;

inline constexpr DBTableInfo kTiHypothesisGroup{"tiHypothesisGroup", 504, 3};
inline constexpr DBTableInfo kTiHypothesisInGroup{"tiHypothesisInGroup", 505, 3};

class CDBHypothesisGroup : public DBTableRow<CDBHypothesisGroup, CDBObjectName> {
public:
  static constexpr const DBTableInfo& kTable = kTiHypothesisGroup;
  static std::span<const ColumnSpec> OwnColumns();
  // Into the task's hypothesis groups.
  static std::span<const ParentLink> ParentLinks();

  CDBHypothesisGroup() = default;
  // A new group of `task`, Notice "-".
  CDBHypothesisGroup(int32_t id, std::string name, CDBTask* task);

  // Leaves its table first, then DELETE and unlink: a group whose DELETE
  // failed is no longer found in the table but stays linked to its task.
  [[nodiscard]] bool Remove() override;

  DBChildList<CDBHypothesisInGroup>& Members() { return m_members; }
  CDBTask* GetTask() const { return m_task; }

private:
  friend DBTableRow;

  CDBTask* m_task = nullptr;
  DBChildList<CDBHypothesisInGroup> m_members;
};

class CSortDBHypothesisGroupArray : public DBTableArray<CDBHypothesisGroup> {
public:
  using DBTableArray::DBTableArray;
};

class CDBHypothesisInGroup : public DBTableRow<CDBHypothesisInGroup, CDBObject> {
public:
  static constexpr const DBTableInfo& kTable = kTiHypothesisInGroup;
  static std::span<const ColumnSpec> OwnColumns();
  // Into the group's memberships.
  static std::span<const ParentLink> ParentLinks();
  // The columns, and the member's task as "TaskID" when `columns` is in
  // insert mode.
  static void AppendColumns(CDBColumnArray& columns);

  CDBHypothesisInGroup() = default;
  CDBHypothesisInGroup(int32_t id, CDBHypothesis* hypothesis, CDBHypothesisGroup* group);

  void DeclareColumns(CDBColumnArray& columns) override { AppendColumns(columns); }
  void BindColumns(CDBColumnArray& columns, size_t& index) override;

  CDBHypothesis* GetHypothesis() const { return m_hypothesis; }
  CDBHypothesisGroup* GetGroup() const { return m_group; }

private:
  friend DBTableRow;

  CDBHypothesis* m_hypothesis = nullptr;
  CDBHypothesisGroup* m_group = nullptr;
  CDBTask* m_exportTask = nullptr; // bound to the insert-only "TaskID"
};

class CSortDBHypothesisInGroupArray : public DBTableArray<CDBHypothesisInGroup> {
public:
  using DBTableArray::DBTableArray;

  // The first membership of `hypothesis` in `members`, in list order, or
  // null.
  static CDBHypothesisInGroup* FindByHypothesis(const DBChildList<CDBHypothesisInGroup>& members,
                                                const CDBHypothesis* hypothesis);
};

} // namespace zelkor
