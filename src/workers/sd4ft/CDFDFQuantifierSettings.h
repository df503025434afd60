// The SD4ft worker's wrapper of one quantifier setting of its task, and
// the task's list of them.
#pragma once

#include <string>

#include "workers/sd4ft/CDFKvantifikator.h"
#include "workers/setdiff/SDQuantifierSettingsOrderArray.h"

namespace zelkor {

class CDFTaskDF;
class CQZDFQuantifierSettings;
class CQZValidator;

class CDFDFQuantifierSettings {
public:
  CDFDFQuantifierSettings(CDFTaskDF* parent, CQZDFQuantifierSettings* core) : m_parent(parent), m_core(core) {}

  CDFTaskDF* GetParent() const { return m_parent; }
  CQZDFQuantifierSettings* GetCore() const { return m_core; }
  bool IsEnabled() const { return m_enabled; }

  // The row's columns the evaluators read, with the task's row count.
  DFQuantifierParams GetParams() const;
  bool IsPrimaryIM() const;
  // The short name of the quantifier type.
  std::string GetTypeName() const;

  // Statistical types and the modes comparing both sets take absolute
  // thresholds only; the message goes to the task.
  [[nodiscard]] bool CheckGenerovani(CQZValidator& validator);

private:
  CDFTaskDF* m_parent;
  CQZDFQuantifierSettings* m_core;
  bool m_enabled = true;
};

using CSortDFDFQuantifierSettingsOrderArray = SDQuantifierSettingsOrderArray<CDFDFQuantifierSettings>;

} // namespace zelkor
