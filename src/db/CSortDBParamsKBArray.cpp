/*
 * Fills in missing parameter rows once the base load has succeeded.
 */
#include "db/CSortDBParamsKBArray.h"

namespace zelkor {

bool CSortDBParamsKBArray::Load() {
  if (!CSortDBParamsArray::Load())
    return false;
  // Counts on from the highest key in memory, so the load comes first.
  int32_t nextID = NewID();
  if (auto version = MakeIfMissing("VersionDB", nextID)) {
    version->longValue = 5;
    AddMadeRow(std::move(version));
  }
  if (auto stamp = MakeIfMissing("LastKBaseChange", nextID)) {
    stamp->dateValue = GetCurrentDateTime();
    AddMadeRow(std::move(stamp));
  }
  return true;
}

} // namespace zelkor
