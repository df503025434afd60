/*
 * Gives dividers a default Apply that divides nothing, and a SaveLimits that walks the task's
 * bags, their partial cedents and literals and has each save its limits, passing over the variable
 * cedent types with everything below them.
 */
#include "workers/common/CSubTaskTools.h"

#include "schema/system/BuiltInRows.h"
#include "tasks/CQZTask.h"

namespace zelkor {

bool CSubTaskTools::Apply(int32_t, int32_t, int32_t, int32_t& count) {
  count = 1;
  return false;
}

bool CSubTaskTools::SaveLimits() {
  // Without a task there is nothing to save, which counts as success.
  if (m_task == nullptr)
    return true;
  for (CDBWrap* wrap : m_task->GetCedentBags()) {
    auto* bag = static_cast<CQZFTCedentBagSettings*>(wrap);
    const int32_t type = bag->GetCedentTypeID();
    if (type == static_cast<int32_t>(CedentType::AntecedentVar) ||
        type == static_cast<int32_t>(CedentType::SuccedentVar))
      continue;
    bag->SaveLimits();
    for (CDBWrap* cedentWrap : bag->GetCedentSettingsArray()) {
      auto* cedent = static_cast<CQZFTCedentSettings*>(cedentWrap);
      cedent->SaveLimits();
      for (CDBWrap* literal : cedent->GetLiterals())
        static_cast<CQZFTLiteralSettings*>(literal)->SaveLimits();
    }
  }
  return true;
}

} // namespace zelkor
