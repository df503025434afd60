// A partial cedent of a 4ft-type task (tdCedentD) in the object model. The
// task lists it in the list of its cedent type, which owns it, and in the
// list of all its partial cedents, from registration to removal.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "model/CDBWrap.h"
#include "model/CSortDBWrapOrderArray.h"
#include "schema/system/CodeLists.h"
#include "tasks/CQZFTEquivalenceClass.h"
#include "tasks/CQZFTLiteralSettings.h"
#include "tasks/SavedLengths.h"

namespace zelkor {

class COutputASCII;
class CQZDataTable;
class CDBFTCedentSettings;
class CQZFTCedentBagSettings;
class CQZTask;

class CQZFTCedentSettings : public CDBWrap {
public:
  CQZFTCedentSettings(CDBFTCedentSettings* record, CQZTask* task);
  // A new partial cedent of the task and cedent type (key = keyOffset +
  // the next free key); Ord -1 places it after the last of its cedent
  // type (1 for the first). Nothing written before Add.
  CQZFTCedentSettings(CQZTask* task, CDBCedentType* cedentType, int32_t keyOffset, const std::string& name,
                      int32_t ord);

  CDBFTCedentSettings* GetCedentRecord() const;
  CQZTask* GetTask() const { return m_task; }
  // The tsCedentType key, -1 without one.
  int32_t GetCedentTypeID() const;
  std::string GetName() const override;
  // Holds a literal setting and may use it (MaxLen above 0).
  bool IsActive() const;

  // The task's bag of the partial cedent's cedent type, or null.
  CQZFTCedentBagSettings* GetCedentBag() const;
  int32_t GetMinLen() const;
  // The smallest of the row's MaxLen, the number of literal settings and
  // the MaxLen of the bag's row.
  int32_t GetMaxLengthEffective() const;
  // The row's limits as the task description gave them.
  void SaveLimits();
  const SavedLengths& GetSavedLimits() const { return m_saved; }

  // One survey row per literal setting: the partial cedent's name, the
  // literal's text and its notice.
  void WriteSurveyLines(COutputASCII& report) const;

  // Owned; each literal setting and class lists itself here (its
  // Register).
  CSortQZFTLiteralSettingsOrderArray& GetLiterals() { return m_literals; }
  const CSortQZFTLiteralSettingsOrderArray& GetLiterals() const { return m_literals; }
  CSortQZFTEquivalenceClassNameArray& GetEquivalenceClasses() { return m_classes; }
  const CSortQZFTEquivalenceClassNameArray& GetEquivalenceClasses() const { return m_classes; }

  // Joins its literals by `boolOpType` (a tsBoolOpType row) when that
  // differs, re-registered around the change and noted for the activity
  // row with the type's short name; the caller saves.
  void SetBoolOpType(CDBBoolOpType* boolOpType);
  bool IsDisjunction() const;

  bool IsRegistered() const override;
  void Register() override;
  void Unregister() override;
  // "FTLiteralSettings" (the literal settings) and "FTEquivalenceClass".
  bool GetTagArray(TagArray*& array, std::string_view name) override;
  // Register, the equivalence classes, then the literal settings of the row, each linked; false at
  // the first that fails.
  [[nodiscard]] bool LinkAfterLoad() override;
  // The literal settings, then the classes (each last first), then the
  // wrapper's Remove; false
  // when one could not be removed.
  [[nodiscard]] bool Remove() override;
  int32_t GetParentID() const override;

  // Every literal moves to the same-named attribute of `matrix`, in order;
  // false at the first that cannot (its report line added; the ones moved
  // before stay moved).
  [[nodiscard]] bool RebindToMatrix(const CQZDataTable& matrix, COutputASCII& report);

private:
  CQZTask* m_task;
  CSortQZFTEquivalenceClassNameArray m_classes;
  CSortQZFTLiteralSettingsOrderArray m_literals;
  SavedLengths m_saved;
};

// Partial cedents by their rows' Ord, then ID.
class CSortQZFTCedentSettingsOrderArray : public CSortDBWrapOrderArray {
public:
  // The caption, an empty line, the header row, then every partial
  // cedent's survey rows in list order.
  void WriteSurvey(COutputASCII& report, std::string_view caption) const;
};

} // namespace zelkor
