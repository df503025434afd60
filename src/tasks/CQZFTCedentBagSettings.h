// A task's cedent bag of one cedent type (tdFTCedentBagD) in the object
// model: the limits of the whole cedent of that type. The task lists it
// from registration to removal and owns it while it is listed.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "core/arrays/Owning.h"
#include "model/CDBWrap.h"
#include "model/CSortDBWrapArray.h"
#include "model/RowKeyOrderArray.h"
#include "schema/system/CodeLists.h"
#include "schema/tasks/CDBFTCedentBagSettings.h"
#include "tasks/SavedLengths.h"

namespace zelkor {

class CDBFTCedentBagSettings;
class CQZTask;
class CSortQZFTCedentSettingsOrderArray;

class CQZFTCedentBagSettings : public CDBWrap {
public:
  CQZFTCedentBagSettings(CDBFTCedentBagSettings* record, CQZTask* task);
  // A new bag of the task and cedent type (key = keyOffset + the next free
  // key) with the defaults of a new row; nothing written before Add.
  CQZFTCedentBagSettings(CQZTask* task, CDBCedentType* cedentType, int32_t keyOffset);

  CDBFTCedentBagSettings* GetBagRecord() const;
  CQZTask* GetTask() const { return m_task; }
  // The tsCedentType key of the bag, -1 without one.
  int32_t GetCedentTypeID() const;

  // The task's partial cedents of the bag's cedent type.
  Owning<CSortQZFTCedentSettingsOrderArray>& GetCedentSettingsArray() const;
  // The larger of the row's MinLen and the sum of the partial cedents'.
  int32_t GetMinLengthEffective() const;
  // The smaller of the row's MaxLen and the sum of the partial cedents'
  // effective maximal lengths.
  int32_t GetMaxLengthEffective() const;
  // The row's limits as the task description gave them.
  void SaveLimits();
  const SavedLengths& GetSavedLimits() const { return m_saved; }

  // Every partial cedent of the bag's cedent type (the last one too: the
  // task row is marked as being deleted meanwhile), last first, each from
  // the metabase and memory, then the bag's row. False at the first that
  // could not be removed; the rest stays.
  [[nodiscard]] bool Remove() override;
  bool IsRegistered() const override;
  void Register() override;
  void Unregister() override;
  // "LiteralCount": the literal settings of the partial cedents of the
  // bag's cedent type; other names as the row.
  bool GetTagValue(std::string& text, std::string_view name) override;
  // "FTCedentSettings": the task's partial cedents of the cedent type.
  bool GetTagArray(TagArray*& array, std::string_view name) override;

private:
  CQZTask* m_task;
  SavedLengths m_saved;
};

// Cedent bags by the Ord of their cedent type, then ID.
class CSortQZFTCedentBagSettingsArray
    : public RowKeyOrderArray<CDBFTCedentBagSettings, TypeRowOrdOf<CedentTypeOf>> {};

} // namespace zelkor
