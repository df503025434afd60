#include "schema/tasks/ETCedentCopy.h"

#include "schema/tasks/CDBETCedentSettings.h"
#include "schema/tasks/CDBETLiteralSettings.h"
#include "schema/tasks/CDBTask.h"

namespace zelkor {

bool CopyETCedentsToTask(CDBTask& target, const DBChildList<CDBETCedentSettings>& cedents) {
  for (CDBETCedentSettings* source : cedents.Snapshot()) {
    auto cedent = std::make_unique<CDBETCedentSettings>(CDBETCedentSettings::NewID(), &target,
                                                        source->GetCedentType(), source->GetName(), source->GetOrd());
    cedent->SetLengths(source->GetMinLen(), source->GetMaxLen());
    cedent->SetNotice(source->GetNotice());
    CDBETCedentSettings* copy = AddNewRow(std::move(cedent));
    if (copy == nullptr || !CopyETLiteralsToCedent(*copy, *source))
      return false;
  }
  return true;
}

bool CopyETLiteralsToCedent(CDBETCedentSettings& target, CDBETCedentSettings& source) {
  for (const CDBETLiteralSettings* literal : source.Literals().Snapshot())
    if (AddNewRow(literal->Clone(&target)) == nullptr)
      return false;
  return true;
}

} // namespace zelkor
