// An ETree task: trees that split the rows of its matrix (on a condition)
// by the attributes of its attribute cedents so that the leaves predict the
// class attribute, the first literal of its class cedents. A new task gets
// the condition, a cedent "Attributes" and a cedent "Class" with one empty
// literal.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "schema/tasks/CDBTaskET.h"
#include "tasks/CQZETLiteralSettings.h"
#include "tasks/ProcedureRowTask.h"

namespace zelkor {

class CQZAttribute;

class CQZTaskET : public ProcedureRowTask<CDBTaskET> {
public:
  static constexpr int32_t kTaskSubType = 12;

  explicit CQZTaskET(CDBTask* record) : ProcedureRowTask(record) {}
  // A new task; nothing written before Add.
  CQZTaskET(const std::string& name, CQZTaskGroup* group, CQZDataTable* matrix)
      : ProcedureRowTask(name, FindDBTaskSubType(kTaskSubType), group, matrix) {}

  CSortQZETCedentSettingsOrderArray& GetAttributeCedents() { return m_attributeCedents; }
  CSortQZETCedentSettingsOrderArray& GetClassCedents() { return m_classCedents; }
  // The class list for the class cedent type, the attribute list for any
  // other; the cedents list themselves there (their Register).
  CSortQZETCedentSettingsOrderArray& GetCedentList(int32_t cedentTypeID);

  // The first literal of the first class cedent; none without.
  CQZETLiteralSettings* GetClassLiteralSettings() const;
  // That literal's attribute; none without.
  CQZAttribute* GetClassAttribute() const;
  // The testing type's Name, with the folds or the split as its type asks.
  std::string GetTestingModeText() const;

  [[nodiscard]] bool Add() override;
  // The attribute cedents, the class cedents and the procedure row, then
  // the task's Remove.
  [[nodiscard]] bool Remove() override;
  // The task's arrays, then "ETAntecedentD" and "ETSuccedentD".
  bool GetTagArray(TagArray*& array, std::string_view name) override;
  // The attribute cedents, the class cedents, then the task's links.
  [[nodiscard]] bool LinkAfterLoad() override;
  // A copy of the task row, the condition, the procedure row (counts
  // included) and both cedent lists; null when a step failed.
  CQZTask* Clone() override;
  // The task's rebinding, then the attribute and the class literals; the
  // steps done before a failure stay.
  [[nodiscard]] bool RebindToMatrix(CQZDataTable& matrix, COutputASCII& report) override;
  [[nodiscard]] bool RenumberSettingsOrder() override;
  // The task's reset, then both generation counts in memory (saved with
  // the next Save).
  [[nodiscard]] bool ResetGenerationState() override;
  void WriteTaskParameters(COutputASCII& report) override;
  // "Task parameters": the hypothesis limit and whether decision trees are
  // stored.
  void WriteProcedureParameters(COutputASCII& report) const;

private:
  explicit CQZTaskET(std::unique_ptr<CDBTask> record) : ProcedureRowTask(std::move(record)) {}
  [[nodiscard]] bool AddDefaultDefinition();
  [[nodiscard]] bool LinkDefinition();

  CSortQZETCedentSettingsOrderArray m_attributeCedents;
  CSortQZETCedentSettingsOrderArray m_classCedents;
};

} // namespace zelkor
