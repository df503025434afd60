// Memberships of attributes in further groups (tmQuantityInGroup).
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include "db/DBTableUnit.h"

namespace zelkor {

class CDBAttribute;
class CDBAttributeGroup;

inline constexpr DBTableInfo kTmQuantityInGroup{"tmQuantityInGroup", 307, 1};

class CDBAttributeInGroup : public DBTableRow<CDBAttributeInGroup, CDBObject> {
public:
  static constexpr const DBTableInfo& kTable = kTmQuantityInGroup;
  static std::span<const ColumnSpec> OwnColumns();

  CDBAttributeInGroup() = default;
  CDBAttributeInGroup(int32_t id, CDBAttribute* attribute, CDBAttributeGroup* group)
      : DBTableRow(id), m_attribute(attribute), m_group(group) {}

  // A new, unattached membership with the next free key and this row's texts.
  std::unique_ptr<CDBAttributeInGroup> Clone(CDBAttribute* attribute, CDBAttributeGroup* group) const;

  // Into the attribute's memberships and the group's lists.
  void LinkToParent() override;
  void UnlinkFromParent() override;
  // Without an owner TRUE; with deep, as its attribute answers.
  bool BelongsTo(const CDBObject* owner, bool deep) const override;

  CDBAttribute* GetAttribute() const { return m_attribute; }
  CDBAttributeGroup* GetGroup() const { return m_group; }
  const std::string& GetDescription() const { return m_description; }
  void SetDescription(std::string text) { m_description = std::move(text); }
  const std::string& GetNotice() const { return m_notice; }

private:
  friend DBTableRow;

  CDBAttribute* m_attribute = nullptr;
  CDBAttributeGroup* m_group = nullptr;
  std::string m_description;
  std::string m_notice;
};

class CSortDBAttributeInGroupArray : public DBTableArray<CDBAttributeInGroup> {
public:
  using DBTableArray::DBTableArray;
};

} // namespace zelkor
