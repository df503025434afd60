/*
 * Fills a hypothesis's cedent with literals and answers which cedent type and action state it
 * stands for. Literals arrive in two ways: LoadLiterals builds them from stored rows and ties each
 * to its setting in the task, while CopyFromGenerated copies those of generated cedents. SetOwner
 * has to come before loading, since the owner supplies the row, the task and the position. Both
 * ways stop at the first failure and keep what was added before it.
 */
#include "hypotheses/CQZFTCedent.h"

#include <memory>
#include <string>

#include "core/files/AppLog.h"
#include "core/texts/Texts.h"
#include "hypotheses/CQZHypothesis.h"
#include "hypotheses/CedentPositions.h"
#include "model/ObjectOwnership.h"
#include "schema/results/CDBFTLiteral.h"
#include "schema/results/CDBHypothesis.h"
#include "schema/system/CodeLists.h"
#include "schema/tasks/CDBFTCedentSettings.h"
#include "schema/tasks/CDBFTLiteralSettings.h"
#include "tasks/CQZFTCedentSettings.h"
#include "tasks/CQZFTLiteralSettings.h"
#include "tasks/CQZTaskTop.h"

namespace zelkor {
namespace {

// The task's literal setting of a literal row, found through its partial
// cedent; null when either is not loaded.
CQZFTLiteralSettings* FindLiteralSettings(const CQZTaskTop& task, const CDBFTLiteral& row) {
  const CDBFTLiteralSettings* definition = row.GetDefinition();
  if (definition == nullptr)
    return nullptr;
  // The casts here are unchecked, so the task's list must hold CQZFTCedentSettings objects and
  // their lists CQZFTLiteralSettings objects.
  auto* cedent = static_cast<CQZFTCedentSettings*>(task.GetAllCedentSettings().FindByRecord(definition->GetCedent()));
  if (cedent == nullptr)
    return nullptr;
  return static_cast<CQZFTLiteralSettings*>(cedent->GetLiterals().FindByRecord(definition));
}

} // namespace

CQZFTCedent::~CQZFTCedent() = default;

bool CQZFTCedent::Add() {
  Register();
  return true;
}

bool CQZFTCedent::Save() { return CQZObject::Save(); }

bool CQZFTCedent::Remove() {
  // The literals go first; if one cannot be removed, Unregister is not reached.
  if (!RemoveAndDestroyAll(m_literals))
    return false;
  Unregister();
  return true;
}

bool CQZFTCedent::GetTagArray(TagArray*& array, std::string_view name) {
  if (CQZObject::GetTagArray(array, name))
    return true;
  if (!EqualsNoCase(name, "LiteralI"))
    return false;
  // Hands out the cedent's own list, not a copy.
  array = &m_literals;
  return true;
}

int32_t CQZFTCedent::GetCedentType() const {
  // Without an owner the position means nothing, so a fixed default is returned. Otherwise the
  // position indexes the table unchecked and must lie within it.
  if (m_owner == nullptr)
    return CodeID(CedentType::Antecedent);
  return CodeID(kCedentPositions[static_cast<size_t>(m_position)].cedentType);
}

int32_t CQZFTCedent::GetActionStateType() const {
  if (m_owner == nullptr)
    return CodeID(ActionStateType::NotSet);
  return CodeID(kCedentPositions[static_cast<size_t>(m_position)].actionState);
}

CDBObject* CQZFTCedent::GetCedentTypeRow() const { return FindDBCedentType(GetCedentType()); }

CDBObject* CQZFTCedent::GetActionStateRow() const { return FindDBActionStateType(GetActionStateType()); }

bool CQZFTCedent::LoadLiterals() {
  CDBHypothesis* row = m_owner == nullptr ? nullptr : m_owner->GetHypothesisRecord();
  CQZTaskTop* task = m_owner == nullptr ? nullptr : m_owner->GetTask();
  // Without a row or a task there is nothing to load, which counts as success and leaves the
  // cedent as it is.
  if (row == nullptr || task == nullptr)
    return true;
  // Asks the virtual getters instead of using m_position, so a derived class's own type and state
  // choose the rows.
  const HypothesisPosition position = HypothesisPositionOf(GetCedentType(), GetActionStateType());
  // Walks a snapshot, so the loop does not depend on the row list staying unchanged while literals
  // are linked.
  for (CDBFTLiteral* literalRow : row->Literals(position).Snapshot()) {
    CQZFTLiteralSettings* settings = FindLiteralSettings(*task, *literalRow);
    if (settings == nullptr) {
      LogError("The literal (ID= " + std::to_string(literalRow->GetID()) + ") of the hypothesis (ID= " +
               std::to_string(row->GetID()) + ") has no literal setting in its task.");
      return false;
    }
    if (!LinkAndHandOver(std::make_unique<CQZFTLiteral>(literalRow, this, settings)))
      return false;
  }
  return true;
}

bool CQZFTCedent::CopyFromGenerated(const std::vector<CQZFTCedent*>& generated) {
  // The literals are counted first so that space is reserved once: sources with 2 and 3 literals
  // reserve 5.
  int32_t total = 0;
  for (const CQZFTCedent* source : generated)
    total += source->Literals().GetSize();
  m_literals.Reserve(total);
  for (const CQZFTCedent* source : generated) {
    for (int32_t i = 0; i < source->Literals().GetSize(); ++i) {
      const CQZFTLiteral& sourceLiteral = *source->Literals().GetLiteral(i);
      CQZFTLiteral* added = AddAndHandOver(std::make_unique<CQZFTLiteral>(this, sourceLiteral));
      // The categories are copied into the literal already added, so one whose copying fails stays
      // in the list.
      if (added == nullptr || !added->CopyCategories(sourceLiteral))
        return false;
    }
  }
  return true;
}

} // namespace zelkor
