// The members of LaqMapWrap; included by the .cpp files that instantiate
// it, where the parent class is complete.
#pragma once

#include "db/CDBObjectList.h"
#include "model/CQZMetabase.h"
#include "model/description/CQZAttributeGroup.h"
#include "model/laq/LaqMapWrap.h"
#include "schema/description/CDBAttributeGroup.h"

namespace zelkor {

namespace laq_map_detail {

// Null for a map row without a group, and also while no metabase root is current.
inline CQZAttributeGroup* GroupOfRow(const CDBAttributeGroup* row) {
  CQZMetabase* root = CQZMetabase::Current();
  return row == nullptr || root == nullptr ? nullptr : root->AttributeGroups().FindGroupByRecord(row);
}

} // namespace laq_map_detail

template <class Row, class Parent>
LaqMapWrap<Row, Parent>::LaqMapWrap(Row* record, Parent& parent)
    : CDBWrap(record), m_parent(&parent), m_group(laq_map_detail::GroupOfRow(record->GetPart())) {}

// `record` has already been moved from when m_group is initialised, so the row is read back
// through GetRecord(). This relies on the CDBWrap base being constructed before the members.
template <class Row, class Parent>
LaqMapWrap<Row, Parent>::LaqMapWrap(std::unique_ptr<Row> record, Parent& parent)
    : CDBWrap(std::move(record)), m_parent(&parent),
      m_group(laq_map_detail::GroupOfRow(static_cast<Row*>(GetRecord())->GetPart())) {}

template <class Row, class Parent>
int32_t LaqMapWrap<Row, Parent>::GetMapTypeID() const {
  // A row without a map type gives 0. That ID lies outside the map types 1 to 7, so LaqMapGetText
  // renders such a map as "?".
  const CDBObjectList* type = GetMapRecord()->GetMapType();
  return type == nullptr ? 0 : type->GetID();
}

template <class Row, class Parent>
LaqMapFields LaqMapWrap<Row, Parent>::GetFields() const {
  const Row& row = *GetMapRecord();
  LaqMapFields fields;
  fields.typeID = GetMapTypeID();
  fields.typeName = row.GetMapType() == nullptr ? std::string() : row.GetMapType()->GetName();
  fields.useTextForMapping = row.UsesTextForMapping();
  fields.textAlias = row.GetTextAlias();
  fields.hasGroup = m_group != nullptr;
  // The group is taken from the wrapper found at construction, not from the row. A row whose group
  // had no wrapper then counts as having no group, and its text is the unmapped one.
  if (m_group != nullptr)
    fields.groupName = m_group->GetGroupRecord()->GetName();
  if (const CDBObjectList* quantifier = row.GetQuantifierType()) {
    fields.hasQuantifier = true;
    fields.quantifierName = quantifier->GetName();
    fields.quantifierShortName = quantifier->GetShortName();
  }
  fields.filterScopeBackground = row.FiltersScopeBackground();
  fields.filterScopeDataSpecific = row.FiltersScopeDataSpecific();
  fields.filterValidityProven = row.FiltersValidityProven();
  fields.filterValidityRejected = row.FiltersValidityRejected();
  return fields;
}

template <class Row, class Parent>
bool LaqMapWrap<Row, Parent>::Add() {
  // The parent's texts are rebuilt once the row is stored; a failed add leaves them as they were.
  // The result speaks for the map's own row, not for the parent's texts or its save.
  if (!CDBWrap::Add())
    return false;
  UpdateParentTexts();
  return true;
}

template <class Row, class Parent>
bool LaqMapWrap<Row, Parent>::Save() {
  if (!CDBWrap::Save())
    return false;
  UpdateParentTexts();
  return true;
}

template <class Row, class Parent>
bool LaqMapWrap<Row, Parent>::Remove() {
  if (!CDBWrap::Remove())
    return false;
  UpdateParentTexts();
  return true;
}

template <class Row, class Parent>
bool LaqMapWrap<Row, Parent>::IsRegistered() const {
  // Registration is judged by the parent's list alone, the same list that Register and Unregister
  // work on.
  return m_parent->Maps().IndexOfElement(this) != -1;
}

template <class Row, class Parent>
void LaqMapWrap<Row, Parent>::Register() {
  ListIn(m_parent->Maps());
  CDBWrap::Register();
}

template <class Row, class Parent>
void LaqMapWrap<Row, Parent>::Unregister() {
  UnlistFrom(m_parent->Maps());
  CDBWrap::Unregister();
}

// UpdateTexts returns false for a tag it cannot map and leaves the error text in MappedText. The
// parent is saved all the same, so the stored row shows that error until a later map change or
// text update succeeds.
template <class Row, class Parent>
void LaqMapWrap<Row, Parent>::UpdateParentTexts() {
  (void)m_parent->UpdateTexts();
  (void)m_parent->Save();
}

} // namespace zelkor
