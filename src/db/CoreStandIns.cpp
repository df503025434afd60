#include "db/CoreStandIns.h"

namespace zelkor {

namespace {

bool g_quiet = false;

} // namespace

bool IsQuiet() { return g_quiet; }
void SetQuiet(bool quiet) { g_quiet = quiet; }
bool ThreadGateOpen() { return true; }

std::string GetInstallRoot() { return "./"; }
std::string GetImExFolder() { return GetInstallRoot() + "ImEx/"; }

} // namespace zelkor
