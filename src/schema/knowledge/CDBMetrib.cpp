/*
 * Maps meta-attributes, their categories and their levels to columns, maintains the tree of
 * meta-attributes and decides whether one may be deleted. Categories and levels enter their
 * meta-attribute's lists through stored pointers. The tree stores only the parent's key and looks
 * the parent up whenever a row is linked or unlinked. CanDelete reads the lists filled this way,
 * so it sees only rows that have been linked before.
 */
#include "schema/knowledge/CDBMetrib.h"
#include "schema/knowledge/KnowledgebaseCodeLists.h"
#include "schema/system/CDBBracketType.h"
#include "schema/system/CDBValue.h"
#include "schema/system/CDBValueSubType.h"

namespace zelkor {

namespace {} // namespace

std::span<const ColumnSpec> CDBMetrib::OwnColumns() {
  using Row = CDBMetrib;
  // ParentMetribID is a plain Long, not a RefCol like the other references, so the row holds no
  // pointer to its parent and FindParent has to search by key.
  static constexpr ColumnSpec kColumns[] = {
      RefCol<&Row::m_valueSubType>("ValueSubTypeID", &TableOf<CDBValueSubType>),
      Col<&Row::m_shortName>("ShortName", DBColumnType::Text),
      Col<&Row::m_showName>("ShowName", DBColumnType::Boolean),
      Col<&Row::m_parentMetribID>("ParentMetribID", DBColumnType::Long),
      Col<&Row::m_description>("Description", DBColumnType::Memo),
      RefCol<&Row::m_valueType>("MetribValueTypeID", &TableOf<CDBMetribValueType>),
      RefCol<&Row::m_variabilityType>("MetribVariabilityTypeID", &TableOf<CDBMetribVariabilityType>),
      Col<&Row::m_savedCountUsed>("wSavedCountUsed", DBColumnType::Long),
      Col<&Row::m_updateVersion>("wUpdateVer", DBColumnType::Long),
  };
  return kColumns;
}

CDBMetrib* CDBMetrib::FindParent() const {
  // With -1 the row is a root and no lookup is made; with 12 the row of key 12 is sought in this
  // row's own database. Callers must test for null.
  return m_parentMetribID == -1 ? nullptr : FindDBRow<CDBMetrib>(m_parentMetribID, GetDatabase());
}

void CDBMetrib::LinkToParent() {
  // The base links are made first here and undone last in UnlinkFromParent, so the two methods
  // mirror each other.
  DBTableRow::LinkToParent();
  if (CDBMetrib* parent = FindParent())
    parent->m_children.Add(this);
}

void CDBMetrib::UnlinkFromParent() {
  // The parent is found by the key held now, so m_parentMetribID must not change while the row is
  // linked. If it went from 5 to 9 in between, the row would be taken out of the children of 9 and
  // stay listed under 5.
  if (CDBMetrib* parent = FindParent())
    parent->m_children.Remove(this);
  DBTableRow::UnlinkFromParent();
}

bool CDBMetrib::CanDelete(const WindowContext* context) {
  // The checks run in turn and the first refusal ends the method, so a row with both children and
  // dependencies reports only the children.
  if (!DBTableRow::CanDelete(context))
    return false;
  // Children refer to this row by key alone, so deleting it would leave them with a ParentMetribID
  // that no longer names a row.
  if (!m_children.IsEmpty())
    return RefuseDeletion(context, RefusalReport::BoxAlways,
                          "Meta-attribute cannot be deleted because it contains some children!");
  if (ReadInUse(*this, m_savedCountUsed))
    return RefuseDeletion(context, RefusalReport::BoxUnlessQuiet,
                          FormatMessage("Meta-attribute '%s' cannot be deleted because it is used!", {m_name}));
  // A dependency can name this row on either side, and one entry in either list is enough to
  // refuse.
  if (!m_rowMutualDeps.IsEmpty() || !m_colMutualDeps.IsEmpty())
    return RefuseDeletion(context, RefusalReport::BoxAlways,
                          "Meta-attribute cannot be deleted because it is used in mutual influence grid!");
  if (!m_templateMaps.IsEmpty())
    return RefuseDeletion(context, RefusalReport::BoxAlways,
                          "Meta-attribute cannot be deleted because it is used in LAQ-Template mapping!");
  return true;
}

std::span<const ColumnSpec> CDBMecat::OwnColumns() {
  using Row = CDBMecat;
  static constexpr ColumnSpec kColumns[] = {
      RefCol<&Row::m_metrib>("MetribID", &TableOf<CDBMetrib>),
      RefCol<&Row::m_type>("MecatTypeID", &TableOf<CDBMecatType>),
      Col<&Row::m_ord>("Ord", DBColumnType::Long),
      RefCol<&Row::m_fromValue>("FromValueID", &TableOf<CDBValue>),
      RefCol<&Row::m_leftBracketType>("LeftBracketTypeID", &TableOf<CDBBracketType>),
      Col<&Row::m_intervalWidth>("IntervalWidth", DBColumnType::Double),
      Col<&Row::m_intervalCount>("IntervalCount", DBColumnType::Long),
  };
  return kColumns;
}

std::span<const ParentLink> CDBMecat::ParentLinks() {
  // Goes through the pointer behind the MetribID column, so that reference has to be set before
  // the row is linked.
  static constexpr ParentLink kLinks[] = {LinkInto<&CDBMecat::m_metrib, &CDBMetrib::Mecats>()};
  return kLinks;
}

std::span<const ColumnSpec> CDBMelev::OwnColumns() {
  using Row = CDBMelev;
  static constexpr ColumnSpec kColumns[] = {
      RefCol<&Row::m_metrib>("MetribID", &TableOf<CDBMetrib>),
      Col<&Row::m_nameBelow>("NameBelow", DBColumnType::Text),
      Col<&Row::m_nameAbove>("NameAbove", DBColumnType::Text),
      RefCol<&Row::m_type>("MelevTypeID", &TableOf<CDBMelevType>),
      Col<&Row::m_ord>("Ord", DBColumnType::Long),
      RefCol<&Row::m_value>("ValueID", &TableOf<CDBValue>),
  };
  return kColumns;
}

std::span<const ParentLink> CDBMelev::ParentLinks() {
  static constexpr ParentLink kLinks[] = {LinkInto<&CDBMelev::m_metrib, &CDBMetrib::Melevs>()};
  return kLinks;
}

} // namespace zelkor
