// The base of the 4ft family's procedure classes (4ft and DAd): the task's
// 4ft procedure row (taTaskFT) and its 4ft quantifier settings, with their
// template values, minimal a-frequency and generation ranges.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "tasks/CQZFTQuantifierSettings.h"
#include "schema/tasks/CDBTaskFT.h"
#include "tasks/ProcedureRowTask.h"

namespace zelkor {

class CQZTaskFT : public ProcedureRowTask<CDBTaskFT> {
public:
  // Over a loaded row; the procedure row is the row's taTaskFT.
  explicit CQZTaskFT(CDBTask* record);
  // A new task with a new procedure row; nothing written before Add.
  CQZTaskFT(const std::string& name, CDBObjectList* taskSubType, CQZTaskGroup* group, CQZDataTable* matrix);
  ~CQZTaskFT() override;

  CSortQZFTQuantifierSettingsOrderArray& GetQuantifiers() { return m_quantifiers; }
  const CSortQZFTQuantifierSettingsOrderArray& GetQuantifiers() const { return m_quantifiers; }

  // The task, then its procedure row; false (the procedure row dropped)
  // when either insert failed.
  [[nodiscard]] bool Add() override;
  // The row marked invalid and being deleted, the quantifier settings
  // (last first), the procedure row, then the task's Remove. False when a
  // step failed; the row then stays invalid.
  [[nodiscard]] bool Remove() override;
  // "QuantifierConfidence", "QuantifierSupport", the procedure row's
  // columns, else the task's answer.
  bool GetTagValue(std::string& text, std::string_view name) override;
  // The task's arrays, then "Quantifier".
  bool GetTagArray(TagArray*& array, std::string_view name) override;
  // The task's links, then the quantifier settings.
  [[nodiscard]] bool LinkAfterLoad() override;
  int32_t GetMinBase() override;
  // The task's refresh; a finished or failed run re-reads the quantifiers'
  // generation ranges.
  void RefreshGenerationStatus() override;
  // Widens the quantifiers' generation ranges by those of the other object
  // of the same task.
  void MergeGenerationInfo(const CQZTaskFT& other);
  // Ord 0, 1, 2... for the partial cedents, then for the quantifier
  // settings; false when a save failed.
  [[nodiscard]] bool RenumberSettingsOrder() override {
    const bool partial = CQZTaskTop::RenumberSettingsOrder();
    return m_quantifiers.RenumberOrder() && partial;
  }

protected:
  // Over a copied row not yet added; the procedure row comes with the
  // copying steps.
  explicit CQZTaskFT(std::unique_ptr<CDBTask> record);
  // The antecedent, succedent and (when the task has one) condition
  // surveys, each followed by an empty line.
  void WriteCedentSurveys(COutputASCII& report);
  // A new quantifier setting of the type, GreaterOrEqual and Abs with the
  // type's default parameters, added; false (nothing kept) when its insert
  // failed.
  [[nodiscard]] bool AddDefaultQuantifier(int32_t quantifierTypeID, const double* paramP = nullptr);
  // The copying steps of a clone of `source` for this new object.
  CreationSteps CloneSteps(CQZTaskFT& source);

private:
  CSortQZFTQuantifierSettingsOrderArray m_quantifiers;
};

} // namespace zelkor
