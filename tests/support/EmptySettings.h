// The shared settings of a program run pointed at an empty settings file
// ("[General]" only) for the life of the object, so that a program run by a
// test reads no settings of the machine.
#pragma once

#include <cstdlib>
#include <fstream>
#include <string>

#include "support/TempDir.h"

namespace zelkor::test {

class EmptySettings {
public:
  explicit EmptySettings(const TempDir& dir) {
    const std::string settings = dir.File("settings.ini");
    std::ofstream(settings) << "[General]\n";
    ::setenv("ZELKOR_SETTINGS", settings.c_str(), 1);
  }
  ~EmptySettings() { ::unsetenv("ZELKOR_SETTINGS"); }
  EmptySettings(const EmptySettings&) = delete;
  EmptySettings& operator=(const EmptySettings&) = delete;
};

} // namespace zelkor::test
