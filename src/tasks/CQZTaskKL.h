// A K x L task: the contingency tables of a row attribute and a column
// attribute on the rows of a condition, judged by K x L quantifiers. A new
// task gets the default definition (the condition, the cedents "Row
// attributes" and "Column attributes", Sum and Cramer's V).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "schema/tasks/CDBTaskKL.h"
#include "schema/tasks/TaskProcedure.h"
#include "tasks/CQZKLCedentSettings.h"
#include "tasks/CQZKLQuantifierSettings.h"
#include "tasks/DefinitionTask.h"

namespace zelkor {

struct KLTaskDefinition {
  using ProcedureRow = CDBTaskKL;
  using QuantifierList = CSortQZKLQuantifierSettingsOrderArray;
  static constexpr TaskProcedure kProcedure = TaskProcedure::KL;
  static constexpr int32_t kSubType = 6;
};

class CQZTaskKL : public DefinitionTask<KLTaskDefinition> {
public:
  static constexpr int32_t kTaskSubType = KLTaskDefinition::kSubType;

  // Over a loaded row (the task factory clears the derived flag).
  explicit CQZTaskKL(CDBTask* record, bool derived = false);
  // A new task; nothing written before Add. A derived procedure gives its
  // own subtype.
  CQZTaskKL(const std::string& name, CQZTaskGroup* group, CQZDataTable* matrix, bool derived = false,
            int32_t taskSubTypeID = kTaskSubType);

  CSortQZKLCedentSettingsOrderArray& GetRowCedents() { return m_rowCedents; }
  const CSortQZKLCedentSettingsOrderArray& GetRowCedents() const { return m_rowCedents; }
  CSortQZKLCedentSettingsOrderArray& GetColumnCedents() { return m_columnCedents; }
  const CSortQZKLCedentSettingsOrderArray& GetColumnCedents() const { return m_columnCedents; }
  // The column list for the column cedent type, else the row list.
  CSortQZKLCedentSettingsOrderArray& GetCedentList(int32_t cedentTypeID);
  // Called by the cedents' Register and Unregister.
  void AddCedentSettings(CQZKLCedentSettings* cedent);
  void RemoveCedentSettings(const CQZKLCedentSettings* cedent);

  // The task with its procedure row and default definition; marked valid
  // only when all of it exists.
  [[nodiscard]] bool Add() override;
  // The row cedents, the column cedents (with their literals), the
  // quantifiers and the procedure row, then the task's Remove.
  [[nodiscard]] bool Remove() override;
  // The task's arrays, then "Quantifier".
  bool GetTagArray(TagArray*& array, std::string_view name) override;
  // Row cedents, column cedents, the task's links, then (unless derived)
  // the quantifiers.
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
  // "Survey of KL-Quantifiers" and one line per quantifier.
  void WriteQuantifierSurvey(COutputASCII& report) const;

protected:
  // Over a copied row not yet added.
  explicit CQZTaskKL(std::unique_ptr<CDBTask> record, bool derived = false);
  [[nodiscard]] bool AddDefaultDefinition();
  [[nodiscard]] bool AddDefaultCedent(int32_t cedentTypeID, const std::string& name);
  [[nodiscard]] bool AddDefaultQuantifier(int32_t typeID, double valuePar);
  // Row and column cedents over their rows.
  [[nodiscard]] bool LinkCedents();

private:
  CSortQZKLCedentSettingsOrderArray m_rowCedents;
  CSortQZKLCedentSettingsOrderArray m_columnCedents;
};

} // namespace zelkor
