// A partial cedent of a 4ft-type task (tdCedentD) in the object model. The
// task lists it in the list of its cedent type, which owns it, and in the
// list of all its partial cedents, from registration to removal.
#pragma once

#include <cstdint>
#include <string>

#include "model/CDBWrap.h"
#include "model/CSortDBWrapOrderArray.h"

namespace zelkor {

class CDBFTCedentSettings;
class CQZTask;

class CQZFTCedentSettings : public CDBWrap {
public:
  CQZFTCedentSettings(CDBFTCedentSettings* record, CQZTask* task);

  CDBFTCedentSettings* GetCedentRecord() const;
  CQZTask* GetTask() const { return m_task; }
  // The tsCedentType key, -1 without one.
  int32_t GetCedentTypeID() const;
  std::string GetName() const override;
  // Holds a literal setting and may use it (MaxLen above 0).
  bool IsActive() const;

  bool IsRegistered() const override;
  void Register() override;
  void Unregister() override;

private:
  CQZTask* m_task;
};

// Partial cedents by their rows' Ord, then ID.
class CSortQZFTCedentSettingsOrderArray : public CSortDBWrapOrderArray {};

} // namespace zelkor
