/*
 * Creates, loads and links LAQs, each with its maps and an optional pattern grid item. A new LAQ
 * takes maps from the grid item's pattern, then gets the map types still lacking, then its texts.
 * A loaded one finds its grid item in the constructor and its maps in LinkAfterLoad, so the root's
 * patterns and their grid items must be there first.
 */
#include "model/laq/CQZLaq.h"

#include "model/CQZMetabase.h"
#include "model/ObjectOwnership.h"
#include "model/WrapLoading.h"
#include "model/laq/CQZLaqGroup.h"
#include "model/laq/CQZLaqPattern.h"
#include "model/laq/CQZLaqPatternGridItem.h"
#include "model/laq/LaqTextWrapImpl.h"
#include "schema/laq/CDBLaq.h"
#include "schema/laq/CDBLaqGroup.h"
#include "schema/laq/CDBLaqMap.h"
#include "schema/laq/CDBLaqPattern.h"
#include "schema/laq/CDBLaqPatternGridItem.h"

namespace zelkor {

template class LaqTextWrap<CQZLaq, CDBLaq, CQZLaqGroup, CQZLaqMap, CSortQZLaqMapOrderArray>;

namespace {

// Goes by way of the pattern, since grid items are listed there: first the pattern of the row,
// then the item in it. Null if either has no object.
CQZLaqPatternGridItem* GridItemOfRow(const CDBLaqPatternGridItem* row) {
  CQZMetabase* root = CQZMetabase::Current();
  if (row == nullptr || root == nullptr)
    return nullptr;
  auto* pattern = static_cast<CQZLaqPattern*>(root->LaqPatterns().FindByRecord(row->GetPattern()));
  return pattern == nullptr ? nullptr : static_cast<CQZLaqPatternGridItem*>(pattern->GridItems().FindByRecord(row));
}

std::unique_ptr<CDBLaq> NewLaqRow(const std::string& name, int32_t taskTypeID, CQZLaqGroup* group,
                                  CQZLaqPatternGridItem* gridItem) {
  return std::make_unique<CDBLaq>(CDBLaq::NewID(), name, FindDBRow<CDBLaqTaskType>(taskTypeID, GetGlobalMetabaseTables()),
                                  group == nullptr ? nullptr : group->GetGroupRecord(),
                                  gridItem == nullptr ? nullptr : gridItem->GetItemRecord());
}

} // namespace

bool CSortQZLaqNameArray::LoadFromDB() {
  return LoadWrappers<CDBLaq>([](CDBLaq* row) { return std::make_unique<CQZLaq>(row); });
}

CQZLaq::CQZLaq(CDBLaq* record) : LaqTextWrap(record), m_gridItem(GridItemOfRow(record->GetGridItem())) {}

CQZLaq::CQZLaq(const std::string& name, int32_t taskTypeID, CQZLaqGroup* group, CQZLaqPatternGridItem* gridItem)
    : LaqTextWrap(NewLaqRow(name, taskTypeID, group, gridItem)), m_gridItem(gridItem) {}

CQZLaq::~CQZLaq() = default;

CSortDBWrapArray* CQZLaq::RegistryArray() { return RootArray(&CQZMetabase::Laqs); }

// Register and Unregister both read m_gridItem, so the LAQ leaves its lists under the old item and
// enters them under the new one. Otherwise the old item would go on listing it. The change is not
// saved here.
void CQZLaq::SetGridItem(CQZLaqPatternGridItem* gridItem) {
  if (gridItem == m_gridItem)
    return;
  Unregister();
  m_gridItem = gridItem;
  GetTextRecord()->SetGridItem(gridItem == nullptr ? nullptr : gridItem->GetItemRecord());
  Register();
}

// The own row comes first, as the maps belong to it. The texts are made once all maps exist, and
// the closing Save follows them. A failed map ends Add without taking back what was added before.
bool CQZLaq::Add() {
  if (!CDBWrapName::Add() || !AddCellMaps() || !AddMissingMaps())
    return false;
  (void)UpdateTexts();
  return Save();
}

// One map for each map of the pattern; without a grid item there is nothing to copy and that is a
// success.
bool CQZLaq::AddCellMaps() {
  if (m_gridItem == nullptr)
    return true;
  for (const CDBWrap* map : m_gridItem->GetPattern().Maps())
    if (AddAndHandOver(std::make_unique<CQZLaqMap>(*this, *static_cast<const CQZLaqPatternMap*>(map), *m_gridItem)) ==
        nullptr)
      return false;
  return true;
}

// Runs after AddCellMaps and fills only the gaps. An SD4ft LAQ whose pattern gave an antecedent
// and a first set gets a succedent, a quantifier and a second set here; for other task types the
// two sets are not asked for.
bool CQZLaq::AddMissingMaps() {
  std::vector<LaqMapType> types = {LaqMapType::Antecedent, LaqMapType::Succedent, LaqMapType::Quantifier};
  if (GetTaskTypeID() == static_cast<int32_t>(LaqTaskType::SD4ftDredger)) {
    types.push_back(LaqMapType::FirstSet);
    types.push_back(LaqMapType::SecondSet);
  }
  for (LaqMapType type : types)
    if (!HasMapOfType(LaqMapTypeID(type)) &&
        AddAndHandOver(std::make_unique<CQZLaqMap>(*this, LaqMapTypeID(type))) == nullptr)
      return false;
  return true;
}

bool CQZLaq::Remove() { return RemoveMapsAndSelf(); }

void CQZLaq::Register() {
  LaqTextWrap::Register();
  if (m_gridItem != nullptr)
    ListIn(m_gridItem->Laqs());
}

// Leaves the grid item's list before the base class's, the reverse of Register.
void CQZLaq::Unregister() {
  if (m_gridItem != nullptr)
    UnlistFrom(m_gridItem->Laqs());
  LaqTextWrap::Unregister();
}

// The constructor has already found the grid item, so only the maps remain to be built.
bool CQZLaq::LinkAfterLoad() { return CDBWrapName::LinkAfterLoad() && LoadMaps(); }

CQZLaq* CQZLaq::Clone() { return CloneWithMaps(); }

} // namespace zelkor
