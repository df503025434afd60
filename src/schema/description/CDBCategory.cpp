/*
 * Implements categories together with the enumerated values and intervals that belong to them.
 * Parent links declare which list of its parent a row enters, so these classes need no linking
 * code of their own. Questions of ownership climb from value or interval to category to attribute,
 * which answers by the task's use of it. Boolean types and brackets are pointers to code-list
 * rows, looked up by ID in the global metabase.
 */
#include "schema/description/CDBCategory.h"

#include "db/CDBMetabase.h"
#include "schema/system/CDBBracketType.h"
#include "schema/system/CDBValue.h"
#include "schema/system/CodeLists.h"

namespace zelkor {

namespace {

// Null when there is no global metabase or it lacks the table. The cast is unchecked, so typeCode
// must name a table of CDBObjectList rows.
CDBObjectList* CategoryCodeRow(int32_t typeCode, int32_t id) {
  const CDBObjectDatabase* metabase = GetGlobalMetabaseTables();
  const CSortDBObjectArray* table = metabase == nullptr ? nullptr : metabase->FindTable(typeCode);
  return table == nullptr ? nullptr : static_cast<CDBObjectList*>(table->FindByID(id));
}

} // namespace

std::span<const ColumnSpec> CDBCategory::OwnColumns() {
  using Row = CDBCategory;
  static constexpr ColumnSpec kColumns[] = {
      RefCol<&Row::m_attribute>("QuantityID", &TableOf<CDBAttribute>),
      RefCol<&Row::m_subType>("CategorySubTypeID", &TableOf<CDBCategorySubType>),
      RefCol<&Row::m_boolType>("BoolTypeID", &TableOf<CDBBoolType>),
      Col<&Row::m_xCategory>("XCategory", DBColumnType::Boolean),
      Col<&Row::m_includeNull>("IncludeNULL", DBColumnType::Boolean),
      Col<&Row::m_ord>("Ord", DBColumnType::Long),
      Col<&Row::m_savedCountUsed>("wSavedCountUsed", DBColumnType::Long),
  };
  return kColumns;
}

// Binds the parent pointer to the list it feeds; SetOrd relies on this when it unlinks the row and
// links it again.
std::span<const ParentLink> CDBCategory::ParentLinks() {
  static constexpr ParentLink kLinks[] = {LinkInto<&CDBCategory::m_attribute, &CDBAttribute::Categories>()};
  return kLinks;
}

CDBCategory::CDBCategory(int32_t id, CDBAttribute* attribute, CDBObjectList* subType, std::string name, int32_t ord)
    : DBTableRow(id, std::move(name)), m_attribute(attribute), m_subType(subType),
      m_boolType(CategoryCodeRow(kTsBoolType.typeCode, 1)), m_ord(ord) {}

int32_t CDBCategory::GetSubTypeID() const { return m_subType == nullptr ? 0 : m_subType->GetID(); }

// The fallback 1 is the row the constructor asks for, so a category built without a metabase still
// reports the default.
int32_t CDBCategory::GetBoolTypeID() const { return m_boolType == nullptr ? 1 : m_boolType->GetID(); }

// If the lookup yields null, GetBoolTypeID reports 1 whatever ID was asked for: 3 set without a
// metabase reads back as 1.
void CDBCategory::SetBoolTypeID(int32_t id) { m_boolType = CategoryCodeRow(kTsBoolType.typeCode, id); }

int32_t CDBInterval::GetLeftBracketID() const { return m_leftBracket == nullptr ? 0 : m_leftBracket->GetID(); }

int32_t CDBInterval::GetRightBracketID() const { return m_rightBracket == nullptr ? 0 : m_rightBracket->GetID(); }

// A lookup that yields null drops the old bracket instead of keeping it, and its ID then reads 0.
void CDBInterval::SetBracketIDs(int32_t left, int32_t right) {
  m_leftBracket = CategoryCodeRow(kTsBracketType.typeCode, left);
  m_rightBracket = CategoryCodeRow(kTsBracketType.typeCode, right);
}

bool CDBCategory::CanDelete(const WindowContext* context) {
  if (ReadInUse(*this, m_savedCountUsed))
    return RefuseDeletion(context, RefusalReport::BoxUnlessQuiet,
                          FormatMessage("Category '%s' cannot be deleted because it is used!", {m_name}));
  // A category with a counter of 0 is still locked when its attribute's counter is, say, 2.
  if (m_attribute != nullptr && m_attribute->GetSavedCountUsed() != 0)
    return RefuseDeletion(context, RefusalReport::BoxAlways,
                          FormatMessage("Category '%s' cannot be deleted because the quantity '%s' is already used!",
                                        {m_name, m_attribute->GetName()}));
  return true;
}

// The constructor sets Boolean row 1, which this category's own row then replaces. The use counter
// is not copied and starts at 0.
std::unique_ptr<CDBCategory> CDBCategory::CloneFor(CDBAttribute* attribute) const {
  auto copy = std::make_unique<CDBCategory>(NewID(), attribute, m_subType, m_name, m_ord);
  copy->m_boolType = m_boolType;
  copy->m_xCategory = m_xCategory;
  copy->m_includeNull = m_includeNull;
  return copy;
}

void CDBCategory::SetOrd(int32_t ord) {
  if (ord == m_ord)
    return;
  // The row must leave its attribute's list under the old number and enter it again under the new
  // one, so m_ord changes only between the two calls.
  UnlinkFromParent();
  m_ord = ord;
  LinkToParent();
}

std::span<const ColumnSpec> CDBCategoryEnumValue::OwnColumns() {
  using Row = CDBCategoryEnumValue;
  static constexpr ColumnSpec kColumns[] = {
      RefCol<&Row::m_category>("CategoryID", &TableOf<CDBCategory>),
      RefCol<&Row::m_value>("ValueID", &TableOf<CDBValue>),
  };
  return kColumns;
}

std::span<const ParentLink> CDBCategoryEnumValue::ParentLinks() {
  static constexpr ParentLink kLinks[] = {LinkInto<&CDBCategoryEnumValue::m_category, &CDBCategory::EnumValues>()};
  return kLinks;
}

std::span<const ColumnSpec> CDBInterval::OwnColumns() {
  using Row = CDBInterval;
  static constexpr ColumnSpec kColumns[] = {
      RefCol<&Row::m_category>("CategoryID", &TableOf<CDBCategory>),
      RefCol<&Row::m_fromValue>("FromValueID", &TableOf<CDBValue>),
      RefCol<&Row::m_toValue>("ToValueID", &TableOf<CDBValue>),
      RefCol<&Row::m_leftBracket>("LeftBracketTypeID", &TableOf<CDBBracketType>),
      RefCol<&Row::m_rightBracket>("RightBracketTypeID", &TableOf<CDBBracketType>),
  };
  return kColumns;
}

std::span<const ParentLink> CDBInterval::ParentLinks() {
  static constexpr ParentLink kLinks[] = {LinkInto<&CDBInterval::m_category, &CDBCategory::Intervals>()};
  return kLinks;
}

// Without a metabase both brackets are null and their IDs read 0, not 1 and 2.
CDBInterval::CDBInterval(int32_t id, CDBCategory* category, CDBObject* fromValue, CDBObject* toValue)
    : DBTableRow(id), m_category(category), m_fromValue(fromValue), m_toValue(toValue),
      m_leftBracket(CategoryCodeRow(kTsBracketType.typeCode, 1)), m_rightBracket(CategoryCodeRow(kTsBracketType.typeCode, 2)) {}

// The deep flag is handed on, but CDBAttribute::BelongsTo ignores it, so shallow and deep
// questions get the same answer here, unlike for groups and memberships.
bool CDBCategory::BelongsTo(const CDBObject* owner, bool deep) const {
  return owner == nullptr || (m_attribute != nullptr && m_attribute->BelongsTo(owner, deep));
}

bool CDBCategoryEnumValue::BelongsTo(const CDBObject* owner, bool deep) const {
  return owner == nullptr || (m_category != nullptr && m_category->BelongsTo(owner, deep));
}

bool CDBInterval::BelongsTo(const CDBObject* owner, bool deep) const {
  return owner == nullptr || (m_category != nullptr && m_category->BelongsTo(owner, deep));
}

bool CDBCategory::BelongsToSet(const CDBObject* set) const {
  return set == nullptr || (m_attribute != nullptr && m_attribute->BelongsToSet(set));
}

bool CDBCategoryEnumValue::BelongsToSet(const CDBObject* set) const {
  return set == nullptr || (m_category != nullptr && m_category->BelongsToSet(set));
}

// For a given set the question climbs through category and attribute to the data column, and a
// null reference on the way gives false.
bool CDBInterval::BelongsToSet(const CDBObject* set) const {
  return set == nullptr || (m_category != nullptr && m_category->BelongsToSet(set));
}

} // namespace zelkor
