/*
 * Maps attribute rows to their columns and handles creating, copying, linking and reassigning
 * them, and refusing their deletion. A full copy takes two stages: Clone gives a detached row, and
 * CopyCategoriesFrom gives an attribute its categories, with the helpers at the top copying their
 * values and intervals. Linking files the row in its home group, which keeps its own lists. The
 * data column and the user are counted references, so a change of either goes through a setter
 * that moves the counts.
 */
#include "schema/description/CDBAttribute.h"

#include "db/CDBMetabase.h"
#include "schema/description/CDBAttributeInGroup.h"
#include "schema/description/CDBCategory.h"
#include "schema/knowledge/CDBBKMICedent.h"
#include "schema/knowledge/CDBMutualDep.h"
#include "schema/system/CDBValue.h"
#include "schema/system/CodeLists.h"
#include "schema/tasks/CDBTask.h"

namespace zelkor {

namespace {

// Null when there is no global metabase or it lacks the table. The cast is unchecked, so typeCode
// must name a table whose rows are CDBObjectList.
CDBObjectList* AttributeCodeRow(int32_t typeCode, int32_t id) {
  const CDBObjectDatabase* metabase = GetGlobalMetabaseTables();
  const CSortDBObjectArray* table = metabase == nullptr ? nullptr : metabase->FindTable(typeCode);
  return table == nullptr ? nullptr : static_cast<CDBObjectList*>(table->FindByID(id));
}

// The tables whose rows name an attribute in the background knowledge, and
// their columns that do.
struct AttributeUse {
  std::string_view table;
  // An empty entry marks an unused slot and is skipped when the condition is built.
  std::string_view columns[2];
};
constexpr AttributeUse kBackgroundUses[] = {
    {kTmQuantityMutualDep.tableName, {"RowQuantityID", "ColQuantityID"}},
    {kTbBKMILiteral.tableName, {"QuantityID", {}}},
};

// An added copy of a value row in `copy`; a missing value stays missing.
// False when the copy's Add failed.
bool AddValueCopy(const CDBObject* value, CDBObject*& copy) {
  copy = nullptr;
  if (value == nullptr)
    return true;
  // The cast is unchecked; it relies on enum values and intervals declaring their value references
  // on the CDBValue table.
  copy = AddNewRow(static_cast<const CDBValue*>(value)->Clone());
  return copy != nullptr;
}

bool CopyEnumValues(CDBCategory& target, CDBCategory& source) {
  for (const CDBCategoryEnumValue* member : source.EnumValues().Snapshot()) {
    CDBObject* value = nullptr;
    if (!AddValueCopy(member->GetValue(), value) ||
        AddNewRow(std::make_unique<CDBCategoryEnumValue>(CDBCategoryEnumValue::NewID(), &target, value)) == nullptr)
      return false;
  }
  return true;
}

bool CopyIntervals(CDBCategory& target, CDBCategory& source) {
  for (const CDBInterval* interval : source.Intervals().Snapshot()) {
    CDBObject* from = nullptr;
    CDBObject* to = nullptr;
    if (!AddValueCopy(interval->GetFromValue(), from) || !AddValueCopy(interval->GetToValue(), to))
      return false;
    auto copy = std::make_unique<CDBInterval>(CDBInterval::NewID(), &target, from, to);
    // The constructor presets bracket rows 1 and 2, so the source's brackets must be put in before
    // the row is added.
    copy->SetBracketTypes(interval->GetLeftBracketType(), interval->GetRightBracketType());
    if (AddNewRow(std::move(copy)) == nullptr)
      return false;
  }
  return true;
}

} // namespace

std::span<const ColumnSpec> CDBAttribute::OwnColumns() {
  using Row = CDBAttribute;
  // The column AttributeID holds the reference to the data column, not to an attribute. The array
  // is static, so the span handed out stays valid.
  static constexpr ColumnSpec kColumns[] = {
      RefCol<&Row::m_dataColumn>("AttributeID", &TableOf<CDBDataColumn>),
      Col<&Row::m_shortName>("ShortName", DBColumnType::Text),
      Col<&Row::m_showName>("ShowName", DBColumnType::Boolean),
      RefCol<&Row::m_group>("ParentGroupID", &TableOf<CDBAttributeGroup>),
      RefCol<&Row::m_user>("UserID", &TableOf<CDBUser>),
      RefCol<&Row::m_dataCharacterType>("DataCharacterTypeID", &TableOf<CDBDataCharacterType>),
      RefCol<&Row::m_actionType>("ActionTypeID", &TableOf<CDBActionType>),
      Col<&Row::m_itemShift>("ItemShift", DBColumnType::Long),
      Col<&Row::m_savedCountUsed>("wSavedCountUsed", DBColumnType::Long),
      Col<&Row::m_updateVersion>("wUpdateVer", DBColumnType::Long),
  };
  return kColumns;
}

// The group and the two code rows are not counted. A reference added here also needs a setter that
// moves its count, as SetDataColumn and SetUser do.
std::span<const CountedRef> CDBAttribute::CountedRefs() {
  static constexpr CountedRef kRefs[] = {Counts<&CDBAttribute::m_dataColumn>(), Counts<&CDBAttribute::m_user>()};
  return kRefs;
}

// The base takes a copy of name and is built before the members, so name can still be moved into
// m_shortName. The counted pointers are set here without touching a count.
CDBAttribute::CDBAttribute(int32_t id, std::string name, CDBDataColumn* dataColumn, CDBAttributeGroup* group)
    : DBTableRow(id, name), m_dataColumn(dataColumn), m_shortName(std::move(name)), m_showName(true), m_group(group),
      m_user(GetCurrentUser()), m_dataCharacterType(AttributeCodeRow(kTsDataCharacterType.typeCode, 2)),
      m_actionType(AttributeCodeRow(kTsActionType.typeCode, 1)) {}

// The constructor makes the current user the owner, whoever owns the source. The use counter and
// the update version are not copied and start at 0.
std::unique_ptr<CDBAttribute> CDBAttribute::Clone() const {
  auto clone = std::make_unique<CDBAttribute>(NewID(), m_name, m_dataColumn, m_group);
  clone->m_shortName = m_shortName;
  clone->m_showName = m_showName;
  clone->m_itemShift = m_itemShift;
  clone->m_dataCharacterType = m_dataCharacterType;
  clone->m_actionType = m_actionType;
  return clone;
}

bool CDBAttribute::CopyCategoriesFrom(CDBAttribute& source) {
  // The loop runs over a snapshot, so adding copies does not disturb it even when source is this
  // attribute.
  for (CDBCategory* category : source.m_categories.Snapshot()) {
    CDBCategory* copy = AddNewRow(category->CloneFor(this));
    if (copy == nullptr || !CopyEnumValues(*copy, *category) || !CopyIntervals(*copy, *category))
      return false;
  }
  return true;
}

// The dependency lists in memory are asked first, which spares the queries when one of them is not
// empty. Literals have no list here, so the query alone finds them.
bool CDBAttribute::IsNamedByBackgroundKnowledge() const {
  if (!m_rowMutualDeps.IsEmpty() || !m_colMutualDeps.IsEmpty())
    return true;
  const std::string id = std::to_string(GetID());
  for (const AttributeUse& use : kBackgroundUses) {
    std::string condition;
    // For ID 7 the first entry gives (RowQuantityID=7) OR (ColQuantityID=7), the second
    // (QuantityID=7).
    for (std::string_view column : use.columns)
      if (!column.empty())
        condition += (condition.empty() ? "(" : " OR (") + std::string(column) + "=" + id + ")";
    if (CountInDatabase(*this, use.table, condition) > 0)
      return true;
  }
  return false;
}

// Ownership is compared first and needs no query; the first test that fails decides the message.
bool CDBAttribute::CanDelete(const WindowContext* context) {
  if (m_user != GetCurrentUser())
    return RefuseDeletion(context, RefusalReport::BoxUnlessQuiet,
                          FormatMessage("You have no right to delete quantity '%s'!", {m_name}));
  if (IsNamedByBackgroundKnowledge())
    return RefuseDeletion(context, RefusalReport::BoxUnlessQuiet,
                          "Attribute cannot be deleted because it is used in mutual influence grid!");
  if (ReadInUse(*this, m_savedCountUsed))
    return RefuseDeletion(context, RefusalReport::BoxUnlessQuiet,
                          FormatMessage("Attribute '%s' cannot be deleted because it is used!", {m_name}));
  return true;
}

bool CDBAttribute::BelongsTo(const CDBObject* owner, bool) const {
  if (owner == nullptr)
    return true;
  // An owner of a class other than CDBTask gives false.
  const auto* task = dynamic_cast<const CDBTask*>(owner);
  return task != nullptr && task->GetAttributeRefCount(this) > 0;
}

bool CDBAttribute::BelongsToSet(const CDBObject* set) const {
  return set == nullptr || (m_dataColumn != nullptr && m_dataColumn->BelongsToSet(set));
}

void CDBAttribute::LinkToParent() {
  DBTableRow::LinkToParent();
  if (m_group != nullptr)
    m_group->AddAttribute(this);
}

void CDBAttribute::UnlinkFromParent() {
  if (m_group != nullptr)
    m_group->RemoveAttribute(this);
  DBTableRow::UnlinkFromParent();
}

void CDBAttribute::SetDataColumn(CDBDataColumn* column) {
  // Leaving early keeps the count of an unchanged column from being lowered and raised again.
  if (column == m_dataColumn)
    return;
  if (m_dataColumn != nullptr)
    LowerUseCount<CDBDataColumn>(*m_dataColumn);
  m_dataColumn = column;
  if (m_dataColumn != nullptr)
    RaiseUseCount<CDBDataColumn>(*m_dataColumn);
}

void CDBAttribute::SetUser(CDBUser* user) {
  if (user == m_user)
    return;
  if (m_user != nullptr)
    LowerUseCount<CDBUser>(*m_user);
  m_user = user;
  if (m_user != nullptr)
    RaiseUseCount<CDBUser>(*m_user);
}

void CDBAttribute::AddCategory(CDBCategory* category) { m_categories.Add(category); }
void CDBAttribute::RemoveCategory(CDBCategory* category) { m_categories.Remove(category); }
void CDBAttribute::AddGroupMembership(CDBAttributeInGroup* membership) { m_memberships.Add(membership); }
void CDBAttribute::RemoveGroupMembership(CDBAttributeInGroup* membership) { m_memberships.Remove(membership); }

} // namespace zelkor
