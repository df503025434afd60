// The SDKL worker's wrappers of the task's row and column attribute lists:
// one per KL cedent setting, holding one per literal setting, each naming
// one attribute.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "tasks/CQZKLCedentSettings.h"

namespace zelkor {

class CDKTaskDK;
class CQZAttribute;

class CDKKLLiteralSettings {
public:
  explicit CDKKLLiteralSettings(CQZKLLiteralSettings* core) : m_core(core) {}
  CQZKLLiteralSettings* GetCore() const { return m_core; }
  CQZAttribute* GetAttribute() const { return m_core->GetAttribute(); }

private:
  CQZKLLiteralSettings* m_core;
};

class CDKKLCedentSettings {
public:
  CDKKLCedentSettings(CDKTaskDK* parent, CQZKLCedentSettings* core) : m_parent(parent), m_core(core) {
    for (int32_t i = 0; i < core->GetLiterals().GetSize(); ++i)
      m_literals.push_back(std::make_unique<CDKKLLiteralSettings>(core->GetLiterals().GetLiteral(i)));
  }
  CDKTaskDK* GetParent() const { return m_parent; }
  CQZKLCedentSettings* GetCore() const { return m_core; }
  const std::vector<std::unique_ptr<CDKKLLiteralSettings>>& GetLiterals() const { return m_literals; }

private:
  CDKTaskDK* m_parent;
  CQZKLCedentSettings* m_core;
  std::vector<std::unique_ptr<CDKKLLiteralSettings>> m_literals;
};

// The wrappers of one list in the core list's order (Ord, then ID); owning.
using CSortDKKLCedentSettingsOrderArray = std::vector<std::unique_ptr<CDKKLCedentSettings>>;

} // namespace zelkor
