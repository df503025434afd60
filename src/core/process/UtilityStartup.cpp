/*
 * Resets the passed constants to their built-in pair, so texts set earlier are lost and
 * replacements must follow this call.
 */
#include "core/process/UtilityStartup.h"

#include <cstdlib>
#include <ctime>

#include "core/files/AppLog.h"
#include "core/values/DateTime.h"
#include "core/process/SharedConstants.h"

namespace zelkor {

void InitUtilities(SharedConstants& constants, DateNames& dateNames) {
  // Runs that start within the same second draw the same sequence.
  std::srand(static_cast<unsigned>(std::time(nullptr)));
  constants.InitSharedConstants();
  InitLogPaths();
  dateNames.SetDefaults();
}

} // namespace zelkor
