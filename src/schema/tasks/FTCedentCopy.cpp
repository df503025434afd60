/*
 * Rebuilds a 4ft cedent definition top down: a row is cloned onto its new parent and added before
 * the rows below it are copied. Each walk runs over a snapshot of the source list and ends at the
 * first Add that fails.
 */
#include "schema/tasks/FTCedentCopy.h"

#include "schema/tasks/CDBFTCedentBagSettings.h"
#include "schema/tasks/CDBFTCedentSettings.h"
#include "schema/tasks/CDBFTEquivalenceClass.h"
#include "schema/tasks/CDBFTLiteralSettings.h"
#include "schema/tasks/CDBTask.h"

namespace zelkor {

bool CopyFTCedentBagsToTask(CDBTask& target, const DBChildList<CDBFTCedentBagSettings>& bags) {
  for (const CDBFTCedentBagSettings* bag : bags.Snapshot())
    if (AddNewRow(bag->Clone(&target, bag->GetCedentType())) == nullptr)
      return false;
  return true;
}

bool CopyFTCedentsToTask(CDBTask& target, const DBChildList<CDBFTCedentSettings>& cedents) {
  for (CDBFTCedentSettings* source : cedents.Snapshot()) {
    CDBFTCedentSettings* copy = AddNewRow(source->Clone(&target, source->GetCedentType(), source->GetOrd()));
    // The order of the tests matters: a null copy is not dereferenced, and no literals are copied
    // once a class has failed.
    if (copy == nullptr || !CopyFTEquivalenceClassesToCedent(*copy, *source) || !CopyFTLiteralsToCedent(*copy, *source))
      return false;
  }
  return true;
}

bool CopyFTEquivalenceClassesToCedent(CDBFTCedentSettings& target, CDBFTCedentSettings& source) {
  // Source order is kept because literals find their class by position: a literal of the second
  // class needs that class second here too.
  for (const CDBFTEquivalenceClass* sourceClass : source.EquivalenceClasses().Snapshot())
    if (AddNewRow(std::make_unique<CDBFTEquivalenceClass>(CDBFTEquivalenceClass::NewID(), sourceClass->GetName(),
                                                          &target)) == nullptr)
      return false;
  return true;
}

bool CopyFTLiteralsToCedent(CDBFTCedentSettings& target, CDBFTCedentSettings& source) {
  for (const CDBFTLiteralSettings* literal : source.Literals().Snapshot())
    if (AddNewRow(literal->Clone(&target)) == nullptr)
      return false;
  return true;
}

} // namespace zelkor
