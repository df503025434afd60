// A CF task: the histograms of the attributes of its CF cedents on the rows
// of a condition, judged by CF quantifiers. A new task gets the default
// definition (the condition, one cedent "Attributes", Sum and Max).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "schema/tasks/CDBTaskCF.h"
#include "schema/tasks/TaskProcedure.h"
#include "tasks/CQZCFCedentSettings.h"
#include "tasks/CQZCFQuantifierSettings.h"
#include "tasks/DefinitionTask.h"

namespace zelkor {

struct CFTaskDefinition {
  using ProcedureRow = CDBTaskCF;
  using QuantifierList = CSortQZCFQuantifierSettingsOrderArray;
  static constexpr TaskProcedure kProcedure = TaskProcedure::CF;
  static constexpr int32_t kSubType = 7;
};

class CQZTaskCF : public DefinitionTask<CFTaskDefinition> {
public:
  static constexpr int32_t kTaskSubType = CFTaskDefinition::kSubType;

  // Over a loaded row (the task factory clears the derived flag).
  explicit CQZTaskCF(CDBTask* record, bool derived = false);
  // A new task; nothing written before Add. A derived procedure gives its
  // own subtype.
  CQZTaskCF(const std::string& name, CQZTaskGroup* group, CQZDataTable* matrix, bool derived = false,
            int32_t taskSubTypeID = kTaskSubType);

  CSortQZCFCedentSettingsOrderArray& GetCedents() { return m_cedents; }
  const CSortQZCFCedentSettingsOrderArray& GetCedents() const { return m_cedents; }
  // Every cedent type shares the one list.
  CSortQZCFCedentSettingsOrderArray& GetCedentList(int32_t cedentTypeID);
  // Called by the cedents' Register and Unregister.
  void AddCedentSettings(CQZCFCedentSettings* cedent) { (void)m_cedents.InsertElement(cedent); }
  void RemoveCedentSettings(const CQZCFCedentSettings* cedent) { m_cedents.RemoveElement(cedent); }

  // The task with its procedure row and default definition; marked valid
  // only when all of it exists.
  [[nodiscard]] bool Add() override;
  // The cedents (with their literals), the quantifiers and the procedure
  // row, then the task's Remove.
  [[nodiscard]] bool Remove() override;
  // The task's arrays, then "CFAntecedentD" and "Quantifier".
  bool GetTagArray(TagArray*& array, std::string_view name) override;
  // The cedents, the task's links, then (unless derived) the quantifiers.
  [[nodiscard]] bool LinkAfterLoad() override;
  // A copy of the task row, the condition, the procedure row, cedents and
  // quantifiers, with its copy activity row; null when a step failed.
  std::unique_ptr<CQZTask> Clone() override;
  // The literals follow the attributes of the same name in the matrix.
  [[nodiscard]] bool RebindToMatrix(const CQZDataTable& matrix, COutputASCII& report);
  // Ord = position for the cedents, their literals and the quantifiers.
  [[nodiscard]] bool RenumberSettingsOrder();
  // The partial cedents' count, plus every cedent literal on the attribute.
  int32_t GetAttributeOccurrence(const CQZFTLiteralSettings* literal) const override;
  void WriteTaskParameters(COutputASCII& report) override;
  // "Survey of CF-Quantifiers" and one line per quantifier.
  void WriteQuantifierSurvey(COutputASCII& report) const;

protected:
  // Over a copied row not yet added.
  explicit CQZTaskCF(std::unique_ptr<CDBTask> record, bool derived = false);
  [[nodiscard]] bool AddDefaultDefinition();
  [[nodiscard]] bool AddDefaultQuantifier(int32_t typeID, int32_t valueTypeID, double valuePar,
                                          int32_t stepCountTypeID = -1);
  // The cedents, then (unless derived) the quantifiers, over their rows.
  [[nodiscard]] bool LinkDefinition();

private:
  CSortQZCFCedentSettingsOrderArray m_cedents;
};

} // namespace zelkor
