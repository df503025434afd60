// A data preset of a reverse case (an rmRMDataPreset row): another case
// whose best data seed the generation. The preset case is found after all
// cases are built. Its case owns it.
#pragma once

#include <memory>
#include <string>

#include "model/reverse/RMCaseChild.h"

namespace zelkor {

class CDBRMDataPreset;

class CQZRMDataPreset : public RMCaseChild {
public:
  // The preset case starts unknown.
  CQZRMDataPreset(CDBRMDataPreset* record, CQZRMCase& rmCase);
  // Over a new row, not yet added.
  CQZRMDataPreset(std::unique_ptr<CDBRMDataPreset> record, CQZRMCase& rmCase, CQZRMCase* presetCase);
  ~CQZRMDataPreset() override;

  CDBRMDataPreset* GetPresetRecord() const;
  CQZRMCase* GetPresetCase() const { return m_presetCase; }
  void SetPresetCase(CQZRMCase* presetCase) { m_presetCase = presetCase; }

  // A new object for the case over a copy of this row (not added).
  virtual std::unique_ptr<CQZRMDataPreset> CloneTo(CQZRMCase& rmCase, CQZRMCase* presetCase) const;

protected:
  CSortDBWrapArray& CaseList(CQZRMCase& rmCase) const override;
  // The preset case's name, "?" without one.
  std::string GetOwnNamePart() const override;

private:
  CQZRMCase* m_presetCase = nullptr;
};

// Data presets by ID (a case owns them).
class CSortQZRMDataPresetArray : public CSortDBWrapArray {
public:
  // One object per valid row of the case, each linked; false at the first
  // that fails.
  [[nodiscard]] bool LoadFromDB(CQZRMCase& rmCase);
  // Finds the case object of every preset still without one among the
  // root's cases; false (logged) when one has none.
  [[nodiscard]] bool LinkPresetCases();
};

} // namespace zelkor
