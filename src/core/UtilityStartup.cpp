/*
 * Runs the start-up steps in a fixed order, filling the constants and date names that the caller
 * passes in.
 */
#include "core/UtilityStartup.h"

#include <cstdlib>
#include <ctime>

#include "core/AppLog.h"
#include "core/DateTime.h"
#include "core/SharedConstants.h"

namespace zelkor {

void InitUtilities(SharedConstants& constants, DateNames& dateNames) {
  std::srand(static_cast<unsigned>(std::time(nullptr)));
  constants.InitSharedConstants();
  InitLogPaths();
  dateNames.SetDefaults();
}

} // namespace zelkor
