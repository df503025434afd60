#include "db/CoreStandIns.h"

#include <cstdio>
#include <ctime>

namespace zelkor {

namespace {

bool g_quiet = false;

std::tm LocalNow() {
  std::time_t now = std::time(nullptr);
  std::tm parts{};
  localtime_r(&now, &parts);
  return parts;
}

} // namespace

SDate GetCurrentDate() {
  std::tm parts = LocalNow();
  return SDate{static_cast<int16_t>(parts.tm_year + 1900), static_cast<uint8_t>(parts.tm_mon + 1),
               static_cast<uint8_t>(parts.tm_mday)};
}

SDateTime GetCurrentDateTime() {
  std::tm parts = LocalNow();
  return SDateTime{static_cast<int16_t>(parts.tm_year + 1900), static_cast<uint8_t>(parts.tm_mon + 1),
                   static_cast<uint8_t>(parts.tm_mday),     static_cast<uint8_t>(parts.tm_hour),
                   static_cast<uint8_t>(parts.tm_min),      static_cast<uint8_t>(parts.tm_sec)};
}

bool MakeValidFileName(std::string& name) {
  static constexpr struct {
    char from;
    char to;
  } kReplacements[] = {{':', '-'}, {'/', '-'}, {'\\', '-'}, {'>', '}'}, {'<', '{'},
                       {'?', ' '}, {'*', '-'}, {'|', '-'}, {'"', '-'}};
  for (char& c : name)
    for (const auto& replacement : kReplacements)
      if (c == replacement.from)
        c = replacement.to;
  return true;
}

bool IsQuiet() { return g_quiet; }
void SetQuiet(bool quiet) { g_quiet = quiet; }
bool ThreadGateOpen() { return true; }

std::string GetInstallRoot() { return "./"; }
std::string GetImExFolder() { return GetInstallRoot() + "ImEx/"; }

CTraceScope::CTraceScope(std::string_view, bool) {}
CTraceScope::~CTraceScope() = default;

} // namespace zelkor
