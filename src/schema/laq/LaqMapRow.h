// The form that the maps of LAQs, LAQ patterns and LAQ templates share:
// the row they belong to, the part of a task they fill (tsLaqMapType) and
// what fills it: an attribute part (`Part`), a 4ft quantifier type or the
// filter switches.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "db/DBTableUnit.h"
#include "schema/system/CDBFTQuantifierType.h"
#include "schema/system/CodeLists.h"

namespace zelkor {

// `Base` is CDBObject or a form of it that keeps its own database; `Owner`
// is the row the maps belong to. Self names its owner column kOwnerColumn
// and its attribute-part column kPartColumn.
template <class Self, class Base, class Owner, class Part>
class LaqMapRow : public DBTableRow<Self, Base> {
  using Row = DBTableRow<Self, Base>;

public:
  LaqMapRow() = default;
  // A new map of `mapType`: alias and notice "-", every filter switch on.
  LaqMapRow(int32_t id, Owner* owner, CDBObjectList* mapType)
      : Row(id), m_owner(owner), m_mapType(mapType), m_textAlias("-"), m_filterScopeBackground(true),
        m_filterScopeDataSpecific(true), m_filterValidityProven(true), m_filterValidityRejected(true), m_notice("-") {}

  static std::span<const ColumnSpec> OwnColumns() {
    static constexpr ColumnSpec kColumns[] = {
        RefCol<&LaqMapRow::m_owner>(Self::kOwnerColumn, &TableOf<Owner>),
        RefCol<&LaqMapRow::m_mapType>("LaqMapTypeID", &TableOf<CDBLaqMapType>),
        Col<&LaqMapRow::m_useTextForMapping>("UseTextForMapping", DBColumnType::Boolean),
        Col<&LaqMapRow::m_textAlias>("TextAlias", DBColumnType::Text),
        RefCol<&LaqMapRow::m_part>(Self::kPartColumn, &TableOf<Part>),
        RefCol<&LaqMapRow::m_quantifierType>("FTQuantifierTypeID", &TableOf<CDBFTQuantifierType>),
        Col<&LaqMapRow::m_filterScopeBackground>("FilterScopeBackground", DBColumnType::Boolean),
        Col<&LaqMapRow::m_filterScopeDataSpecific>("FilterScopeDataSpecific", DBColumnType::Boolean),
        Col<&LaqMapRow::m_filterValidityProven>("FilterValidityProven", DBColumnType::Boolean),
        Col<&LaqMapRow::m_filterValidityRejected>("FilterValidityRejected", DBColumnType::Boolean),
        Col<&LaqMapRow::m_notice>("Notice", DBColumnType::Memo),
    };
    return kColumns;
  }

  // A new map of `owner` with this map's type and settings, not yet added.
  std::unique_ptr<Self> Clone(Owner* owner) const {
    auto copy = std::make_unique<Self>(Self::NewID(), owner, m_mapType);
    copy->TakeSettings(*this, m_part);
    return copy;
  }

  Owner* GetOwner() const { return m_owner; }
  CDBObjectList* GetMapType() const { return m_mapType; }
  bool UsesTextForMapping() const { return m_useTextForMapping; }
  const std::string& GetTextAlias() const { return m_textAlias; }
  // The attribute group or meta-attribute of an attribute part.
  Part* GetPart() const { return m_part; }
  CDBObjectList* GetQuantifierType() const { return m_quantifierType; }
  bool FiltersScopeBackground() const { return m_filterScopeBackground; }
  bool FiltersScopeDataSpecific() const { return m_filterScopeDataSpecific; }
  bool FiltersValidityProven() const { return m_filterValidityProven; }
  bool FiltersValidityRejected() const { return m_filterValidityRejected; }
  const std::string& GetNotice() const { return m_notice; }

protected:
  // Every setting of `from` (a map of this form or of another one) but its
  // owner, with `part` as the attribute part.
  template <class Other>
  void TakeSettings(const Other& from, Part* part) {
    m_mapType = from.GetMapType();
    m_useTextForMapping = from.UsesTextForMapping();
    m_textAlias = from.GetTextAlias();
    m_part = part;
    m_quantifierType = from.GetQuantifierType();
    m_filterScopeBackground = from.FiltersScopeBackground();
    m_filterScopeDataSpecific = from.FiltersScopeDataSpecific();
    m_filterValidityProven = from.FiltersValidityProven();
    m_filterValidityRejected = from.FiltersValidityRejected();
    m_notice = from.GetNotice();
  }

  Owner* m_owner = nullptr;
  CDBObjectList* m_mapType = nullptr;
  bool m_useTextForMapping = false;
  std::string m_textAlias;
  Part* m_part = nullptr;
  CDBObjectList* m_quantifierType = nullptr;
  bool m_filterScopeBackground = false;
  bool m_filterScopeDataSpecific = false;
  bool m_filterValidityProven = false;
  bool m_filterValidityRejected = false;
  std::string m_notice;
};

// Adds a clone of every map of `maps` to `owner`, in list order. False at
// the first clone whose Add fails; that clone is dropped and the maps added
// before stay.
template <class Owner, class List>
bool CopyMapsInto(Owner& owner, const List& maps) {
  for (const auto* map : maps.Snapshot())
    if (AddNewRow(map->Clone(&owner)) == nullptr)
      return false;
  return true;
}

} // namespace zelkor
