// The worker-side quantifier settings of a set-difference task: one
// wrapper per core setting in the core list's order (Ord, then ID), owned,
// with the check of them all and the choice of the primary interest
// measure. `Wrapper` is the worker's settings class: built over its task
// wrapper and core setting, it answers `CheckGenerovani(validator)`,
// `IsPrimaryIM()` and `GetTypeName()`.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/files/AppLog.h"
#include "model/CQZValidator.h"
#include "tasks/CQZTask.h"

namespace zelkor {

// The refusal of a second quantifier marked as the primary one, naming the
// type of the first; the task-definition store says it too.
inline std::string PrimaryIMTakenText(const std::string& firstTypeName) {
  return "There is already another quantifier with the Primary IM settings ('" + firstTypeName + "')!";
}

template <class Wrapper>
class SDQuantifierSettingsOrderArray {
public:
  // One wrapper per setting of the core list, each enabled; a wrapper
  // over a loaded core setting never fails.
  template <class TaskWrapper, class CoreList>
  [[nodiscard]] bool CreateAll(TaskWrapper* task, CoreList& settings) {
    m_settings.clear();
    m_primaryIM = nullptr;
    for (int32_t i = 0; i < settings.GetSize(); ++i)
      m_settings.push_back(std::make_unique<Wrapper>(task, settings.GetSetting(i)));
    return true;
  }

  // Every setting's own check in order, then the one-primary-IM rule,
  // whose message names the first setting with the flag. A silent
  // validator lets every step run.
  [[nodiscard]] bool CheckGenerovani(CQZValidator& validator, CQZTask& task) {
    m_primaryIM = nullptr;
    AppLog::Process().WriteTimeLog("Quantifiers\n");
    const Wrapper* firstPrimary = nullptr;
    for (const auto& setting : m_settings) {
      if (!setting->CheckGenerovani(validator) && !validator.IsSilent())
        return false;
      if (!setting->IsPrimaryIM())
        continue;
      if (firstPrimary == nullptr) {
        firstPrimary = setting.get();
        continue;
      }
      task.AddGenerationMessage(PrimaryIMTakenText(firstPrimary->GetTypeName()), validator);
      if (!validator.IsSilent())
        return false;
    }
    return true;
  }

  // The last setting with the flag; none without one.
  bool FindPrimaryIM() {
    m_primaryIM = nullptr;
    for (const auto& setting : m_settings)
      if (setting->IsPrimaryIM())
        m_primaryIM = setting.get();
    return true;
  }

  int32_t GetSize() const { return static_cast<int32_t>(m_settings.size()); }
  Wrapper* GetAt(int32_t i) const { return m_settings[static_cast<size_t>(i)].get(); }
  Wrapper* GetPrimaryIM() const { return m_primaryIM; }

private:
  std::vector<std::unique_ptr<Wrapper>> m_settings;
  Wrapper* m_primaryIM = nullptr;
};

} // namespace zelkor
