/*
 * Keeps a hypothesis together with the rows that hang on it and moves it between tasks. Each
 * literal and cedent added stands in two lists, that of its position and that of all rows, and the
 * position is worked out from cedent type and action state. The procedures' result rows share one
 * array indexed by kind. A transfer gives the hypothesis its new task, Ord and key, then hands on
 * to its cedents; a failure does not undo earlier steps.
 */
#include "schema/results/CDBHypothesis.h"

#include "core/process/ModuleEnvironment.h"
#include "db/DatabaseSwitches.h"
#include "schema/results/CDBFTCedent.h"
#include "schema/results/CDBFTLiteral.h"
#include "schema/results/CDBHypothesisET.h"
#include "schema/results/CDBHypothesisMC.h"
#include "schema/results/CDBMCCluster.h"
#include "schema/system/BuiltInRows.h"
#include "schema/tasks/CDBTask.h"

namespace zelkor {

namespace {

int32_t IDOr(const CDBObject* row, int32_t missing) { return row == nullptr ? missing : row->GetID(); }

} // namespace

HypothesisPosition HypothesisPositionOf(int32_t cedentTypeID, int32_t actionStateID) {
  // The action state counts only for the two Var types: SuccedentVar with After gives
  // SuccedentAfter, with any other state SuccedentBefore. A cedent type without a case of its own
  // falls to Antecedent.
  const bool after = actionStateID == CodeID(ActionStateType::After);
  switch (cedentTypeID) {
    case CodeID(CedentType::Succedent): return HypothesisPosition::Succedent;
    case CodeID(CedentType::Condition): return HypothesisPosition::Condition;
    case CodeID(CedentType::FirstSet): return HypothesisPosition::FirstSet;
    case CodeID(CedentType::SecondSet): return HypothesisPosition::SecondSet;
    case CodeID(CedentType::AntecedentVar):
      return after ? HypothesisPosition::AntecedentAfter : HypothesisPosition::AntecedentBefore;
    case CodeID(CedentType::SuccedentVar):
      return after ? HypothesisPosition::SuccedentAfter : HypothesisPosition::SuccedentBefore;
    default: return HypothesisPosition::Antecedent;
  }
}

std::span<const ColumnSpec> CDBHypothesis::OwnColumns() {
  using Row = CDBHypothesis;
  static constexpr ColumnSpec kColumns[] = {
      RefCol<&Row::m_task>("TaskID", &TableOf<CDBTask>),
      Col<&Row::m_valid>("DBObjectValid", DBColumnType::Boolean),
      Col<&Row::m_freqA>("FreqA", DBColumnType::Long),
      Col<&Row::m_freqB>("FreqB", DBColumnType::Long),
      Col<&Row::m_freqC>("FreqC", DBColumnType::Long),
      Col<&Row::m_freqD>("FreqD", DBColumnType::Long),
      Col<&Row::m_weight>("Weight", DBColumnType::Double),
      Col<&Row::m_savedCountUsed>("wSavedCountUsed", DBColumnType::Long),
  };
  return kColumns;
}

std::span<const ParentLink> CDBHypothesis::ParentLinks() {
  static constexpr ParentLink kLinks[] = {LinkInto<&CDBHypothesis::m_task, &CDBTask::Hypotheses>()};
  return kLinks;
}

CDBHypothesis::CDBHypothesis(int32_t id, CDBTask* task, int32_t ord) : DBTableRow(id, ord), m_task(task) {}

bool CDBHypothesis::CanDelete(const WindowContext* context) {
  if (!DBTableRow::CanDelete(context))
    return false;
  // Stands before ReadInUse, so that no use count is looked up for a memory-only row.
  if (IsMemoryOnly())
    return true;
  if (!ReadInUse(*this, m_savedCountUsed))
    return true;
  return RefuseDeletion(context, RefusalReport::BoxUnlessQuiet,
                        FormatMessage("Hypothesis %d cannot be deleted because it is used!", {GetID()}));
}

// A hypothesis made by the constructor has m_valid false, so it does not count as valid until
// SetValid(true) succeeds.
bool CDBHypothesis::IsValid() const { return DBTableRow::IsValid() && m_valid; }

bool CDBHypothesis::SetValid(bool valid) {
  // Without database access (a worker) the row lives in memory only, as its
  // insert did; the flag is kept there, so that the result file carries the
  // accepted hypothesis.
  if (ModuleEnvironment::Current().DatabaseAccessEnabled && !DBTableRow::SetValid(valid))
    return false;
  m_valid = valid;
  return true;
}

bool CDBHypothesis::BelongsTo(const CDBObject* owner, bool) const { return owner == nullptr || m_task == owner; }

bool CDBHypothesis::TransferToTask(CDBTask& target, CDBTask& source) {
  CSortDBObjectArray* table = GetTable();
  if (table == nullptr)
    return false;
  DBChildList<CDBHypothesis>& hypotheses = target.Hypotheses();
  // A target whose last hypothesis has Ord 7 gives 8, an empty one gives 1. Ord and task are set
  // before the insert so that the new record carries them.
  m_ord = hypotheses.IsEmpty() ? 1 : hypotheses.GetAt(hypotheses.GetSize() - 1)->GetOrd() + 1;
  m_task = &target;
  if (!InsertUnderNextKeyIn(*table))
    return false;
  // The new key is the highest, so the sorted insert appends.
  hypotheses.Add(this);
  // By now the hypothesis is written and listed in the target, and it stays there when this
  // returns false.
  if (HasResultRow())
    return false;
  // Literals need no loop of their own: each cedent takes its valid literals along, and they take
  // their coefficients.
  for (CDBFTCedent* cedent : m_cedents.Snapshot())
    if (cedent->IsValid() && !cedent->TransferToTask(target, source))
      return false;
  return true;
}

bool TransferTaskHypotheses(CDBTask& target, CDBTask& source) {
  for (CDBHypothesis* hypothesis : source.Hypotheses().Snapshot())
    if (hypothesis->IsValid() && !hypothesis->TransferToTask(target, source))
      return false;
  // Hypotheses that were skipped as invalid leave the source's list here too, though they were not
  // moved.
  source.Hypotheses().RemoveAll();
  return true;
}

void CDBHypothesis::ClearResultRow(HypothesisResult kind, const CDBObject* row) {
  CDBObject*& held = m_resultRows[static_cast<size_t>(kind)];
  // If row B has since taken the place of row A, a late clear for A leaves B where it is.
  if (held == row)
    held = nullptr;
}

// The cluster set is the MC entry of the result rows.
CDBHypothesisMC* CDBHypothesis::GetMCResult() const {
  // The cast relies on the MC entry holding nothing but a CDBHypothesisMC; SetResultRow itself
  // accepts any CDBObject.
  return static_cast<CDBHypothesisMC*>(GetResultRow(HypothesisResult::MC));
}
void CDBHypothesis::SetMCResult(CDBHypothesisMC* result) { SetResultRow(HypothesisResult::MC, result); }
void CDBHypothesis::ClearMCResult(const CDBHypothesisMC* result) { ClearResultRow(HypothesisResult::MC, result); }

CDBHypothesisET* CDBHypothesis::GetHypothesisET() const {
  return static_cast<CDBHypothesisET*>(GetResultRow(HypothesisResult::ET));
}
void CDBHypothesis::SetHypothesisET(CDBHypothesisET* row) { SetResultRow(HypothesisResult::ET, row); }

bool CDBHypothesis::HasResultRow() const {
  for (const CDBObject* row : m_resultRows)
    if (row != nullptr)
      return true;
  return false;
}

DBChildList<CDBFTLiteral>& CDBHypothesis::GetLiteralArray(const CDBObject* cedentType, const CDBObject* actionState) {
  // A null cedent type is looked up as -1 and a null action state as NotSet, so an AntecedentVar
  // literal without an action state lands in the AntecedentBefore list.
  return Literals(HypothesisPositionOf(IDOr(cedentType, -1), IDOr(actionState, CodeID(ActionStateType::NotSet))));
}

DBChildList<CDBFTCedent>& CDBHypothesis::GetCedentArray(const CDBObject* cedentType, const CDBObject* actionState) {
  return Cedents(HypothesisPositionOf(IDOr(cedentType, -1), IDOr(actionState, CodeID(ActionStateType::NotSet))));
}

void CDBHypothesis::AddLiteral(CDBFTLiteral* literal, const CDBObject* cedentType, const CDBObject* actionState) {
  GetLiteralArray(cedentType, actionState).Add(literal);
  m_literals.Add(literal);
}

void CDBHypothesis::RemoveLiteral(const CDBFTLiteral* literal, const CDBObject* cedentType,
                                  const CDBObject* actionState) {
  // The pair must lead to the same position as it did in AddLiteral; otherwise the literal would
  // stay behind in its first list.
  GetLiteralArray(cedentType, actionState).Remove(literal);
  m_literals.Remove(literal);
}

void CDBHypothesis::AddCedent(CDBFTCedent* cedent, const CDBObject* cedentType, const CDBObject* actionState) {
  // A literal being linked searches this list for its cedent, so a cedent missing here would be
  // made again for the next literal.
  GetCedentArray(cedentType, actionState).Add(cedent);
  m_cedents.Add(cedent);
}

void CDBHypothesis::RemoveCedent(const CDBFTCedent* cedent, const CDBObject* cedentType, const CDBObject* actionState) {
  GetCedentArray(cedentType, actionState).Remove(cedent);
  m_cedents.Remove(cedent);
}

} // namespace zelkor
