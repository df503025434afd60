// The switches of the database layer, held by the process context beside
// the module environment and the run options; the database layer reads and
// sets them through its own functions (db/DatabaseSwitches.h).
#pragma once

#include "core/values/DateOrder.h"

namespace zelkor {

struct DatabaseSwitchValues {
  // The date order of databases whose dialect does not fix it.
  DateOrder dateOrder = DateOrder::DayMonthYear;
  // The analysed data are in use and not offline.
  bool dataDatabaseInUse = true;
  bool dataOfflineMode = false;
  // Row inserts and deletes send nothing (the decision-rule construction).
  bool memoryOnly = false;

  // The switches of the live process context, or the ones that stand
  // outside any context.
  static DatabaseSwitchValues& Current();
};

} // namespace zelkor
