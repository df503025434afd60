#include "core/UtilityStartup.h"

#include <cstdlib>
#include <ctime>

#include "core/AppLog.h"
#include "core/DateTime.h"

namespace zelkor {

void InitUtilities() {
  std::srand(static_cast<unsigned>(std::time(nullptr)));
  InitLogPaths();
  SharedDateNames().SetDefaults();
}

} // namespace zelkor
