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

class CQZTaskKL;

struct KLTaskDefinition {
  using Task = CQZTaskKL;
  using ProcedureRow = CDBTaskKL;
  using QuantifierList = CSortQZKLQuantifierSettingsOrderArray;
  static constexpr TaskProcedure kProcedure = TaskProcedure::KL;
  static constexpr int32_t kSubType = 6;
  static constexpr const char* kArrayMap = "MtbExport.QZTaskKL.Array";
  static constexpr const char* kQuantifierCaption = "Survey of KL-Quantifiers";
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
  // The column list for the column cedent type, else the row list; the
  // cedents list themselves there (their Register).
  CSortQZKLCedentSettingsOrderArray& GetCedentList(int32_t cedentTypeID);

  void WriteTaskParameters(COutputASCII& report) override;

protected:
  // Over a copied row not yet added.
  explicit CQZTaskKL(std::unique_ptr<CDBTask> record, bool derived = false);
  // The condition, the cedents "Row attributes" and "Column attributes",
  // then (unless derived) Sum and Cramer's V.
  [[nodiscard]] bool AddDefaultDefinition();
  [[nodiscard]] bool AddDefaultCedent(int32_t cedentTypeID, const std::string& name);
  [[nodiscard]] bool AddDefaultQuantifier(int32_t typeID, double valuePar);
  // Row and column cedents over the procedure row's rows (none without it).
  [[nodiscard]] bool LinkCedents();

private:
  friend DefinitionTask<KLTaskDefinition>;

  [[nodiscard]] bool RemoveCedents() { return RemoveAll(m_rowCedents) && RemoveAll(m_columnCedents); }
  [[nodiscard]] bool RenumberCedents();
  // The literals of the row, then the column cedents follow the attributes
  // of the same name in the matrix.
  [[nodiscard]] bool RebindCedents(const CQZDataTable& matrix, COutputASCII& report);
  int32_t CountCedentAttribute(const CQZFTLiteralSettings* literal) const;
  void AddCedentTagArrays(CTagQZObjectArrayMap&) {}

  CSortQZKLCedentSettingsOrderArray m_rowCedents;
  CSortQZKLCedentSettingsOrderArray m_columnCedents;
};

} // namespace zelkor
