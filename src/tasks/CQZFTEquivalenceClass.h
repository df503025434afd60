// An equivalence class of a partial cedent (tdEquivalenceClass): a named
// group of its literal settings, which name the class in their rows. The
// partial cedent lists it by name and owns it while it is listed.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "core/arrays/Owning.h"
#include "model/CDBWrapName.h"
#include "model/CSortDBWrapNameArray.h"

namespace zelkor {

class CDBFTEquivalenceClass;
class CQZFTCedentSettings;

class CQZFTEquivalenceClass : public CDBWrapName {
public:
  // A new class of the partial cedent; nothing written before Add.
  CQZFTEquivalenceClass(CQZFTCedentSettings* cedent, const std::string& name);
  // Over a loaded row.
  CQZFTEquivalenceClass(CQZFTCedentSettings* cedent, CDBFTEquivalenceClass* record);

  // Wraps the classes of the partial cedent's row in order, each linked;
  // false at the first that fails.
  [[nodiscard]] static bool LoadForCedent(CQZFTCedentSettings& cedent);

  CDBFTEquivalenceClass* GetClassRecord() const;
  CQZFTCedentSettings* GetCedent() const { return m_cedent; }

  // "<partial cedent>.<class>".
  std::string GetName() const override;
  // Refused by the row while literals belong to the class.
  bool CanDelete(const WindowContext* context) override;
  bool IsRegistered() const override;
  void Register() override;
  void Unregister() override;
  bool IsActivityLogged() const override { return true; }
  int32_t GetLogGroup() const override { return 400; }
  int32_t GetParentID() const override;

private:
  CQZFTCedentSettings* m_cedent;
};

// The classes of a partial cedent by name (case ignored), then ID; owns
// them.
class CSortQZFTEquivalenceClassNameArray : public Owning<CSortDBWrapNameArray> {};

} // namespace zelkor
