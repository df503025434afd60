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

int64_t DaysFromCivil(int y, unsigned m, unsigned d) {
  y -= m <= 2;
  const int64_t era = (y >= 0 ? y : y - 399) / 400;
  const unsigned yoe = static_cast<unsigned>(y - era * 400);
  const unsigned doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + static_cast<int64_t>(doe) - 719468;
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

double DateTimeToDayNumber(const SDateTime& value) {
  const int64_t days = DaysFromCivil(value.year, value.month, value.day) - DaysFromCivil(2000, 1, 1);
  return static_cast<double>(days) + (value.hour * 3600.0 + value.minute * 60.0 + value.second) / 86400.0;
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
