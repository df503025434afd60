// Reverse cases (rmRMCase): the definition and state of an evolutionary
// search for artificial data over a data matrix, run by a module outside
// these programs. A case holds its characteristics (generated columns), the
// tasks it must satisfy and its data presets; these programs store cases,
// copy them and guard their deletion.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <span>
#include <string>

#include "core/values/DateTime.h"
#include "db/CDBObjectList.h"
#include "db/CDBObjectName.h"
#include "db/DBTableUnit.h"
#include "schema/description/CDBDataTable.h"
#include "schema/system/CDBUser.h"

namespace zelkor {

class CDBDataColumn;
class CDBTask;
class CDBRMCharib;
class CDBRMTaskInCase;
class CDBRMDataPreset;

// The values of CaseGenerationStatus, numbered like a task's.
inline constexpr int32_t kCaseNotGenerated = 0;
inline constexpr int32_t kCaseWaiting = 1;
inline constexpr int32_t kCaseRunning = 2;
inline constexpr int32_t kCaseSolved = 3;
inline constexpr int32_t kCaseInterrupted = 4;

// True when every parent is set and valid: the validity of the rows that
// hang under a case and another parent.
bool ParentsSetAndValid(std::initializer_list<const CDBObject*> parents);

inline constexpr DBTableInfo kRmRMCase{"rmRMCase", 700};

class CDBRMCase : public DBTableRow<CDBRMCase, CDBObjectName> {
public:
  static constexpr const DBTableInfo& kTable = kRmRMCase;
  static std::span<const ColumnSpec> OwnColumns();
  // The data matrix and the owner count their cases.
  static std::span<const CountedRef> CountedRefs();

  CDBRMCase() = default;
  // A new case owned by the current user with the default settings; its
  // random seed and working folder follow from the ID alone.
  CDBRMCase(int32_t id, std::string name, CDBDataTable* matrix);

  // A new, unattached copy under the next free key, owned by the current
  // user: the settings and the seed, never the status or the statistics;
  // its working folder is a new one beside the source's.
  std::unique_ptr<CDBRMCase> Duplicate() const;
  // Clones and adds every characteristic (with its values), task and data
  // preset of `source` into this case, which is already added. False at the
  // first failure; the rows added before it stay.
  [[nodiscard]] bool CopyChildrenFrom(CDBRMCase& source);

  // Refused for another user's case, while the case is waiting or running,
  // while another case uses it as a data preset, or when a characteristic
  // refuses. The refusal is shown in a box, even under "Quiet", and never
  // logged.
  bool CanDelete(const WindowContext* context = nullptr) override;

  bool IsWaiting() const { return m_caseGenerationStatus == kCaseWaiting; }
  bool IsRunning() const { return m_caseGenerationStatus == kCaseRunning; }
  bool IsSolved() const { return m_caseGenerationStatus == kCaseSolved; }
  bool IsInterrupted() const { return m_caseGenerationStatus == kCaseInterrupted; }

  CDBUser* GetUser() const { return m_user; }
  CDBDataTable* GetMatrix() const { return m_matrix; }
  CDBObjectList* GetCaseType() const { return m_caseType; }
  int32_t GetRandSeedInit() const { return m_randSeedInit; }
  const std::string& GetWorkingDir() const { return m_workingDir; }
  void SetWorkingDir(std::string folder) { m_workingDir = std::move(folder); }
  int32_t GetCaseGenerationStatus() const { return m_caseGenerationStatus; }
  void SetCaseGenerationStatus(int32_t status) { m_caseGenerationStatus = status; }
  const SDateTime& GetGenerationStartTime() const { return m_generationStartTime; }
  void SetGenerationStartTime(const SDateTime& time) { m_generationStartTime = time; }
  int32_t GetGenerationTotalTime() const { return m_generationTotalTime; }
  void SetGenerationTotalTime(int32_t time) { m_generationTotalTime = time; }
  double GetGenerationBestFitness() const { return m_generationBestFitness; }
  const std::string& GetDescription() const { return m_description; }
  void SetDescription(std::string text) { m_description = std::move(text); }

  DBChildList<CDBRMCharib>& Charibs() { return m_charibs; }
  DBChildList<CDBRMTaskInCase>& Tasks() { return m_tasks; }
  DBChildList<CDBRMDataPreset>& Presets() { return m_presets; }
  // The presets of other cases (or this one) whose best data come from here.
  DBChildList<CDBRMDataPreset>& PresetUses() { return m_presetUses; }

  // Without a set TRUE, else only when the set is this case.
  bool BelongsToSet(const CDBObject* set) const override { return set == nullptr || set == this; }
  // Whether a characteristic of the case is over `column`: the case's
  // columns in the export by set.
  bool UsesDataColumn(const CDBDataColumn* column) const;
  // Whether one of the case's tasks is `task`.
  bool RunsTask(const CDBTask* task) const;

private:
  friend DBTableRow;

  CDBUser* m_user = nullptr;
  CDBDataTable* m_matrix = nullptr;
  CDBObjectList* m_caseType = nullptr;
  bool m_abandoned = false;
  int32_t m_targetDataRows = 0;
  int32_t m_initialDataType = 0;
  double m_eaFitnessTolerance = 0.0;
  int32_t m_eaIterationsMax = 0;
  int32_t m_eaTimeMax = 0;
  int32_t m_eaPopulationSize = 0;
  int32_t m_eaPopulationSizeInit = 0;
  int32_t m_eaEliteSize = 0;
  bool m_eaEliteRMTaskInCase = false;
  int32_t m_eaTournamentSize = 0;
  int32_t m_eaCrossoverProbPerc = 0;
  int32_t m_eaMutationProbPerc = 0;
  int32_t m_eaBreedProbPerc = 0;
  int32_t m_eaCrossoverColumnProbPerc = 0;
  int32_t m_eaCrossoverRowRandomProbPerc = 0;
  int32_t m_eaMutationSwapProbPerc = 0;
  int32_t m_eaMutationSwapLengthMax = 0;
  int32_t m_eaMutationSwapCountMax = 0;
  int32_t m_eaMutationModifyProbPerc = 0;
  int32_t m_eaMutationModifyLengthMax = 0;
  int32_t m_eaMutationModifyCountMax = 0;
  int32_t m_eaMutationFillLengthMax = 0;
  int32_t m_eaMutationFillCountMax = 0;
  int32_t m_eaBreedCopyLengthMax = 0;
  int32_t m_eaBreedCopyCountMax = 0;
  double m_eaRandomizerValueMinProc = 0.0;
  int32_t m_randSeedInit = 0;
  std::string m_workingDir;
  int32_t m_processingMode = 0;
  int32_t m_caseGenerationStatus = kCaseNotGenerated;
  SDateTime m_generationStartTime;
  int32_t m_generationTotalTime = 0;
  int32_t m_generationNrOfIterations = 0;
  double m_generationBestFitness = 0.0;
  std::string m_description;

  DBChildList<CDBRMCharib> m_charibs;
  DBChildList<CDBRMTaskInCase> m_tasks;
  DBChildList<CDBRMDataPreset> m_presets;
  DBChildList<CDBRMDataPreset> m_presetUses;
};

class CSortDBRMCaseArray : public DBTableArray<CDBRMCase> {
public:
  using DBTableArray::DBTableArray;
};

} // namespace zelkor
