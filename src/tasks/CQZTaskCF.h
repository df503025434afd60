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

class CQZTaskCF;

struct CFTaskDefinition {
  using Task = CQZTaskCF;
  using ProcedureRow = CDBTaskCF;
  using QuantifierList = CSortQZCFQuantifierSettingsOrderArray;
  static constexpr TaskProcedure kProcedure = TaskProcedure::CF;
  static constexpr int32_t kSubType = 7;
  static constexpr const char* kArrayMap = "MtbExport.QZTaskCF.Array";
  static constexpr const char* kQuantifierCaption = "Survey of CF-Quantifiers";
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
  // Every cedent type shares the one list; the cedents list themselves
  // there (their Register).
  CSortQZCFCedentSettingsOrderArray& GetCedentList(int32_t cedentTypeID);

  void WriteTaskParameters(COutputASCII& report) override;

protected:
  // Over a copied row not yet added.
  explicit CQZTaskCF(std::unique_ptr<CDBTask> record, bool derived = false);
  // The condition and the cedent "Attributes", then (unless derived) Sum
  // and Max.
  [[nodiscard]] bool AddDefaultDefinition();
  [[nodiscard]] bool AddDefaultQuantifier(int32_t typeID, int32_t valueTypeID, double valuePar,
                                          int32_t stepCountTypeID = -1);
  // The cedents over the procedure row's rows (none without it).
  [[nodiscard]] bool LinkCedents();

private:
  friend DefinitionTask<CFTaskDefinition>;

  [[nodiscard]] bool RemoveCedents() { return RemoveAll(m_cedents); }
  [[nodiscard]] bool RenumberCedents() { return m_cedents.RenumberOrder(); }
  // The literals follow the attributes of the same name in the matrix.
  [[nodiscard]] bool RebindCedents(const CQZDataTable& matrix, COutputASCII& report) {
    return m_cedents.RebindToMatrix(matrix, report);
  }
  int32_t CountCedentAttribute(const CQZFTLiteralSettings* literal) const;
  // "CFAntecedentD".
  void AddCedentTagArrays(CTagQZObjectArrayMap& map);

  CSortQZCFCedentSettingsOrderArray m_cedents;
};

} // namespace zelkor
