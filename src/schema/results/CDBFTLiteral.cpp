/*
 * Ties literals and their coefficients to the hypothesis they describe, in memory and in their two
 * tables. Linking files a literal with its hypothesis and then finds or makes the cedent that
 * groups it; unlinking takes both steps back. Neither row stores its task: the insert-only TaskID
 * and BelongsTo both reach it through the hypothesis. In a move to another task the hypothesis
 * goes first, then cedent, literal and coefficients, because each step reads what the one before
 * has set.
 */
#include "schema/results/CDBFTLiteral.h"

#include "schema/description/CDBCategory.h"
#include "schema/results/CDBFTCedent.h"
#include "schema/results/CDBHypothesis.h"
#include "schema/results/InsertOnlyTaskColumn.h"
#include "schema/system/CodeLists.h"
#include "schema/tasks/CDBFTCedentSettings.h"
#include "schema/tasks/CDBFTLiteralSettings.h"
#include "schema/tasks/CDBTask.h"

namespace zelkor {

namespace {

// The row's key for its Add (CSortDBObjectArray::KeyForNewRow).
template <class Row>
void TakeNewKey(Row& row) {
  // A row without a table keeps the key it has.
  if (const CSortDBObjectArray* table = row.GetTable())
    row.SetID(table->KeyForNewRow(row));
}

template <class Row>
bool MoveRecordToNextKey(Row& row) {
  // Without a table there is nowhere to write the record, which counts as failure.
  CSortDBObjectArray* table = row.GetTable();
  return table != nullptr && row.InsertUnderNextKeyIn(*table);
}

} // namespace

std::span<const ColumnSpec> CDBFTLiteral::OwnColumns() {
  using Row = CDBFTLiteral;
  // m_cedent has no column: the cedent is found again when the literal is linked.
  static constexpr ColumnSpec kColumns[] = {
      RefCol<&Row::m_hypothesis>("HypothesisID", &TableOf<CDBHypothesis>),
      RefCol<&Row::m_cedentType>("CedentTypeID", &TableOf<CDBCedentType>),
      RefCol<&Row::m_actionState>("ActionStateTypeID", &TableOf<CDBActionStateType>),
      RefCol<&Row::m_definition>("LiteralDID", &TableOf<CDBFTLiteralSettings>),
      Col<&Row::m_childIndex>("ChildIndex", DBColumnType::Long),
      Col<&Row::m_negation>("Negation", DBColumnType::Boolean),
  };
  return kColumns;
}

void CDBFTLiteral::AppendColumns(CDBColumnArray& columns) {
  DBTableRow::AppendColumns(columns);
  InsertOnlyTaskColumn<&CDBFTLiteral::m_exportTask, CDBTask>::Append(columns);
}

void CDBFTLiteral::BindColumns(CDBColumnArray& columns, size_t& index) {
  DBTableRow::BindColumns(columns, index);
  // Looked up at each bind, before the column is bound, so a hypothesis that has moved to another
  // task gives the new TaskID.
  m_exportTask = m_hypothesis == nullptr ? nullptr : m_hypothesis->GetTask();
  InsertOnlyTaskColumn<&CDBFTLiteral::m_exportTask, CDBTask>::Bind(columns, index, *this);
}

CDBFTLiteral::CDBFTLiteral(int32_t id, CDBHypothesis* hypothesis, CDBCedentType* cedentType, CDBObjectList* actionState,
                           CDBFTLiteralSettings* definition, int32_t childIndex)
    : DBTableRow(id), m_hypothesis(hypothesis), m_cedentType(cedentType), m_actionState(actionState),
      m_definition(definition), m_childIndex(childIndex) {}

bool CDBFTLiteral::Add() {
  TakeNewKey(*this);
  return DBTableRow::Add();
}

void CDBFTLiteral::LinkToParent() {
  DBTableRow::LinkToParent();
  if (m_hypothesis == nullptr)
    return;
  m_hypothesis->AddLiteral(this, m_cedentType, m_actionState);
  // Without a definition there is no partial cedent to look for; the literal then stands in the
  // hypothesis's lists with a null m_cedent.
  CDBFTCedentSettings* definition = m_definition == nullptr ? nullptr : m_definition->GetCedent();
  m_cedent = FindOrCreateCedent(m_hypothesis->GetCedentArray(m_cedentType, m_actionState), *m_hypothesis, definition,
                                m_actionState);
  if (m_cedent != nullptr)
    m_cedent->Literals().Add(this);
}

void CDBFTLiteral::UnlinkFromParent() {
  if (m_hypothesis != nullptr)
    m_hypothesis->RemoveLiteral(this, m_cedentType, m_actionState);
  if (m_cedent != nullptr) {
    // The literal leaves the cedent first, because DropCedentIfEmpty goes by what is left; after
    // the last literal it also sets m_cedent to null.
    m_cedent->Literals().Remove(this);
    DropCedentIfEmpty(m_cedent);
  }
  DBTableRow::UnlinkFromParent();
}

bool CDBFTLiteral::TransferToTask(CDBTask&, CDBTask&, CDBFTCedentSettings& oldCedent) {
  // oldCedent serves only to find the position; m_cedent must already point to its new definition.
  // A literal definition at index 2 is replaced by the one at index 2 of the new cedent; if that
  // has just two literals (2 >= 2), the move fails before the literal is changed.
  const int position = oldCedent.Literals().IndexOf(m_definition);
  CDBFTCedentSettings* newCedent = m_cedent == nullptr ? nullptr : m_cedent->GetDefinition();
  if (position < 0 || newCedent == nullptr || static_cast<size_t>(position) >= newCedent->Literals().GetSize())
    return false;
  m_definition = newCedent->Literals().GetAt(static_cast<size_t>(position));
  // The literal goes before its coefficients: they refer to it through m_literal, so their records
  // need its new key.
  if (!MoveRecordToNextKey(*this))
    return false;
  for (CDBFTCoefficient* coefficient : m_coefficients.Snapshot())
    if (coefficient->IsValid() && !MoveRecordToNextKey(*coefficient))
      return false;
  return true;
}

bool CDBFTLiteral::BelongsTo(const CDBObject* owner, bool) const {
  return owner == nullptr || (m_hypothesis != nullptr && m_hypothesis->GetTask() == owner);
}

std::span<const ColumnSpec> CDBFTCoefficient::OwnColumns() {
  using Row = CDBFTCoefficient;
  static constexpr ColumnSpec kColumns[] = {
      RefCol<&Row::m_literal>("LiteralIID", &TableOf<CDBFTLiteral>),
      RefCol<&Row::m_category>("CategoryID", &TableOf<CDBCategory>),
  };
  return kColumns;
}

std::span<const ParentLink> CDBFTCoefficient::ParentLinks() {
  static constexpr ParentLink kLinks[] = {LinkInto<&CDBFTCoefficient::m_literal, &CDBFTLiteral::Coefficients>()};
  return kLinks;
}

void CDBFTCoefficient::AppendColumns(CDBColumnArray& columns) {
  DBTableRow::AppendColumns(columns);
  InsertOnlyTaskColumn<&CDBFTCoefficient::m_exportTask, CDBTask>::Append(columns);
}

void CDBFTCoefficient::BindColumns(CDBColumnArray& columns, size_t& index) {
  DBTableRow::BindColumns(columns, index);
  const CDBHypothesis* hypothesis = m_literal == nullptr ? nullptr : m_literal->GetHypothesis();
  m_exportTask = hypothesis == nullptr ? nullptr : hypothesis->GetTask();
  InsertOnlyTaskColumn<&CDBFTCoefficient::m_exportTask, CDBTask>::Bind(columns, index, *this);
}

CDBFTCoefficient::CDBFTCoefficient(int32_t id, CDBFTLiteral* literal, CDBCategory* category)
    : DBTableRow(id), m_literal(literal), m_category(category) {}

bool CDBFTCoefficient::Add() {
  TakeNewKey(*this);
  return DBTableRow::Add();
}

bool CDBFTCoefficient::BelongsTo(const CDBObject* owner, bool) const {
  const CDBHypothesis* hypothesis = m_literal == nullptr ? nullptr : m_literal->GetHypothesis();
  // A null owner matches every coefficient; for a given owner, one without a literal or hypothesis
  // does not match.
  return owner == nullptr || (hypothesis != nullptr && hypothesis->GetTask() == owner);
}

} // namespace zelkor
