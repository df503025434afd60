// The list operations that every quantifier list of a task shares (4ft,
// CF and K x L settings): the settings are wrappers of ordered rows that
// carry a generation range (GenerationInfoFlag, ...ValueMin, ...ValueMax).
// A Setting names its row type as Setting::Row and answers GetQuantifierRecord().
#pragma once

#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

#include "core/arrays/Owning.h"
#include "core/process/CAutoOnOff.h"
#include "model/CDBWrap.h"
#include "model/CSortDBWrapOrderArray.h"
#include "model/ObjectOwnership.h"

namespace zelkor {

// A task's settings of one kind by Ord, then ID; owns them.
template <class Setting>
class QuantifierSettingsOrderArray : public Owning<CSortDBWrapOrderArray> {
public:
  using SettingType = Setting;

  Setting* GetSetting(int32_t index) const { return static_cast<Setting*>(GetAt(index)); }

  // Every row reads its generation range back from the metabase.
  void RefreshGenerationInfo() const {
    for (CDBWrap* setting : *this)
      static_cast<Setting*>(setting)->GetQuantifierRecord()->RefreshGenerationInfo();
  }

  // Widens each row's generation range by that of the other task's setting
  // at the same position; pairs only as far as the shorter list goes.
  void MergeGenerationInfo(const QuantifierSettingsOrderArray& other) const {
    const int32_t count = std::min(GetSize(), other.GetSize());
    for (int32_t i = 0; i < count; ++i) {
      auto* mine = GetSetting(i)->GetQuantifierRecord();
      const auto* theirs = other.GetSetting(i)->GetQuantifierRecord();
      if (!theirs->GetGenerationInfoFlag())
        continue;
      if (!mine->GetGenerationInfoFlag()) {
        mine->SetGenerationInfo(true, theirs->GetGenerationInfoValueMin(), theirs->GetGenerationInfoValueMax());
        continue;
      }
      mine->SetGenerationInfo(true, std::min(mine->GetGenerationInfoValueMin(), theirs->GetGenerationInfoValueMin()),
                              std::max(mine->GetGenerationInfoValueMax(), theirs->GetGenerationInfoValueMax()));
    }
  }

  // RenumberOrder: the base's (Ord 0, 1, 2... in list order, the moved
  // settings saved without activity rows for the renumbering).

  std::vector<Setting*> Snapshot() const {
    std::vector<Setting*> settings;
    for (CDBWrap* setting : *this)
      settings.push_back(static_cast<Setting*>(setting));
    return settings;
  }
};

// Wraps every row of a task's quantifier row list in a Setting (made by
// `make`), each linked in list order; false at the first that cannot be
// linked (those linked before stay registered, the failed one is freed
// unless it registered itself).
template <class Setting, class RowList, class Make>
[[nodiscard]] bool LoadQuantifierSettings(const RowList& rows, Make make) {
  for (auto* row : rows.Snapshot()) {
    if (!LinkAndHandOver(make(row)))
      return false;
  }
  return true;
}

} // namespace zelkor
