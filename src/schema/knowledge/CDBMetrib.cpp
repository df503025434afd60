#include "schema/knowledge/CDBMetrib.h"

namespace zelkor {

namespace {

constexpr int32_t kValueTable = 406;
constexpr int32_t kBracketTypeTable = 102;
constexpr int32_t kValueSubTypeTable = 114;
constexpr int32_t kMecatTypeTable = 1000;
constexpr int32_t kMelevTypeTable = 1001;
constexpr int32_t kMetribValueTypeTable = 1003;
constexpr int32_t kMetribVariabilityTypeTable = 1004;

} // namespace

std::span<const ColumnSpec> CDBMetrib::OwnColumns() {
  using Row = CDBMetrib;
  static constexpr ColumnSpec kColumns[] = {
      RefCol<&Row::m_valueSubType>("ValueSubTypeID", &TableNumbered<kValueSubTypeTable>),
      Col<&Row::m_shortName>("ShortName", DBColumnType::Text),
      Col<&Row::m_showName>("ShowName", DBColumnType::Boolean),
      Col<&Row::m_parentMetribID>("ParentMetribID", DBColumnType::Long),
      Col<&Row::m_description>("Description", DBColumnType::Memo),
      RefCol<&Row::m_valueType>("MetribValueTypeID", &TableNumbered<kMetribValueTypeTable>),
      RefCol<&Row::m_variabilityType>("MetribVariabilityTypeID", &TableNumbered<kMetribVariabilityTypeTable>),
      Col<&Row::m_savedCountUsed>("wSavedCountUsed", DBColumnType::Long),
      Col<&Row::m_updateVersion>("wUpdateVer", DBColumnType::Long),
  };
  return kColumns;
}

CDBMetrib* CDBMetrib::FindParent() const {
  return m_parentMetribID == -1 ? nullptr : FindDBRow<CDBMetrib>(m_parentMetribID, GetDatabase());
}

void CDBMetrib::LinkToParent() {
  DBTableRow::LinkToParent();
  if (CDBMetrib* parent = FindParent())
    parent->m_children.Add(this);
}

void CDBMetrib::UnlinkFromParent() {
  if (CDBMetrib* parent = FindParent())
    parent->m_children.Remove(this);
  DBTableRow::UnlinkFromParent();
}

bool CDBMetrib::CanDelete(const WindowContext* context) {
  if (!DBTableRow::CanDelete(context))
    return false;
  if (!m_children.IsEmpty())
    return RefuseDeletion(context, RefusalReport::BoxAlways,
                          "Meta-attribute cannot be deleted because it contains some children!");
  if (ReadInUse(*this, m_savedCountUsed))
    return RefuseDeletion(context, RefusalReport::BoxUnlessQuiet,
                          FormatMessage("Meta-attribute '%s' cannot be deleted because it is used!", {m_name}));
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
      RefCol<&Row::m_type>("MecatTypeID", &TableNumbered<kMecatTypeTable>),
      Col<&Row::m_ord>("Ord", DBColumnType::Long),
      RefCol<&Row::m_fromValue>("FromValueID", &TableNumbered<kValueTable>),
      RefCol<&Row::m_leftBracketType>("LeftBracketTypeID", &TableNumbered<kBracketTypeTable>),
      Col<&Row::m_intervalWidth>("IntervalWidth", DBColumnType::Double),
      Col<&Row::m_intervalCount>("IntervalCount", DBColumnType::Long),
  };
  return kColumns;
}

std::span<const ParentLink> CDBMecat::ParentLinks() {
  static constexpr ParentLink kLinks[] = {LinkInto<&CDBMecat::m_metrib, &CDBMetrib::Mecats>()};
  return kLinks;
}

std::span<const ColumnSpec> CDBMelev::OwnColumns() {
  using Row = CDBMelev;
  static constexpr ColumnSpec kColumns[] = {
      RefCol<&Row::m_metrib>("MetribID", &TableOf<CDBMetrib>),
      Col<&Row::m_nameBelow>("NameBelow", DBColumnType::Text),
      Col<&Row::m_nameAbove>("NameAbove", DBColumnType::Text),
      RefCol<&Row::m_type>("MelevTypeID", &TableNumbered<kMelevTypeTable>),
      Col<&Row::m_ord>("Ord", DBColumnType::Long),
      RefCol<&Row::m_value>("ValueID", &TableNumbered<kValueTable>),
  };
  return kColumns;
}

std::span<const ParentLink> CDBMelev::ParentLinks() {
  static constexpr ParentLink kLinks[] = {LinkInto<&CDBMelev::m_metrib, &CDBMetrib::Melevs>()};
  return kLinks;
}

} // namespace zelkor
