// A 4ft task: association rules between an antecedent and a succedent
// within a condition, judged by 4ft quantifiers. A new task gets the
// default definition (three bags, three partial cedents, BASE and
// p-Implication).
#pragma once

#include <memory>
#include <string>

#include "tasks/CQZTaskFT.h"

namespace zelkor {

class CQZTask4ft : public CQZTaskFT {
public:
  static constexpr int32_t kTaskSubType = 1;

  explicit CQZTask4ft(CDBTask* record);
  // A new 4ft task; nothing written before Add.
  CQZTask4ft(const std::string& name, CQZTaskGroup* group, CQZDataTable* matrix);

  // The task with its procedure row and default definition; marked valid
  // only when all of it exists.
  [[nodiscard]] bool Add() override;
  // A copy of the task row, its cedent definition, procedure row and
  // quantifiers, with its copy activity row; null when a step failed (the
  // copy then stays invalid).
  CQZTask* Clone() override;

  // The presets also cover the two 100 % extension switches.
  bool IsAllExtensionsPreset() const override;
  void SetAllExtensionsPreset() override;
  bool IsPrimeRulesPreset() const override;
  void SetPrimeRulesPreset() override;

  void WriteTaskParameters(COutputASCII& report) override;

protected:
  // Over a copied row not yet added.
  explicit CQZTask4ft(std::unique_ptr<CDBTask> record);
  [[nodiscard]] bool AddDefaultDefinition();
};

} // namespace zelkor
