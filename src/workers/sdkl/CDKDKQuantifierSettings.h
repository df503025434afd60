// The SDKL worker's wrapper of one quantifier setting of its task, the
// task's list of them, and the checks of a setting against the task's row
// and column attributes.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "workers/sdkl/CDKKvantifikator.h"
#include "workers/setdiff/SDQuantifierSettingsOrderArray.h"

namespace zelkor {

class CDKTaskDK;
class CQZDKQuantifierSettings;
class CQZValidator;

// An attribute of the row or the column list as the range checks see it.
struct DKRangeAttribute {
  std::string name;
  int32_t categoryCount;
};

// The code rows' short names the check messages print.
struct DKRuleNames {
  std::string type;
  std::string mode;
  std::string units;
  std::string range;
};

// A range bound as the checks read it: b itself when not negative; else
// trunc(-b / 100 * n), at most n - 1, and a lower bound below n - 1 one
// higher.
int32_t ResolveCheckBound(int32_t bound, int32_t categoryCount, bool lower);

// The first refusal of the setting's checks (units, mode against type,
// rows, columns, primary IM); empty when it passes.
std::string DKQuantifierCheckMessage(const DKQuantifierRule& rule, bool primaryIM, const DKRuleNames& names,
                                     const std::vector<DKRangeAttribute>& rows,
                                     const std::vector<DKRangeAttribute>& columns);

class CDKDKQuantifierSettings {
public:
  CDKDKQuantifierSettings(CDKTaskDK* parent, CQZDKQuantifierSettings* core) : m_parent(parent), m_core(core) {}

  CDKTaskDK* GetParent() const { return m_parent; }
  CQZDKQuantifierSettings* GetCore() const { return m_core; }
  bool IsEnabled() const { return m_enabled; }

  // The row's columns the evaluators read, with the task's row count.
  DKQuantifierRule GetRule() const;
  bool IsPrimaryIM() const;
  // The short name of the quantifier type.
  std::string GetTypeName() const;

  // The message of the first failing check goes to the task.
  [[nodiscard]] bool CheckGenerovani(CQZValidator& validator);

private:
  CDKTaskDK* m_parent;
  CQZDKQuantifierSettings* m_core;
  bool m_enabled = true;
};

using CSortDKDKQuantifierSettingsOrderArray = SDQuantifierSettingsOrderArray<CDKDKQuantifierSettings>;

} // namespace zelkor
