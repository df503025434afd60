// One node of a tree of groups (user groups, task groups, attribute groups,
// LAQ groups): a named row with a short name; the group table declares the
// parent reference. The group with key 1 is the built-in default.
#pragma once

#include "db/CDBObjectName.h"
#include "db/CSortDBObjectArray.h"

namespace zelkor {

class CDBObjectGroup : public CDBObjectName {
public:
  CDBObjectGroup() = default;
  // Notice and ShortName "-".
  CDBObjectGroup(int32_t id, std::string name) : CDBObjectName(id, std::move(name)), m_shortName("-") {}

  // The CDBObjectName columns, then "ShortName" (text).
  static void AppendColumns(CDBColumnArray& columns);
  void DeclareColumns(CDBColumnArray& columns) override { AppendColumns(columns); }
  void BindColumns(CDBColumnArray& columns, size_t& index) override;
  int32_t GetObjectType() const override { return 3; }
  // The default group (key 1) is refused; with a context the refusal is
  // shown (not logged).
  bool CanDelete(const WindowContext* context = nullptr) override;
  // Prepares a new built-in root group before it is added; group tables set
  // their parent reference to "no parent".
  virtual void MakeRoot() {}

  const std::string& GetShortName() const { return m_shortName; }
  void SetShortName(std::string shortName) { m_shortName = std::move(shortName); }
  // Overwrites Name, ShortName and Notice where they differ (case counts),
  // without relinking; true when any changed.
  bool SetBuiltInValues(const std::string& name, const std::string& shortName, const std::string& notice);

protected:
  std::string m_shortName;

private:
  static std::span<const ColumnSpec> OwnColumns();
};

// The in-memory table of a group table.
class CSortDBObjectGroupArray : public CSortDBObjectArray {
public:
  // Forgets the root group before the rows are dropped; none in the base.
  virtual void ClearRootReference() {}
  // The upsert of a built-in group: an existing row gets Name, ShortName and
  // Notice where they differ (case counts) and is saved once when any
  // changed, and the answer is null; a missing row is made, MakeRoot is
  // called and it is added, and the answer is the new row (null when its
  // insert failed; the row is then dropped).
  CDBObjectGroup* SetDefaultRow(int32_t id, const std::string& name, const std::string& shortName,
                                const std::string& notice);
};

} // namespace zelkor
