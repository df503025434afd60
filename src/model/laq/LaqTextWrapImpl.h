// The members of LaqTextWrap; included by the .cpp files that instantiate
// it, where the group and map classes are complete.
#pragma once

#include <algorithm>
#include <memory>

#include "db/CDBObjectList.h"
#include "db/DBTableUnit.h"
#include "db/GlobalMetabase.h"
#include "model/ObjectOwnership.h"
#include "model/WrapArrayRemoval.h"
#include "model/WrapLoading.h"
#include "model/laq/LaqTextWrap.h"
#include "schema/system/CodeLists.h"

namespace zelkor {

namespace laq_text_detail {

// The map types' names, the tags a text may hold.
inline std::vector<LaqTagType> TagTypes() {
  // Built anew from the map type table on each call. Without the table the list is empty, and
  // LaqMapText then reports the first closed tag it meets as unknown.
  std::vector<LaqTagType> types;
  const CSortDBObjectArray* table = FindTableOf<CDBLaqMapType>(GetGlobalMetabaseTables());
  for (int32_t index = 0; table != nullptr && index < table->GetSize(); ++index)
    types.push_back({table->GetAt(index)->GetID(), static_cast<const CDBObjectList*>(table->GetAt(index))->GetName()});
  return types;
}

template <class Group, class Row>
Group* RegisteredGroupOf(const Row* row) {
  // The row's group is looked up in the root's array of groups. Null when the row has no group or
  // the array does not exist, and Register and Unregister then leave out the group's members.
  const CSortDBWrapArray* array = Group::RegistryArray();
  return row == nullptr || array == nullptr ? nullptr : static_cast<Group*>(array->FindByRecord(row));
}

} // namespace laq_text_detail

template <class Self, class Row, class Group, class Map, class MapArray>
LaqTextWrap<Self, Row, Group, Map, MapArray>::LaqTextWrap(Row* record)
    : Base(record), m_group(laq_text_detail::RegisteredGroupOf<Group>(record->GetGroup())) {}

// The group is read through GetTextRecord() because `record` was handed to the base before m_group
// is initialised.
template <class Self, class Row, class Group, class Map, class MapArray>
LaqTextWrap<Self, Row, Group, Map, MapArray>::LaqTextWrap(std::unique_ptr<Row> record)
    : Base(std::move(record)), m_group(laq_text_detail::RegisteredGroupOf<Group>(GetTextRecord()->GetGroup())) {}

template <class Self, class Row, class Group, class Map, class MapArray>
int32_t LaqTextWrap<Self, Row, Group, Map, MapArray>::GetTaskTypeID() const {
  const CDBObjectList* type = GetTextRecord()->GetTaskType();
  return type == nullptr ? 0 : type->GetID();
}

template <class Self, class Row, class Group, class Map, class MapArray>
bool LaqTextWrap<Self, Row, Group, Map, MapArray>::HasMapOfType(int32_t mapTypeID) const {
  // Maps without a type report 0, so asking for type 0 finds those.
  return std::any_of(m_maps.begin(), m_maps.end(),
                     [mapTypeID](const CDBWrap* map) { return static_cast<const Map*>(map)->GetMapTypeID() == mapTypeID; });
}

template <class Self, class Row, class Group, class Map, class MapArray>
std::vector<LaqMapFields> LaqTextWrap<Self, Row, Group, Map, MapArray>::MapFields() const {
  std::vector<LaqMapFields> fields;
  // The order of the list is kept. It decides the order of the joined texts within a tag and of
  // the quantifiers in the short name.
  for (const CDBWrap* map : m_maps)
    fields.push_back(static_cast<const Map*>(map)->GetFields());
  return fields;
}

template <class Self, class Row, class Group, class Map, class MapArray>
std::string LaqTextWrap<Self, Row, Group, Map, MapArray>::MakeShortName() const {
  // A missing task type counts as an empty short name. With no maps either, the result is
  // "LAQ__Quant".
  const CDBObjectList* type = GetTextRecord()->GetTaskType();
  return LaqMakeShortName(type == nullptr ? std::string() : type->GetShortName(), MapFields());
}

template <class Self, class Row, class Group, class Map, class MapArray>
bool LaqTextWrap<Self, Row, Group, Map, MapArray>::MapText() {
  // Mapping starts from SourceText each time, never from the previous MappedText, so it can be
  // repeated after any map change. On failure the error text is what gets stored in MappedText.
  LaqMappedText mapped = LaqMapText(GetTextRecord()->GetSourceText(), laq_text_detail::TagTypes(), MapFields());
  GetTextRecord()->SetMappedText(std::move(mapped.text));
  return mapped.mapped;
}

template <class Self, class Row, class Group, class Map, class MapArray>
bool LaqTextWrap<Self, Row, Group, Map, MapArray>::UpdateTexts() {
  // A short name not marked as default is left alone. The result reports the tag mapping only: the
  // new short name stays set even when MapText fails. Nothing is saved here; that is left to the
  // caller, as in the maps' UpdateParentTexts.
  if (GetTextRecord()->IsShortNameDefault())
    GetTextRecord()->SetShortName(MakeShortName());
  return MapText();
}

template <class Self, class Row, class Group, class Map, class MapArray>
void LaqTextWrap<Self, Row, Group, Map, MapArray>::Register() {
  // Without a group the object is listed by the base alone. Unregister tests the same m_group, so
  // the two stay symmetrical.
  if (m_group != nullptr)
    this->ListIn(m_group->Members());
  Base::Register();
}

template <class Self, class Row, class Group, class Map, class MapArray>
void LaqTextWrap<Self, Row, Group, Map, MapArray>::Unregister() {
  if (m_group != nullptr)
    this->UnlistFrom(m_group->Members());
  Base::Unregister();
}

template <class Self, class Row, class Group, class Map, class MapArray>
bool LaqTextWrap<Self, Row, Group, Map, MapArray>::LoadMaps() {
  return LoadChildWrappers(GetTextRecord()->Maps(),
                           [this](auto* row) { return std::make_unique<Map>(row, static_cast<Self&>(*this)); });
}

template <class Self, class Row, class Group, class Map, class MapArray>
bool LaqTextWrap<Self, Row, Group, Map, MapArray>::RemoveMapsAndSelf() {
  // The maps go first because a map's Remove ends by updating and saving this owner, which needs
  // the own row to be still there. If a map cannot be removed, the own row is kept.
  return RemoveAllWithProgress(m_maps, false, {}) && Base::Remove();
}

template <class Self, class Row, class Group, class Map, class MapArray>
Self* LaqTextWrap<Self, Row, Group, Map, MapArray>::CloneWithMaps() {
  Row* row = AddNewRow(GetTextRecord()->Clone());
  if (row == nullptr || !row->CopyMapsFrom(*GetTextRecord()))
    return nullptr;
  auto clone = std::make_unique<Self>(row);
  // LinkAfterLoad can fail before or after the clone was registered, so its result and the
  // registration are checked separately. An unregistered clone is simply deleted by the local
  // pointer.
  const bool linked = clone->LinkAfterLoad();
  if (!clone->IsRegistered())
    return nullptr;
  if (!linked) {
    // The clone is about to be deleted by the local pointer, so it must leave the arrays first;
    // otherwise they would keep a pointer to a destroyed object.
    clone->Unregister();
    return nullptr;
  }
  // Logged before the hand-over, since `clone` is empty once it has been moved from.
  clone->LogCopy();
  return HandOverIfRegistered(std::move(clone));
}

} // namespace zelkor
