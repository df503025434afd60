/*
 * Turns the rules of an exploration-tree hypothesis into column values, each being the place of
 * the decided class among the class attribute's categories. PrepareVariant has to succeed first,
 * as it fills the attribute list and position map that GetVariantValue reads for each row. It also
 * has the rules generated when the hypothesis holds none. The classification itself is done by the
 * hypothesis.
 */
#include "hypotheses/CQZDataColumnHypotezaET.h"

#include <algorithm>

#include "core/dialogs/CGenerovaniInfoDlgObal.h"
#include "core/dialogs/GenerationProgress.h"
#include "core/process/ProcessContext.h"
#include "hypotheses/CQZHypothesisET.h"
#include "hypotheses/ETDecisionRules.h"
#include "model/description/CQZValue.h"
#include "schema/tasks/CDBTaskET.h"
#include "tasks/CQZETLiteralSettings.h"
#include "tasks/CQZTaskET.h"

namespace zelkor {

bool CQZDataColumnHypotezaET::PrepareVariant() {
  m_hypothesis = dynamic_cast<CQZHypothesisET*>(GetSourceHypothesis());
  m_task = m_hypothesis == nullptr ? nullptr : m_hypothesis->GetTaskET();
  CQZAttribute* classAttribute = m_task == nullptr ? nullptr : m_task->GetClassAttribute();
  if (classAttribute == nullptr)
    return false;
  m_literals = m_hypothesis->CollectSplitAttributes();
  // This list is appended to below, so without clearing it a repeated preparation would keep the
  // attributes of the earlier one.
  m_literalAttributes.clear();
  for (const CQZETLiteralSettings* literal : m_literals) {
    CQZAttribute* attribute = literal->GetAttribute();
    AddAttribute(attribute);
    // Splits over the attributes A, B, A give the list A, B: an attribute enters once, at its
    // first use.
    if (attribute != nullptr &&
        std::find(m_literalAttributes.begin(), m_literalAttributes.end(), attribute) == m_literalAttributes.end())
      m_literalAttributes.push_back(attribute);
  }
  AddAttribute(classAttribute);
  m_classPositions = CPtrLongMap<CQZCategory>("class categories");
  for (int32_t i = 0; i < classAttribute->Categories().GetSize(); ++i)
    (void)m_classPositions.Add(classAttribute->Categories().GetCategory(i), i + 1); // always true
  m_classPositions.SetEnabled(true);
  // Comes after both AddAttribute steps, because it covers just the attributes collected by then.
  if (!PrepareAttributeCards())
    return false;
  return m_hypothesis->HasDecisionRules() || ConstructDecisionRules();
}

bool CQZDataColumnHypotezaET::ConstructDecisionRules() {
  CGenerovaniInfoDlgObal step(ProcessContext::Current()->Progress(), "Generating decision rules", 1);
  ETTrunkRun run;
  run.ruleMaximum = m_task->GetProcedureRecord()->GetEtTrunkCountMax();
  // Built in memory for this column: neither stored nor limited in time.
  run.store = false;
  run.timeLimit = 0;
  const bool built = GenerovaniETTrunk(*m_task, *m_hypothesis, run);
  step.StepIt();
  return built;
}

bool CQZDataColumnHypotezaET::GetVariantValue(CQZValue& value, int32_t row) {
  const CQZCategory* category = m_hypothesis->ClassifyRow(m_literalAttributes, row);
  // A row that no rule decides is a valid outcome: the cell is NULL and the call still succeeds.
  if (category == nullptr) {
    value.SetNull(true);
    return true;
  }
  SetInteger(value, m_classPositions.Lookup(category));
  return true;
}

} // namespace zelkor
