/*
 * Computes the values of a data column from a hypothesis, row by row. MakeForRecord picks the
 * column class by the procedure of the source task, LinkSourceHypothesis finds the hypothesis
 * object, PrepareSourceData loads its cedents and has their cards built, and GetValue then reads
 * those cards. The prepared flag ties the steps together: GetValue returns false until it is set,
 * and changing the source hypothesis clears it. The condition is handled here for the variants,
 * which add their own cedents and values.
 */
#include "hypotheses/CQZDataColumnHypoteza.h"

#include <algorithm>
#include <array>

#include "core/files/AppLog.h"
#include "core/process/LoadOptions.h"
#include "db/CDBObjectList.h"
#include "hypotheses/CQZDataColumnHypotezaET.h"
#include "hypotheses/CQZDataColumnHypotezaMC.h"
#include "hypotheses/CQZHypothesis.h"
#include "model/CQZMetabase.h"
#include "model/CQZValidator.h"
#include "model/cards/CKartaVlastnosti.h"
#include "model/description/CQZDataTable.h"
#include "model/description/CQZValue.h"
#include "schema/description/CDBDataColumn.h"
#include "schema/description/CDBDataTable.h"
#include "schema/results/CDBHypothesis.h"
#include "schema/tasks/CDBTask.h"
#include "tasks/CQZTaskTop.h"

