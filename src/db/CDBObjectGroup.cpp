/*
 * Extends the named row with a short name and gives group tables their built-in rows. Declaring
 * and binding columns both go through the base class first and then the same column list, which
 * keeps their positions in step. SetDefaultRow either edits the listed row in place or makes and
 * adds a new one.
 */
#include "db/CDBObjectGroup.h"

#include "core/files/AppLog.h"

namespace zelkor {

namespace {

bool ReplaceGroupField(std::string& field, const std::string& value) {
  if (field == value)
    return false;
  field = value;
  return true;
}

} // namespace

std::span<const ColumnSpec> CDBObjectGroup::OwnColumns() {
  static constexpr ColumnSpec kColumns[] = {
      Col<&CDBObjectGroup::m_shortName>("ShortName", DBColumnType::Text),
  };
  return kColumns;
}

void CDBObjectGroup::AppendColumns(CDBColumnArray& columns) {
  CDBObjectName::AppendColumns(columns);
  AppendColumnSpecs(columns, OwnColumns());
}

void CDBObjectGroup::BindColumns(CDBColumnArray& columns, size_t& index) {
  CDBObjectName::BindColumns(columns, index);
  BindColumnSpecs(columns, index, *this, OwnColumns());
}

bool CDBObjectGroup::CanDelete(const WindowContext* context) {
  if (!CDBObjectName::CanDelete(context))
    return false;
  if (GetID() != 1)
    return true;
  if (context != nullptr)
    ShowErrorMessage("Default item cannot be deleted!");
  return false;
}

bool CDBObjectGroup::SetBuiltInValues(const std::string& name, const std::string& shortName,
                                      const std::string& notice) {
  bool changed = ReplaceGroupField(m_name, name);
  // The replacement stands left of `||`, since the other order would skip it once an earlier field
  // had changed.
  changed = ReplaceGroupField(m_shortName, shortName) || changed;
  return ReplaceGroupField(m_notice, notice) || changed;
}

CDBObjectGroup* CSortDBObjectGroupArray::SetDefaultRow(int32_t id, const std::string& name,
                                                       const std::string& shortName, const std::string& notice) {
  if (auto* found = static_cast<CDBObjectGroup*>(FindByID(id))) {
    // Parents keep their groups sorted by name: relink around the change.
    found->UnlinkFromParent();
    const bool changed = found->SetBuiltInValues(name, shortName, notice);
    found->LinkToParent();
    // A failed save is not reported: the new texts stay in memory and the answer is null either
    // way.
    if (changed)
      (void)found->Save();
    return nullptr;
  }
  std::unique_ptr<CDBObject> made = NewObject();
  if (made == nullptr)
    return nullptr;
  auto* row = static_cast<CDBObjectGroup*>(made.get());
  row->SetID(id);
  (void)row->SetBuiltInValues(name, shortName, notice);
  // Has to precede the adding, because Add links the row to its parent and then writes its
  // columns.
  row->MakeRoot();
  return static_cast<CDBObjectGroup*>(AddNewRow(std::move(made)));
}

} // namespace zelkor
