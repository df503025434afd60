// The shape of both LAQ map kinds (a pattern's and a LAQ's): a map row of
// its parent with its attribute group; every change of a map makes the
// parent recompute and save its texts. Instantiated by the .cpp files of
// the two maps (LaqMapWrapImpl.h).
#pragma once

#include <cstdint>
#include <memory>

#include "model/CDBWrap.h"
#include "model/CQZObjectArray.h"
#include "model/RowKeyOrderArray.h"
#include "model/laq/LaqTexts.h"

namespace zelkor {

class CDBObjectList;
class CQZAttributeGroup;

template <class Row, class Parent>
class LaqMapWrap : public CDBWrap {
public:
  // Over a loaded row; the group is the root's over the row's.
  LaqMapWrap(Row* record, Parent& parent);
  // Over a new row, owned until Add; the group the same way.
  LaqMapWrap(std::unique_ptr<Row> record, Parent& parent);

  Row* GetMapRecord() const { return static_cast<Row*>(GetRecord()); }
  Parent& GetParent() const { return *m_parent; }
  CQZAttributeGroup* GetAttributeGroup() const { return m_group; }
  int32_t GetMapTypeID() const;
  // What the texts read of it.
  LaqMapFields GetFields() const;

  // The maps of the list with the type, in list order, into `out`; true
  // when any.
  template <class List>
  static bool CollectByType(const List& maps, const CDBObjectList* mapType, CQZObjectArray& out) {
    for (CDBWrap* map : maps)
      if (static_cast<const Row*>(map->GetRecord())->GetMapType() == mapType)
        out.Append(map);
    return !out.IsEmpty();
  }

  // The wrapper's operation; after a success the parent's texts are
  // recomputed and saved (their result not asked).
  [[nodiscard]] bool Add() override;
  [[nodiscard]] bool Save() override;
  [[nodiscard]] bool Remove() override;
  bool IsRegistered() const override;
  void Register() override;
  void Unregister() override;

private:
  void UpdateParentTexts();

  Parent* m_parent;
  CQZAttributeGroup* m_group;
};

struct MapTypeOf {
  template <class Row>
  CDBObjectList* operator()(const Row& row) const {
    return row.GetMapType();
  }
};

// Maps by the Ord of their map type, then ID.
template <class Row>
using LaqMapOrderArray = RowKeyOrderArray<Row, TypeRowOrdOf<MapTypeOf>>;

} // namespace zelkor
