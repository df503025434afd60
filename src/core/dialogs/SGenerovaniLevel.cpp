#include "core/dialogs/SGenerovaniLevel.h"

namespace zelkor {

std::string GetIndent(const CGenerovaniLevelArray& levels, int32_t index, std::string_view unit) {
  std::string indent;
  if (index < 0 || index >= static_cast<int32_t>(levels.size()))
    return indent;
  // Parents always stand before their children, so the walk ends.
  for (int32_t current = index; levels[current].parent >= 0 && levels[current].parent < current;
       current = levels[current].parent)
    indent += unit;
  return indent;
}

} // namespace zelkor
