/*
 * Stores the cedents of a hypothesis, each tied to a cedent setting of the task, and keeps them
 * listed in their hypothesis. FindOrCreateCedent and DropCedentIfEmpty make and remove rows on
 * demand, so that a cedent can exist just while it has literals. TransferToTask points a cedent
 * and its literals at the matching settings of another task.
 */
#include "schema/results/CDBFTCedent.h"

#include "schema/results/CDBFTLiteral.h"
#include "schema/results/CDBHypothesis.h"
#include "schema/results/InsertOnlyTaskColumn.h"
#include "schema/system/CodeLists.h"
#include "schema/tasks/CDBFTCedentSettings.h"
#include "schema/tasks/CDBTask.h"

namespace zelkor {

namespace {} // namespace

std::span<const ColumnSpec> CDBFTCedent::OwnColumns() {
  using Row = CDBFTCedent;
  static constexpr ColumnSpec kColumns[] = {
      RefCol<&Row::m_hypothesis>("HypothesisID", &TableOf<CDBHypothesis>),
      RefCol<&Row::m_cedentType>("CedentTypeID", &TableOf<CDBCedentType>),
      RefCol<&Row::m_actionState>("ActionStateTypeID", &TableOf<CDBActionStateType>),
      RefCol<&Row::m_definition>("CedentDID", &TableOf<CDBFTCedentSettings>),
  };
  return kColumns;
}

void CDBFTCedent::AppendColumns(CDBColumnArray& columns) {
  DBTableRow::AppendColumns(columns);
  InsertOnlyTaskColumn<&CDBFTCedent::m_exportTask, CDBTask>::Append(columns);
}

// Must bind in the order in which AppendColumns adds, since `index` runs on from the row's own
// columns to the task column. The task is fetched from the hypothesis at each bind, so
// m_exportTask needs no upkeep elsewhere.
void CDBFTCedent::BindColumns(CDBColumnArray& columns, size_t& index) {
  DBTableRow::BindColumns(columns, index);
  m_exportTask = m_hypothesis == nullptr ? nullptr : m_hypothesis->GetTask();
  InsertOnlyTaskColumn<&CDBFTCedent::m_exportTask, CDBTask>::Bind(columns, index, *this);
}

// The cedent type is copied from the definition, so a null definition leaves both null.
CDBFTCedent::CDBFTCedent(int32_t id, CDBHypothesis* hypothesis, CDBFTCedentSettings* definition,
                         CDBObjectList* actionState)
    : DBTableRow(id), m_hypothesis(hypothesis),
      m_cedentType(definition == nullptr ? nullptr : definition->GetCedentType()), m_actionState(actionState),
      m_definition(definition) {}

void CDBFTCedent::LinkToParent() {
  DBTableRow::LinkToParent();
  if (m_hypothesis != nullptr)
    m_hypothesis->AddCedent(this, m_cedentType, m_actionState);
}

// Undoes LinkToParent in reverse order. It passes the type and action state again, so these must
// still be the ones the cedent was linked with.
void CDBFTCedent::UnlinkFromParent() {
  if (m_hypothesis != nullptr)
    m_hypothesis->RemoveCedent(this, m_cedentType, m_actionState);
  DBTableRow::UnlinkFromParent();
}

bool CDBFTCedent::BelongsTo(const CDBObject* owner, bool) const {
  return owner == nullptr || (m_hypothesis != nullptr && m_hypothesis->GetTask() == owner);
}

// Settings are matched by position within their cedent type: a definition at position 2 in the
// source's list is replaced by the one at position 2 in the target's. Without such a counterpart
// it returns false before anything changes; a literal that fails later leaves the new key and
// definition in place.
bool CDBFTCedent::TransferToTask(CDBTask& target, CDBTask& source) {
  CDBFTCedentSettings* old = m_definition;
  if (old == nullptr)
    return false;
  const int position = source.GetPartialCedentList(old->GetCedentTypeID()).IndexOf(old);
  DBChildList<CDBFTCedentSettings>& counterparts = target.GetPartialCedentList(old->GetCedentTypeID());
  if (position < 0 || static_cast<size_t>(position) >= counterparts.GetSize())
    return false;
  CSortDBObjectArray* table = GetTable();
  if (table == nullptr || !RekeyIn(*table, table->NewID()))
    return false;
  m_definition = counterparts.GetAt(static_cast<size_t>(position));
  // The literals get `old` because m_definition already names the target's setting; invalid ones
  // are passed over.
  for (CDBFTLiteral* literal : m_literals.Snapshot())
    if (literal->IsValid() && !literal->TransferToTask(target, source, *old))
      return false;
  return true;
}

CDBBoolOpType* CDBFTCedent::GetBoolOpType() const {
  return m_definition == nullptr ? nullptr : m_definition->GetBoolOpType();
}

// An existing cedent is matched by definition alone, so `cedents` has to be the list for the
// wanted action state; `actionState` only goes into a new row.
CDBFTCedent* FindOrCreateCedent(DBChildList<CDBFTCedent>& cedents, CDBHypothesis& hypothesis,
                                CDBFTCedentSettings* definition, CDBObjectList* actionState) {
  if (definition == nullptr)
    return nullptr;
  for (CDBFTCedent* cedent : cedents)
    if (cedent->GetDefinition() == definition)
      return cedent;
  CDBObjectDatabase* database = hypothesis.GetDatabase();
  CSortDBObjectArray* table = database == nullptr ? nullptr : database->FindTable(kTiCedentI.typeCode);
  if (table == nullptr)
    return nullptr;
  auto cedent = std::make_unique<CDBFTCedent>(table->NewID(), &hypothesis, definition, actionState);
  CDBFTCedent* made = cedent.get();
  made->LinkToParent();
  // A row the table refuses is unlinked again, or the hypothesis would keep listing a cedent that
  // no table holds.
  if (!table->AdoptSorted(cedent)) {
    made->UnlinkFromParent();
    return nullptr;
  }
  return made;
}

// Clears the caller's pointer once the cedent is dropped; one that still has literals stays,
// pointer included. Unlinking comes first, while the row's hypothesis and type can still be read.
void DropCedentIfEmpty(CDBFTCedent*& cedent) {
  if (cedent == nullptr || !cedent->Literals().IsEmpty())
    return;
  cedent->UnlinkFromParent();
  if (CSortDBObjectArray* table = cedent->GetTable())
    table->RetireRow(cedent);
  cedent = nullptr;
}

} // namespace zelkor
