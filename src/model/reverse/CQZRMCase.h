// A reverse case of the object model (an rmRMCase row): the generation of
// a synthetic data matrix whose mined results should meet targets, with
// its characteristics, tasks in case and data presets. The generation runs
// in another module; here the case is loaded, copied, removed and moves
// through its generation states. Also the root's list of cases by name.
#pragma once

#include <cstdint>
#include <memory>

#include "core/arrays/Owning.h"
#include "model/CDBWrapName.h"
#include "model/CSortDBWrapNameArray.h"
#include "model/RootWrap.h"
#include "model/reverse/CQZRMCharib.h"
#include "model/reverse/CQZRMDataPreset.h"
#include "model/reverse/CQZRMTaskInCase.h"

namespace zelkor {

class CDBRMCase;
class CQZDataTable;
class CQZUser;

// Cases by Name, then ID; the root's array owns them.
class CSortQZRMCaseNameArray : public CSortDBWrapNameArray {
public:
  // One case per rmRMCase row, each linked with its children; false at the
  // first that fails.
  [[nodiscard]] bool LoadFromDB();
  // The preset cases of every case's data presets; false when one is not
  // loaded.
  [[nodiscard]] bool LinkPresetCases();
};

class CQZRMCase : public RootWrap<CQZRMCase, CDBWrapName> {
public:
  // Over a row; the matrix and the user are the root's objects.
  explicit CQZRMCase(CDBRMCase* record);
  ~CQZRMCase() override;

  static CSortDBWrapArray* RegistryArray();
  CDBRMCase* GetCaseRecord() const;
  CQZDataTable* GetMatrix() const { return m_matrix; }
  CQZUser* GetUser() const { return m_user; }
  // Owned; each child lists itself in its list (its Register).
  Owning<CSortQZRMCharibOrderArray>& Charibs() { return m_charibs; }
  Owning<CSortQZRMTaskInCaseArray>& TasksInCase() { return m_tasksInCase; }
  Owning<CSortQZRMDataPresetArray>& DataPresets() { return m_dataPresets; }

  // Its characteristics, tasks in case and data presets (each list last
  // first), the child rows that have no object, then the own row; then the
  // metabase's stamp of reverse-case changes. False at the first that
  // cannot be deleted.
  [[nodiscard]] bool Remove() override;
  bool IsActivityLogged() const override { return true; }
  int32_t GetLogGroup() const override { return kRMCaseLogGroup; }
  int32_t GetLogLevel() const override { return kRMCaseLogLevel; }
  // Registers, then builds its characteristics, tasks and presets.
  [[nodiscard]] bool LinkAfterLoad() override;

  // A stored copy with copies of every child row, linked with its presets,
  // held by the root's array like every case; null when any step fails (a
  // copy stored in part is removed again).
  virtual CQZRMCase* Clone();
  virtual bool IsMatrixReady();
  // Neither waiting nor running, nor solved or interrupted.
  virtual bool CanStart() const;
  // Refused while waiting or running (logged, shown unless Quiet). No
  // operator answers the question, so the discard runs as under Quiet:
  // real counts reset, status 0, saved.
  virtual bool DiscardResults();
  virtual bool IsInProcess() const;
  // The generation lock test for this case.
  virtual bool CanGenerate();
  // Takes the generation lock, waiting with a new start time; false when
  // another process holds the lock.
  virtual bool RequestGeneration();
  // Saved, the stamp moved, the lock released.
  virtual void EndGeneration();
  virtual void SetRunning();
  virtual void SetWaiting();
  virtual void ResetGenerationStatus();

private:
  // The status saved; false when the save failed.
  bool SaveStatus(int32_t status);
  // The row of a generation state, whatever the suppression switch says.
  void LogGenerationState(int32_t code);

  CQZDataTable* m_matrix;
  CQZUser* m_user;
  Owning<CSortQZRMCharibOrderArray> m_charibs;
  Owning<CSortQZRMTaskInCaseArray> m_tasksInCase;
  Owning<CSortQZRMDataPresetArray> m_dataPresets;
};

} // namespace zelkor
