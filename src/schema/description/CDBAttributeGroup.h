// Attribute groups (tmQuantityGroup): the tree the attributes are filed in.
// A group lists its home attributes (those whose group it is), its
// memberships (tmQuantityInGroup) and all its attributes either way, each
// once.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "db/DBGroupTree.h"

namespace zelkor {

class CDBAttribute;
class CDBAttributeInGroup;

inline constexpr DBTableInfo kTmQuantityGroup{"tmQuantityGroup", 306, 1};

class CDBAttributeGroup : public DBGroupTreeRow<CDBAttributeGroup> {
public:
  static constexpr const DBTableInfo& kTable = kTmQuantityGroup;
  static constexpr BuiltInRootRow kRootRow{"Root group of attributes", "Root",
                                           "Default group of attributes. Cannot be deleted!"};
  static std::span<const ColumnSpec> OwnColumns();

  CDBAttributeGroup() = default;
  CDBAttributeGroup(int32_t id, std::string name, const CDBAttributeGroup* parent)
      : DBGroupTreeRow(id, std::move(name), parent) {}

  // The root row; then refused while the stored counter is not 0 or the
  // group holds attributes or memberships; then each child group is asked.
  bool CanDelete(const WindowContext* context = nullptr) override;
  // Without an owner TRUE; with deep, when one of its attributes or child
  // groups belongs to the owner.
  bool BelongsTo(const CDBObject* owner, bool deep) const override;
  // The group tree goes whole into every export by set.
  bool BelongsToSet(const CDBObject*) const override { return true; }

  int32_t& UseCounter() { return m_savedCountUsed; }
  DBChildList<CDBAttribute>& HomeAttributes() { return m_homeAttributes; }
  DBChildList<CDBAttributeInGroup>& Memberships() { return m_memberships; }
  DBChildList<CDBAttribute>& AllAttributes() { return m_allAttributes; }

  void AddAttribute(CDBAttribute* attribute);
  void RemoveAttribute(CDBAttribute* attribute);
  void AddMembership(CDBAttributeInGroup* membership);
  void RemoveMembership(CDBAttributeInGroup* membership);

private:
  friend DBTableRow;
  bool IsNamedByMembership(const CDBAttribute* attribute) const;

  int32_t m_savedCountUsed = 0;
  DBChildList<CDBAttribute> m_homeAttributes;
  DBChildList<CDBAttributeInGroup> m_memberships;
  DBChildList<CDBAttribute> m_allAttributes;
};

class CSortDBAttributeGroupArray : public DBGroupTreeArray<CDBAttributeGroup> {
public:
  using DBGroupTreeArray::DBGroupTreeArray;
};

// The groups in tree order, as the object model shows them.
using CSortDBAttributeGroupLevelNameArray = DBChildList<CDBAttributeGroup, TreeOrder<CDBAttributeGroup>>;

} // namespace zelkor
