// One level of the generation progress: an operation that opened a scope of
// progress, with its place in the nesting and its own step count.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace zelkor {

struct SGenerovaniLevel {
  std::string text;
  uint32_t start = 0;  // tick count when the level was made
  int32_t steps = 0;   // 0 or less: the level shows no percentage
  bool done = false;   // ended and kept in the history
  int32_t serial = 0;  // running number in the dialog, 1 for the first
  int32_t parent = -1; // index of the enclosing level, -1 at the top
  int32_t indentLevel = 0;
  std::string prefix;    // one unit per enclosing level
  int32_t position = 0;  // steps done
  std::string infoText1; // the information lines saved when a child opened
  std::string infoText2;
};

using CGenerovaniLevelArray = std::vector<SGenerovaniLevel>;

// The unit repeated once per enclosing level of the level at index.
std::string GetIndent(const CGenerovaniLevelArray& levels, int32_t index, std::string_view unit);

} // namespace zelkor