namespace zelkor {

namespace {

// Gives each constructor call a plain function address, so that the constant table below can hold
// it.
template <class Column>
std::unique_ptr<CQZDataColumn> MakeHypothesisColumn(CQZDataTable& matrix, CDBDataColumn* record) {
  return std::make_unique<Column>(matrix, record);
}

// The variant of each procedure (tsTaskSubType ID) whose hypotheses give
// columns.
struct HypothesisColumnKind {
  int32_t taskSubTypeID;
  std::unique_ptr<CQZDataColumn> (*make)(CQZDataTable& matrix, CDBDataColumn* record);
};
constexpr std::array kHypothesisColumnKinds{
    HypothesisColumnKind{1, &MakeHypothesisColumn<CQZDataColumnHypotezaFT>},
    HypothesisColumnKind{6, &MakeHypothesisColumn<CQZDataColumnHypotezaKL>},
    HypothesisColumnKind{7, &MakeHypothesisColumn<CQZDataColumnHypotezaCF>},
    HypothesisColumnKind{12, &MakeHypothesisColumn<CQZDataColumnHypotezaET>},
    HypothesisColumnKind{13, &MakeHypothesisColumn<CQZDataColumnHypotezaMC>},
};

// The row is in the manual cedent: true for an empty one (no partial
// cedent), false when its card cannot be made or ends before the row.
bool HypothesisColumnHolds(CQZFTCedentBagManual& bag, int32_t row) {
  if (bag.GetParts().empty())
    return true;
  const CKartaVlastnosti* card = bag.GetKarta();
  return card != nullptr && row >= 0 && row < bag.GetRowCount() && card->IsSet(row);
}

int32_t HypothesisColumnRowCount(const CQZDataTable* matrix) {
  return matrix == nullptr ? -1 : matrix->GetDataTableRecord()->GetRecordCount();
}

} // namespace

CQZDataColumnHypoteza::CQZDataColumnHypoteza(CQZDataTable& matrix, CDBDataColumn* record)
    : CQZDataColumn(matrix, record) {}

std::unique_ptr<CQZDataColumn> CQZDataColumnHypoteza::MakeForRecord(CQZDataTable& matrix, CDBDataColumn* record) {
  const CDBHypothesis* hypothesis = record->GetSourceHypothesis();
  // Such a record still gets a column object of the base class; as long as no source hypothesis is
  // linked, PrepareSourceData returns false for it.
  if (hypothesis == nullptr || hypothesis->GetTask() == nullptr)
    return std::make_unique<CQZDataColumnHypoteza>(matrix, record);
  const CDBObjectList* subType = hypothesis->GetTask()->GetTaskSubType();
  const int32_t procedure = subType == nullptr ? -1 : subType->GetID();
  for (const HypothesisColumnKind& kind : kHypothesisColumnKinds)
    if (kind.taskSubTypeID == procedure)
      return kind.make(matrix, record);
  // A procedure outside the table, or a task without a subtype, gives no column object, so the
  // caller has to handle null.
  return nullptr;
}

void CQZDataColumnHypoteza::LinkSourceHypothesis() {
  const CDBHypothesis* row = GetColumnRecord()->GetSourceHypothesis();
  CQZMetabase* root = CQZMetabase::Current();
  CQZHypothesis* found = nullptr;
  if (row != nullptr && root != nullptr)
    for (CDBWrap* element : root->Tasks()) {
      auto* task = dynamic_cast<CQZTaskTop*>(element);
      // Tasks are matched by the identity of their record, not by name or ID. If no task matches,
      // the null result is still passed on below and removes an earlier link.
      if (task != nullptr && task->GetTaskRecord() == row->GetTask()) {
        found = task->GetHypotheses().FindByHypothesisRecord(row);
        break;
      }
    }
  SetSourceHypothesis(found);
}

void CQZDataColumnHypoteza::SetSourceHypothesis(CQZHypothesis* hypothesis) {
  // Only a real change clears the flag; linking the same hypothesis again keeps the loaded cedents
  // and cards.
  if (hypothesis != m_sourceHypothesis)
    SetSourcePrepared(false);
  m_sourceHypothesis = hypothesis;
}

bool CQZDataColumnHypoteza::CheckExists(CQZValidator& validator) const {
  if (!CQZDataColumn::CheckExists(validator))
    return false;
  if (m_sourceHypothesis != nullptr)
    return true;
  const std::string text = "Source hypothesis '" + std::to_string(GetColumnRecord()->GetSourceHypothesisID()) +
                           "' for attribute '" + GetName() + "' is not ready!";
  validator.AddError(text);
  LogError(text);
  // The error is recorded and logged in either case; only the message to the user depends on quiet
  // mode and on a silent validator.
  if (!LoadOptions::Current().Quiet && !validator.IsSilent())
    ShowErrorMessage(text);
  return false;
}

bool CQZDataColumnHypoteza::SameRowCount() const {
  // The caller has already checked that the source hypothesis and its task are not null.
  const int32_t theirs = HypothesisColumnRowCount(m_sourceHypothesis->GetTask()->GetDataMatrix());
  const int32_t ours = HypothesisColumnRowCount(GetMatrix());
  if (theirs == ours)
    return true;
  // The cards of the hypothesis describe the other matrix's rows: reading
  // them for this one would pass their ends.
  LogError("Data column '" + GetName() + "': the matrix of its source hypothesis counts " + std::to_string(theirs) +
           " rows, its own matrix " + std::to_string(ours) + "!");
  return false;
}

bool CQZDataColumnHypoteza::PrepareSourceData() {
  if (SourcePrepared())
    return true;
  (void)CQZDataColumn::PrepareSourceData(); // the base only marks the source prepared: always true
  // The mark is taken back at once, so that each failure below leaves the column unprepared and
  // GetValue does not read half-loaded cedents.
  SetSourcePrepared(false);
  if (m_sourceHypothesis == nullptr || m_sourceHypothesis->GetTask() == nullptr || !SameRowCount())
    return false;
  // An earlier run that failed may have left attributes here. LoadCedent collects them anew, from
  // the condition first and then from the variant's cedents, before the cards are made.
  m_attributes.RemoveAll();
  if (!LoadCedent(m_condition, HypothesisPosition::Condition))
    return false;
  // The cards are made here too: a card that is not built reads as every
  // row, which would give every row a wrong value.
  if (!PrepareVariant() || !PrepareAttributeCards())
    return false;
  SetSourcePrepared(true);
  return true;
}

bool CQZDataColumnHypoteza::LoadCedent(CQZFTCedentBagManual& bag, HypothesisPosition position) {
  if (!bag.Load(m_sourceHypothesis->GetTask()->GetDataMatrix(), m_sourceHypothesis->GetCedentParts(position)))
    return false;
  AddAttributesOf(bag);
  return true;
}

void CQZDataColumnHypoteza::AddAttribute(CQZAttribute* attribute) {
  // Several literals or cedents can use the same attribute; the search keeps it in the list once.
  if (attribute != nullptr && std::find(m_attributes.begin(), m_attributes.end(), attribute) == m_attributes.end())
    (void)m_attributes.Append(attribute); // always appended
}

void CQZDataColumnHypoteza::AddAttributesOf(const CQZFTCedentBagManual& bag) {
  for (const auto& part : bag.GetParts())
    for (const auto& literal : part->GetLiterals())
      AddAttribute(literal->GetAttribute());
}

bool CQZDataColumnHypoteza::GetValue(CQZValue& value, int32_t row) {
  if (!SourcePrepared() || m_sourceHypothesis == nullptr)
    return false;
  // A row outside the condition is a successful answer with a null value; false is left for a
  // column that is not ready or a variant that cannot answer.
  if (!HypothesisColumnHolds(m_condition, row)) {
    value.SetNull(true);
    return true;
  }
  return GetVariantValue(value, row);
}

void CQZDataColumnHypoteza::SetInteger(CQZValue& value, int32_t number) {
  // The value object may still be null from an earlier row, so the mark is cleared before the
  // number is stored.
  value.SetNull(false);
  value.SetDouble(number);
}

bool CQZDataColumnHypotezaFT::PrepareVariant() {
  return LoadCedent(m_antecedent, HypothesisPosition::Antecedent) &&
         LoadCedent(m_succedent, HypothesisPosition::Succedent);
}

bool CQZDataColumnHypotezaFT::GetVariantValue(CQZValue& value, int32_t row) {
  const bool antecedent = HypothesisColumnHolds(m_antecedent, row);
  const bool succedent = HypothesisColumnHolds(m_succedent, row);
  // The antecedent weighs 2 and the succedent 1, so each combination has its own number: both give
  // 3, the antecedent alone 2, the succedent alone 1, neither 0.
  SetInteger(value, (antecedent ? 2 : 0) + (succedent ? 1 : 0));
  return true;
}

// GetValue has already answered null for rows outside the condition, so the constant 1 marks the
// rows where it holds.
bool CQZDataColumnHypotezaKL::GetVariantValue(CQZValue& value, int32_t) {
  SetInteger(value, 1);
  return true;
}

} // namespace zelkor
