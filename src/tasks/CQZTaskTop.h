// The common base of every procedure task: the task's results (hypotheses
// and hypothesis groups), the hypothesis output modes chosen by keywords in
// the task's Notice with the hypothesis output file, the activity rows of a
// generation run, and the deletion and reset of results. It also holds the
// shapes every procedure class shares: its creation (Add), its copy
// (Clone) and its result deletion.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "core/files/CExtStdioFile.h"
#include "hypotheses/CQZHypothesis.h"
#include "hypotheses/CQZHypothesisGroup.h"
#include "model/description/CSortQZDataColumnNameArray.h"
#include "tasks/CQZTask.h"

namespace zelkor {

class CGroupDBDataArray;
class CQZTaskGroup;

class CQZTaskTop : public CQZTask {
public:
  // The hypothesis limit a run may have while the hypotheses are stored.
  static constexpr int32_t kStoredHypothesesMax = 50000;

  explicit CQZTaskTop(CDBTask* record);
  CQZTaskTop(const std::string& name, CDBObjectList* taskSubType, CQZTaskGroup* group, CQZDataTable* matrix);
  // Over a copied row not yet added.
  explicit CQZTaskTop(std::unique_ptr<CDBTask> record);
  ~CQZTaskTop() override;

  CQZTaskGroup* GetTaskGroup() const { return m_taskGroup; }
  // Owned; each hypothesis and group lists itself here (its Register).
  Owning<CSortQZHypothesisOrderArray>& GetHypotheses() { return m_hypotheses; }
  const CSortQZHypothesisOrderArray& GetHypotheses() const { return m_hypotheses; }
  Owning<CSortQZHypothesisGroupNameArray>& GetHypothesisGroups() { return m_hypothesisGroups; }
  const CSortQZHypothesisGroupNameArray& GetHypothesisGroups() const { return m_hypothesisGroups; }

  bool IsFileOutput() const { return m_fileOutput; }
  bool IsCSVOutput() const { return m_csvOutput; }
  bool IsJSONOutput() const { return m_jsonOutput; }
  bool IsDBJSONOutput() const { return m_dbJsonOutput; }
  // The hypothesis file of the run, open from InitGenerovani to
  // DoneGenerovani when file output is on; null otherwise.
  CExtStdioFile* GetHypothesisFile() { return m_hypothesisFile.get(); }
  // The full path of the run's hypothesis file, empty without one.
  const std::string& GetHypothesisFileName() const { return m_hypothesisFileName; }

  [[nodiscard]] bool Add() override;
  // The task's Save, then its procedure row's; false when either failed.
  [[nodiscard]] bool Save() override;
  // DeleteResults, the hypothesis groups, then the task's Remove. False
  // when a step failed; what was removed before stays removed.
  [[nodiscard]] bool Remove() override;
  // The task's answer, then every hypothesis must allow its deletion; a
  // refusal is shown (with a context, unless Quiet).
  bool CanDelete(const WindowContext* context) override;
  // "HypothesisCountWeight", else the task's answer.
  bool GetTagValue(std::string& text, std::string_view name) override;
  // The task's arrays, then "Hypothesis", "HypothesisGroup" and the
  // derived "HypothesisAttribute", "HypothesisFTLiteralI",
  // "HypothesisFTCedentI".
  bool GetTagArray(TagArray*& array, std::string_view name) override;
  bool IsRegistered() const override;
  void Register() override;
  void Unregister() override;
  // The task's links, then its hypotheses and groups.
  [[nodiscard]] bool LinkAfterLoad() override;

  // The task's test, not finished and without hypotheses: a finished task
  // is reset (DeleteResults) before it runs again.
  bool CanStart() override;
  // The task's checks, the output modes and the hypothesis limit.
  [[nodiscard]] bool CheckGenerovani(CQZValidator& validator) override;
  // The task's start, the output modes, the hypothesis file with its JSON
  // head and the start activity row. A file that cannot be created turns
  // file output off (reported); the run goes on.
  [[nodiscard]] bool InitGenerovani(int32_t platformType) override;
  void DoneGenerovani() override;
  bool HasNoHypotheses() override { return m_hypotheses.IsEmpty(); }

  // The results deleted and the generation state reset; the base only
  // resets. False when a result row could not be deleted: the state then
  // stays, so a task whose rows remain never reads as not generated.
  [[nodiscard]] virtual bool DeleteResults();
  // Finished statuses back to Not generated, the counters to 0; saved.
  // False when the row could not be saved: memory then keeps the stored
  // state, so the task never reads as not generated while it is stored as
  // solved.
  [[nodiscard]] virtual bool ResetGenerationState();
  // Frees the hypothesis and group objects in memory; nothing written.
  void ClearResultArrays();
  virtual void MergeGenerationInfo() {}
  // Before mining or exporting results: every used data column prepares
  // its values (a progress step each), every used attribute without cards
  // builds them, and the derived hypothesis lists are made anew. False at
  // the first column or attribute that fails (its own message given).
  [[nodiscard]] virtual bool PrepareAttributes();
  // Empties the derived lists and releases what the columns prepared; the
  // attributes keep their cards. True.
  virtual bool ReleaseAttributes();
  // The SDConstructionType row of a set-difference task (SDKL, SD4ft,
  // SDCF) named by its procedure row; null for other tasks.
  CDBObjectList* GetSDConstructionType() const;
  [[nodiscard]] bool LoadHypothesesAndGroups();
  [[nodiscard]] bool LoadHypotheses();

