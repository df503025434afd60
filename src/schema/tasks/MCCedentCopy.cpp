/*
 * Copies clustering cedents one by one, each added to the target task before its literals are
 * rebuilt under it. The first failed Add ends the whole copy.
 */
#include "schema/tasks/MCCedentCopy.h"

#include "schema/tasks/CDBMCCedentSettings.h"
#include "schema/tasks/CDBMCLiteralSettings.h"
#include "schema/tasks/CDBTask.h"

namespace zelkor {

bool CopyMCCedentsToTask(CDBTask& target, const DBChildList<CDBMCCedentSettings>& cedents) {
  for (CDBMCCedentSettings* source : cedents.Snapshot()) {
    CDBMCCedentSettings* added = AddNewRow(source->Clone(&target));
    if (added == nullptr || !CopyMCLiteralsToCedent(*added, *source))
      return false;
  }
  return true;
}

bool CopyMCLiteralsToCedent(CDBMCCedentSettings& target, CDBMCCedentSettings& source) {
  for (const CDBMCLiteralSettings* literal : source.Literals().Snapshot()) {
    auto copy = std::make_unique<CDBMCLiteralSettings>(CDBMCLiteralSettings::NewID(), &target, literal->GetQuantity(),
                                                       literal->GetOrd());
    // The constructor takes just the key, cedent, attribute and Ord. The remaining values are
    // carried over one by one before the Add, so a new literal column needs its own line here.
    copy->SetCenterType(literal->GetCenterType());
    copy->SetCategoryFraction(literal->GetCategoryFraction());
    copy->SetWeight(literal->GetWeight());
    copy->SetNotice(literal->GetNotice());
    if (AddNewRow(std::move(copy)) == nullptr)
      return false;
  }
  return true;
}

} // namespace zelkor
