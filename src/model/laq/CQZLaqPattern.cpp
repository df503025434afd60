/*
 * Builds a LAQ pattern with its parts, copies it, deletes it and relinks it after loading. New
 * parts are made over fresh rows, added and handed over to the pattern, while loaded parts wrap
 * rows that the pattern's own row already lists. That own row is stored first and deleted last,
 * because the parts refer to it. The texts are worked out once the default maps exist, since the
 * maps say what the tags stand for.
 */
#include "model/laq/CQZLaqPattern.h"

#include "model/CQZMetabase.h"
#include "model/ObjectOwnership.h"
#include "model/WrapArrayRemoval.h"
#include "model/WrapLoading.h"
#include "model/description/CQZAttributeGroup.h"
#include "model/laq/CQZLaqPatternGroup.h"
#include "model/laq/LaqTextWrapImpl.h"
#include "schema/laq/CDBLaqPattern.h"
#include "schema/laq/CDBLaqPatternGridItem.h"
#include "schema/laq/CDBLaqPatternGridLine.h"
#include "schema/laq/CDBLaqPatternMap.h"

namespace zelkor {

template class LaqTextWrap<CQZLaqPattern, CDBLaqPattern, CQZLaqPatternGroup, CQZLaqPatternMap,
                           CSortQZLaqPatternMapOrderArray>;

namespace {

// Null for a line without a group and also while no root lives, so callers get a line with no
// attribute group rather than a failure.
CQZAttributeGroup* PatternGroupOfRow(const CDBAttributeGroup* row) {
  CQZMetabase* root = CQZMetabase::Current();
  return row == nullptr || root == nullptr ? nullptr : root->AttributeGroups().FindGroupByRecord(row);
}

} // namespace

bool CSortQZLaqPatternNameArray::LoadFromDB() {
  return LoadWrappers<CDBLaqPattern>([](CDBLaqPattern* row) { return std::make_unique<CQZLaqPattern>(row); });
}

CQZLaqPattern::~CQZLaqPattern() = default;

CSortDBWrapArray* CQZLaqPattern::RegistryArray() { return RootArray(&CQZMetabase::LaqPatterns); }

bool CQZLaqPattern::Add() {
  // The own row goes first because the maps and grid lines are built over it; the chain stops at
  // the first failure.
  if (!CDBWrapName::Add() || !AddDefaultMaps() || !AddDefaultGrid())
    return false;
  (void)UpdateTexts(); // an unmapped tag leaves its error in the mapped text
  // A second write of the row, which was first stored before its texts were worked out from the
  // maps.
  return Save();
}

// An SD4ft pattern gets six maps, other patterns four. If the fifth cannot be added, the first
// four stay.
bool CQZLaqPattern::AddDefaultMaps() {
  std::vector<LaqMapType> types = {LaqMapType::Antecedent, LaqMapType::Succedent, LaqMapType::Condition,
                                   LaqMapType::Quantifier};
  if (GetTaskTypeID() == static_cast<int32_t>(LaqTaskType::SD4ftDredger)) {
    types.push_back(LaqMapType::FirstSet);
    types.push_back(LaqMapType::SecondSet);
  }
  for (LaqMapType type : types)
    if (AddAndHandOver(std::make_unique<CQZLaqPatternMap>(*this, LaqMapTypeID(type))) == nullptr)
      return false;
  return true;
}

// With three attribute groups this makes six lines, rows and columns with the positions 0, 1 and
// 2, and no cells. Without a root the count is 0, so the loop never touches the null pointer and
// the empty grid counts as success.
bool CQZLaqPattern::AddDefaultGrid() {
  CQZMetabase* root = CQZMetabase::Current();
  const int32_t count = root == nullptr ? 0 : root->AttributeGroups().GetSize();
  for (int32_t position = 0; position < count; ++position) {
    CQZAttributeGroup* group = root->AttributeGroups().GetGroup(position);
    if (AddAndHandOver(std::make_unique<CQZLaqPatternGridRow>(*this, group, position)) == nullptr ||
        AddAndHandOver(std::make_unique<CQZLaqPatternGridCol>(*this, group, position)) == nullptr)
      return false;
  }
  return true;
}

// The copies are built for the clone, so the lists walked here are the source's and do not grow.
// Null can therefore also mean that a partly filled clone exists.
CQZLaqPattern* CQZLaqPattern::Clone() {
  CQZLaqPattern* clone = CloneWithMaps();
  if (clone == nullptr)
    return nullptr;
  for (const CDBWrap* line : m_gridRows)
    if (AddAndHandOver(static_cast<const CQZLaqPatternGridRow*>(line)->CopyTo(*clone)) == nullptr)
      return nullptr;
  for (const CDBWrap* line : m_gridCols)
    if (AddAndHandOver(static_cast<const CQZLaqPatternGridCol*>(line)->CopyTo(*clone)) == nullptr)
      return nullptr;
  return clone;
}

// Each step runs only if the one before it succeeded, so the own row is not touched while some
// part could not be deleted.
bool CQZLaqPattern::Remove() {
  return DeleteArrayObjectsFromDB(m_gridItems) && DeleteArrayObjectsFromDB(m_gridRows) &&
         DeleteArrayObjectsFromDB(m_gridCols) && RemoveMapsAndSelf();
}

// The grid lines and cells look up their attribute groups in the root as they are built, so those
// groups must be loaded before the patterns; otherwise the lines would end up without a group.
bool CQZLaqPattern::LinkAfterLoad() {
  if (!CDBWrapName::LinkAfterLoad() || !LoadMaps())
    return false;
  CDBLaqPattern* row = GetTextRecord();
  return LoadChildWrappers(row->GridRows(),
                           [this](CDBLaqPatternGridRow* line) {
                             return std::make_unique<CQZLaqPatternGridRow>(
                                 line, *this, PatternGroupOfRow(line->GetAttributeGroup()));
                           }) &&
         LoadChildWrappers(row->GridCols(),
                           [this](CDBLaqPatternGridCol* line) {
                             return std::make_unique<CQZLaqPatternGridCol>(
                                 line, *this, PatternGroupOfRow(line->GetAttributeGroup()));
                           }) &&
         LoadChildWrappers(row->GridItems(), [this](CDBLaqPatternGridItem* item) {
           return std::make_unique<CQZLaqPatternGridItem>(item, *this);
         });
}

} // namespace zelkor