  // The output flags and the row's HypothesesInTxtFlag from the keywords of
  // the Notice (case counts); the row is not saved.
  void SetOutputModes();
  // Every output flag and HypothesesInTxtFlag off: a grid worker's run.
  void ClearOutputModes();

  bool IsActivityLogged() const override { return true; }
  int32_t GetLogGroup() const override { return kLogGroup; }
  int32_t GetLogLevel() const override { return kLogLevel; }

protected:
  static constexpr int32_t kLogGroup = 400;
  static constexpr int32_t kLogLevel = 2;

  // The steps a procedure class adds to the creation of a task: its
  // procedure row, then its default settings (made with activity logging
  // suppressed). A step may be empty.
  struct CreationSteps {
    std::function<bool()> addProcedureRow;
    std::function<bool()> addDefaults;
  };
  // The creation of every procedure class, run by its Add: raises the
  // nesting counter, adds the task, then the steps; the outermost creation
  // marks the row valid. False at the first failing step: a row added
  // stays invalid, so a later load skips it.
  [[nodiscard]] bool AddTask(const CreationSteps& steps);
  // The copy of every procedure class, run by its Clone on the new object
  // made over the cloned row: AddTask with the copying steps, then the copy
  // activity row. The copy is returned borrowed (the root's task list owns
  // it); null when a step failed.
  static CQZTask* FinishClone(std::unique_ptr<CQZTaskTop> copy, const CreationSteps& steps);
  // The common shape of the procedure classes' DeleteResults: the groups
  // emptied, the procedure's result tables and the four common ones
  // deleted by TaskID, the hypothesis objects removed, then the reset.
  // Without database access or off the main thread only the reset.
  [[nodiscard]] bool DeleteProcedureResults(TaskProcedure procedure);
  // A non-empty name looked up among the procedure row's columns and,
  // through a reference column, its referenced row: the answer when the
  // row knows the name, nothing when the task itself is to answer.
  std::optional<bool> GetProcedureRowTagValue(CDBObject* procedureRow, std::string& text, std::string_view name);
  // The removal of a task with its definition: the row marked invalid and
  // being deleted, the definition removed (by `removeDefinition`), then the
  // task's Remove. False when a step failed; the row then stays invalid.
  [[nodiscard]] bool RemoveWithDefinition(const std::function<bool()>& removeDefinition);
  // A new condition-style bag of the cedent type with the given MinLen
  // (-1 keeps the new row's), added.
  [[nodiscard]] bool AddDefaultBag(int32_t cedentTypeID, int32_t minLen);
  // A new partial cedent of the cedent type at Ord 0 with the given
  // MinLen (-1 keeps the new row's), added; its object is returned, null
  // when its insert failed.
  CQZFTCedentSettings* AddDefaultPartialCedent(int32_t cedentTypeID, const std::string& name, int32_t minLen);

private:
  void FindTaskGroup();
  // The derived lists borrowing and empty.
  void ResetDerivedLists();
  // Emptied, then filled from every hypothesis.
  void FillDerivedLists();
  // The file name of the run with the counter (0: none) before the
  // extension.
  std::string HypothesisFilePath(int32_t counter) const;
  void OpenHypothesisFile();
  void WriteToHypothesisFile(std::string_view text);
  void CloseHypothesisFile();
  void InsertRunActivity(int32_t code);
  [[nodiscard]] bool EmptyHypothesisGroups();
  [[nodiscard]] bool RemoveHypothesisObjects();

  CQZTaskGroup* m_taskGroup = nullptr;
  bool m_fileOutput = false;
  bool m_csvOutput = false;
  bool m_jsonOutput = false;
  bool m_dbJsonOutput = false;
  std::unique_ptr<CExtStdioFile> m_hypothesisFile;
  std::string m_hypothesisFileName;
  Owning<CSortQZHypothesisOrderArray> m_hypotheses;
  Owning<CSortQZHypothesisGroupNameArray> m_hypothesisGroups;
  // Derived from the hypotheses by PrepareAttributes; borrowed. What the
  // hypotheses use: the data columns of their attributes (by name), their
  // literals and their partial cedents (by ID).
  Borrowing<CSortQZDataColumnNameArray> m_hypothesisAttributes;
  Borrowing<CSortDBWrapArray> m_hypothesisLiterals;
  Borrowing<CSortDBWrapArray> m_hypothesisCedents;
};

} // namespace zelkor
