// Attributes (tmQuantity): a set of categories defined over one data column,
// filed in a home group, owned by a user.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <utility>

#include "db/CDBObjectList.h"
#include "db/DBTableUnit.h"
#include "schema/description/CDBAttributeGroup.h"
#include "schema/description/CDBDataColumn.h"
#include "schema/system/CDBUser.h"

namespace zelkor {

class CDBCategory;
class CDBMutualDep;

inline constexpr DBTableInfo kTmQuantity{"tmQuantity", 305, 1};

class CDBAttribute : public DBTableRow<CDBAttribute, CDBObjectName> {
public:
  static constexpr const DBTableInfo& kTable = kTmQuantity;
  static std::span<const ColumnSpec> OwnColumns();
  // The data column and the owner count the attribute.
  static std::span<const CountedRef> CountedRefs();

  CDBAttribute() = default;
  // A new attribute of the current user: ShortName the name, data
  // character row 2, action row 1.
  CDBAttribute(int32_t id, std::string name, CDBDataColumn* dataColumn, CDBAttributeGroup* group);

  // A new, unattached copy with the next free key, without categories.
  std::unique_ptr<CDBAttribute> Clone() const;
  // Adds to this attribute a copy of every category of `source`, in list
  // order, each with copies of its values (new tmValue rows) and intervals.
  // False at the first Add that fails; what was added before stays.
  [[nodiscard]] bool CopyCategoriesFrom(CDBAttribute& source);
  // Refused (shown only, never logged) unless the current user owns it,
  // while mutual dependencies or
  // background-knowledge literals name it (asked of the database when it
  // can be), or while the stored counter is not 0.
  bool CanDelete(const WindowContext* context = nullptr) override;
  // Into (out of) the home group's attribute lists.
  void LinkToParent() override;
  void UnlinkFromParent() override;
  // Without an owner TRUE; an owning task owns the attributes its settings
  // use.
  bool BelongsTo(const CDBObject* owner, bool deep) const override;
  // Without a set TRUE, else as its data column answers.
  bool BelongsToSet(const CDBObject* set) const override;

  // Moves the data column's counters when the column changes; no Save.
  void SetDataColumn(CDBDataColumn* column);
  // The same for the owner.
  void SetUser(CDBUser* user);
  void SetDataCharacterType(CDBObjectList* row) { m_dataCharacterType = row; }

  int32_t& UseCounter() { return m_savedCountUsed; }
  int32_t GetSavedCountUsed() const { return m_savedCountUsed; }
  CDBDataColumn* GetDataColumn() const { return m_dataColumn; }
  CDBAttributeGroup* GetGroup() const { return m_group; }
  CDBUser* GetUser() const { return m_user; }
  const std::string& GetShortName() const { return m_shortName; }
  void SetShortName(std::string shortName) { m_shortName = std::move(shortName); }
  // Literals on the attribute show its name.
  bool GetShowName() const { return m_showName; }
  void SetShowName(bool show) { m_showName = show; }
  CDBObjectList* GetDataCharacterType() const { return m_dataCharacterType; }
  CDBObjectList* GetActionType() const { return m_actionType; }
  // Row i of the attribute reads row i + ItemShift of its column.
  int32_t GetItemShift() const { return m_itemShift; }
  void SetItemShift(int32_t shift) { m_itemShift = shift; }
  // wUpdateVer: the row's change stamp, raised by the programs that edit
  // the description.
  int32_t GetUpdateVersion() const { return m_updateVersion; }

  DBChildList<CDBCategory>& Categories() { return m_categories; }
  DBChildList<CDBAttributeInGroup>& GroupMemberships() { return m_memberships; }
  DBChildList<CDBMutualDep>& RowMutualDeps() { return m_rowMutualDeps; }
  DBChildList<CDBMutualDep>& ColMutualDeps() { return m_colMutualDeps; }
  void AddCategory(CDBCategory* category);
  void RemoveCategory(CDBCategory* category);
  void AddGroupMembership(CDBAttributeInGroup* membership);
  void RemoveGroupMembership(CDBAttributeInGroup* membership);

private:
  friend DBTableRow;
  bool IsNamedByBackgroundKnowledge() const;

  CDBDataColumn* m_dataColumn = nullptr;
  std::string m_shortName;
  bool m_showName = false;
  CDBAttributeGroup* m_group = nullptr;
  CDBUser* m_user = nullptr;
  CDBObjectList* m_dataCharacterType = nullptr;
  CDBObjectList* m_actionType = nullptr;
  int32_t m_itemShift = 0;
  int32_t m_savedCountUsed = 0;
  int32_t m_updateVersion = 0;

  DBChildList<CDBCategory> m_categories;
  DBChildList<CDBAttributeInGroup> m_memberships;
  DBChildList<CDBMutualDep> m_rowMutualDeps;
  DBChildList<CDBMutualDep> m_colMutualDeps;
};

class CSortDBAttributeArray : public DBTableArray<CDBAttribute> {
public:
  using DBTableArray::DBTableArray;
};

} // namespace zelkor
